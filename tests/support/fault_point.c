/* The count of the fault-injection libraries: from the first statement of main
 * to its return, and the report of the run written to FAULT_REPORT at exit,
 * the count on one line, then the call faulted, if any, with its descriptor
 * if it has one.
 *
 * main is found by wrapping __libc_start_main, which calls it. What runs
 * before (the constructors of global objects) is not counted, since nothing
 * there could catch a failure; nor is what runs after main has returned, the
 * exit handlers, which are the C++ library's flush of the standard streams
 * and, in an instrumented build, the instruments' own (the coverage counters
 * written out). */
#define _GNU_SOURCE
#include "fault_point.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int Main(int, char**, char**);
typedef int Start_main(Main*, int, char**, void (*)(void), void (*)(void), void (*)(void), void*);

static int counting; /* set while main runs */
static unsigned long calls; /* counted so far */
static unsigned long nth; /* the call faulted, 0 none */
static enum fault_mode mode;
static const char* noted_call; /* the first call faulted, or NULL */
static int noted_fd;
static Main* real_main;

enum fault_step fault_count(void)
{
    if (!counting)
        return FAULT_BEFORE;
    ++calls;
    if (nth == 0 || calls < nth)
        return FAULT_BEFORE;
    return calls == nth ? FAULT_AT : FAULT_AFTER;
}

enum fault_mode fault_mode(void) { return mode; }

void fault_note(const char* call, int fd)
{
    if (noted_call != NULL)
        return;
    noted_call = call;
    noted_fd = fd;
}

/* A library's destructor runs after the program's exit handlers. */
__attribute__((destructor)) static void write_report(void)
{
    counting = 0; /* the report's own calls are none of the program's */
    const char* path = getenv("FAULT_REPORT");
    if (path == NULL)
        return;
    char text[96]; /* a count, a call's short name and a descriptor fit well */
    int length;
    if (noted_call == NULL)
        length = snprintf(text, sizeof text, "%lu\n", calls);
    else if (noted_fd < 0)
        length = snprintf(text, sizeof text, "%lu\n%s\n", calls, noted_call);
    else
        length = snprintf(text, sizeof text, "%lu\n%s %d\n", calls, noted_call, noted_fd);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    /* A report that is not written whole fails the test that reads it. */
    ssize_t written = write(fd, text, (size_t)length);
    (void)written;
    close(fd);
}

static enum fault_mode mode_named(const char* name)
{
    if (name == NULL || strcmp(name, "once") == 0)
        return FAULT_ONCE;
    if (strcmp(name, "from") == 0)
        return FAULT_FROM;
    if (strcmp(name, "short") == 0)
        return FAULT_SHORT;
    if (strcmp(name, "eintr") == 0)
        return FAULT_EINTR;
    abort();
}

static int counting_main(int argc, char** argv, char** envp)
{
    const char* n = getenv("FAULT_NTH");
    nth = n == NULL ? 0 : strtoul(n, NULL, 10);
    mode = mode_named(getenv("FAULT_MODE"));
    counting = 1;
    int status = real_main(argc, argv, envp);
    counting = 0;
    return status;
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
