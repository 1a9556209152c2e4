/* Preloaded into a program (LD_PRELOAD), faults the FAULT_NTH-th input/output
 * call of its run, counted as fault_point.c says, among read, write, writev
 * and fclose: the C++ library reads and writes its streams' descriptors with
 * the first three, and closes a file stream with fclose, whose own close is
 * internal to the C library and could not be interposed.
 *
 * FAULT_MODE once: the call fails, read and fclose with EIO, write and writev
 * with ENOSPC. from: so does every later read, write and writev of the same
 * descriptor, a device that stays broken, until a fclose releases it. short:
 * a read, write or writev transfers part of its bytes. eintr: it is
 * interrupted before it transfers any. The real calls are reached through the
 * C library's own names, and writev through its system call: nothing is
 * looked up and nothing allocates. */
#define _GNU_SOURCE
/* Fortified, the C library's header makes read an inline wrapper, which this
 * file would then define in place of the real function. */
#undef _FORTIFY_SOURCE
#include <errno.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include "fault_point.h"

extern ssize_t __read(int fd, void* buffer, size_t size);
extern ssize_t __write(int fd, const void* buffer, size_t size);
extern int _IO_fclose(FILE* stream);

static int broken_fd = -1; /* the descriptor that stays broken, FAULT_MODE from */

/* What to do with one transfer. */
enum action { PASS, FAIL, SHORTEN, INTERRUPT };

static enum action action_for(const char* call, int fd, size_t size)
{
    enum fault_step step = fault_count();
    if (step == FAULT_BEFORE)
        return PASS;
    if (step == FAULT_AFTER)
        return fault_mode() == FAULT_FROM && fd == broken_fd ? FAIL : PASS;
    switch (fault_mode()) {
    case FAULT_ONCE:
    case FAULT_FROM:
        broken_fd = fd;
        fault_note(call, fd);
        return FAIL;
    case FAULT_SHORT:
        /* A single byte has no part to transfer. */
        if (size < 2)
            return PASS;
        fault_note(call, fd);
        return SHORTEN;
    case FAULT_EINTR:
        fault_note(call, fd);
        return INTERRUPT;
    }
    return PASS;
}

/* Returns as a call that fails with `error` does. */
static ssize_t failure(int error)
{
    errno = error;
    return -1;
}

ssize_t read(int fd, void* buffer, size_t size)
{
    enum action action = action_for("read", fd, size);
    if (action == FAIL)
        return failure(EIO);
    if (action == INTERRUPT)
        return failure(EINTR);
    return __read(fd, buffer, action == SHORTEN ? size / 2 : size);
}

ssize_t write(int fd, const void* buffer, size_t size)
{
    enum action action = action_for("write", fd, size);
    if (action == FAIL)
        return failure(ENOSPC);
    if (action == INTERRUPT)
        return failure(EINTR);
    return __write(fd, buffer, action == SHORTEN ? size / 2 : size);
}

ssize_t writev(int fd, const struct iovec* buffers, int count)
{
    size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += buffers[i].iov_len;
    enum action action = action_for("writev", fd, size);
    if (action == FAIL)
        return failure(ENOSPC);
    if (action == INTERRUPT)
        return failure(EINTR);
    if (action != SHORTEN)
        return syscall(SYS_writev, fd, buffers, count);
    /* Half the bytes, from the leading buffers. */
    struct iovec part[8];
    size_t left = size / 2;
    int parts = 0;
    for (int i = 0; i < count && parts < 8 && left > 0; ++i) {
        part[parts] = buffers[i];
        if (part[parts].iov_len > left)
            part[parts].iov_len = left;
        left -= part[parts].iov_len;
        ++parts;
    }
    return syscall(SYS_writev, fd, part, parts);
}

/* The stream is closed whatever is reported, and its descriptor released,
 * as a close that reports EIO releases it on Linux. */
int fclose(FILE* stream)
{
    int fd = fileno(stream);
    enum fault_step step = fault_count();
    int fails = step == FAULT_AT && (fault_mode() == FAULT_ONCE || fault_mode() == FAULT_FROM);
    if (fails)
        fault_note("fclose", fd);
    if (fd == broken_fd)
        broken_fd = -1;
    int result = _IO_fclose(stream);
    if (!fails)
        return result;
    errno = EIO;
    return EOF;
}
