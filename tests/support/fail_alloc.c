/* Preloaded into a program (LD_PRELOAD), makes the FAIL_ALLOC_NTH-th memory
 * allocation of its run fail and writes to the file FAIL_ALLOC_COUNT how many
 * allocations the run made, both counted from the first statement of main.
 *
 * Interposing the C library's allocation functions reaches every allocation
 * of the real, unchanged program: operator new of the C++ library allocates
 * through malloc, and so does the C library itself (opening a file stream).
 * A test build of the program with a counting operator new would miss the
 * second kind and test another binary. The library is written in C so that
 * it neither allocates nor needs a C++ runtime of its own; it reaches the
 * real allocator through the C library's __libc_ names, which need no lookup.
 * main is found by wrapping __libc_start_main, which calls it: what runs
 * before (the constructors of global objects) allocates uncounted, since
 * nothing there could catch a failure. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* old, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

typedef int Main(int, char**, char**);
typedef int Start_main(Main*, int, char**, void (*)(void), void (*)(void), void (*)(void), void*);

static int counting; /* set once main has been entered */
static unsigned long allocations; /* made since then */
static unsigned long failing; /* the allocation that fails, 0 none */
static Main* real_main;

/* Counts one allocation; true if it is the one that must fail. */
static int fails_now(void)
{
    if (!counting)
        return 0;
    ++allocations;
    if (allocations != failing)
        return 0;
    errno = ENOMEM;
    return 1;
}

void* malloc(size_t size) { return fails_now() ? NULL : __libc_malloc(size); }

void* calloc(size_t count, size_t size) { return fails_now() ? NULL : __libc_calloc(count, size); }

void* realloc(void* old, size_t size) { return fails_now() ? NULL : __libc_realloc(old, size); }

void* memalign(size_t alignment, size_t size) { return fails_now() ? NULL : __libc_memalign(alignment, size); }

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, size_t alignment, size_t size)
{
    void* p = memalign(alignment, size);
    if (p == NULL)
        return ENOMEM;
    *result = p;
    return 0;
}

/* Writes the count when the process exits normally: a library's destructor
 * runs after the exit handlers and the destructors of the program's own
 * objects, whose allocations are then counted too. */
__attribute__((destructor)) static void write_count(void)
{
    const char* path = getenv("FAIL_ALLOC_COUNT");
    if (path == NULL)
        return;
    char text[24];
    size_t start = sizeof text;
    unsigned long n = allocations;
    do {
        text[--start] = (char)('0' + n % 10);
        n /= 10;
    } while (n != 0);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    /* A count that is not written whole fails the test that reads it. */
    ssize_t written = write(fd, text + start, sizeof text - start);
    (void)written;
    close(fd);
}

static int counting_main(int argc, char** argv, char** envp)
{
    const char* nth = getenv("FAIL_ALLOC_NTH");
    failing = nth == NULL ? 0 : strtoul(nth, NULL, 10);
    counting = 1;
    return real_main(argc, argv, envp);
}

int __libc_start_main(
    Main* main, int argc, char** argv, void (*init)(void), void (*fini)(void), void (*rtld_fini)(void), void* stack_end)
{
    void* found = dlsym(RTLD_NEXT, "__libc_start_main");
    if (found == NULL)
        abort();
    Start_main* start; /* ISO C casts no object pointer to a function pointer */
    memcpy(&start, &found, sizeof start);
    real_main = main;
    return start(counting_main, argc, argv, init, fini, rtld_fini, stack_end);
}
