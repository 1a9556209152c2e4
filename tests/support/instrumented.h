// Whether the programs under test are built instrumented, which some tests
// must know: a limit on memory, say, would bind the instruments and not the
// program. Whether they run under a wrapper is in programs.h.
#ifndef INSTRUMENTED_H
#define INSTRUMENTED_H

namespace e2e {

// Built with AddressSanitizer, which reserves terabytes of address space and
// replaces the allocator. The tests are built with the programs' flags, so
// their own build tells.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Built with --coverage, the tests' build told so by COVERAGE_BUILD: the
// coverage runtime writes its counters at the program's exit, which a
// file-size limit stops (and the runtime says so on standard error).
#if defined(COVERAGE_BUILD)
inline constexpr bool kCoverageBuild = true;
#else
inline constexpr bool kCoverageBuild = false;
#endif

}  // namespace e2e

#endif
