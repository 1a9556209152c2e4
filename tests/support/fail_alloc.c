/* Preloaded into a program (LD_PRELOAD), makes the FAULT_NTH-th memory
 * allocation of its run fail, or with FAULT_MODE=from every allocation from
 * that one on, counted as fault_point.c says.
 *
 * Interposing the C library's allocation functions reaches every allocation
 * of the real, unchanged program: operator new of the C++ library allocates
 * through malloc, and so does the C library itself (opening a file stream).
 * A test build of the program with a counting operator new would miss the
 * second kind and test another binary. The library is written in C so that
 * it neither allocates nor needs a C++ runtime of its own; it reaches the
 * real allocator through the C library's __libc_ names, which need no lookup. */
#include <errno.h>
#include <stddef.h>

#include "fault_point.h"

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* old, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

/* Counts one allocation; true if it is one that must fail. */
static int fails_now(const char* call)
{
    enum fault_step step = fault_count();
    if (step == FAULT_BEFORE || (step == FAULT_AFTER && fault_mode() != FAULT_FROM))
        return 0;
    fault_note(call, -1);
    return 1;
}

/* Returns as an allocation that fails does. */
static void* out_of_memory(void)
{
    errno = ENOMEM;
    return NULL;
}

void* malloc(size_t size) { return fails_now("malloc") ? out_of_memory() : __libc_malloc(size); }

void* calloc(size_t count, size_t size) { return fails_now("calloc") ? out_of_memory() : __libc_calloc(count, size); }

void* realloc(void* old, size_t size) { return fails_now("realloc") ? out_of_memory() : __libc_realloc(old, size); }

void* memalign(size_t alignment, size_t size)
{
    return fails_now("memalign") ? out_of_memory() : __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, size_t alignment, size_t size)
{
    void* p = memalign(alignment, size);
    if (p == NULL)
        return ENOMEM;
    *result = p;
    return 0;
}
