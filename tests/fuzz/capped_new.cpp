// Global operator new of the console-input fuzz target: while an AllocationCap
// lives, a request above a fixed cap fails with std::bad_alloc, as on a
// machine short of memory.
//
// leggi_int_seq allocates as many ints as the count typed, up to 2^31-1 of
// them (8 GiB), and a count too large to hold must end in std::bad_alloc,
// which the program reports as "crash!". Under AddressSanitizer the throwing
// operator new never throws: past its limits it reports out of memory and
// aborts, whatever allocator_may_return_null says, and libFuzzer's
// -malloc_limit_mb is a crash report as well, so every large count would pass
// for a fault. Hence requests above 16 MiB (4 Mi ints) throw std::bad_alloc
// here, and all others go on to the sanitizer's aligned operators at the
// default alignment, which keep its checks of heap misuse (overflows, use
// after free, leaks, mismatched delete). The tests run with -malloc_limit_mb
// above the cap, so any other allocation that large is still reported. The
// array forms stay the sanitizer's own; nothing under test uses them.
#include "tests/fuzz/capped_new.h"

#include <cstddef>
#include <new>

namespace {

constexpr std::size_t cap = std::size_t{16} << 20;
constexpr std::align_val_t plain{__STDCPP_DEFAULT_NEW_ALIGNMENT__};
bool capped = false;

bool refused(std::size_t size) { return capped && size > cap; }

}  // namespace

fuzz::AllocationCap::AllocationCap() { capped = true; }

fuzz::AllocationCap::~AllocationCap() { capped = false; }

void* operator new(std::size_t size)
{
    if (refused(size))
        throw std::bad_alloc();
    return ::operator new(size, plain);
}

void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept
{
    if (refused(size))
        return nullptr;
    return ::operator new(size, plain, tag);
}

void operator delete(void* p) noexcept { ::operator delete(p, plain); }

// The sized form is called from the compiled standard library; clang 14 has
// no sized aligned form to hand it on to without -fsized-deallocation.
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p, plain); }

void operator delete(void* p, const std::nothrow_t& tag) noexcept { ::operator delete(p, plain, tag); }
