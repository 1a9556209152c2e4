/* The count shared by the fault-injection libraries preloaded into the
 * programs under test: which call of a run, counted from main on, is faulted. */
#ifndef FAULT_POINT_H
#define FAULT_POINT_H

/* What FAULT_MODE asks of the FAULT_NTH-th call: to fail (once, the default),
 * to fail with every call after it (from), to transfer part of its bytes
 * (short), or to be interrupted before it transfers any (eintr). */
enum fault_mode { FAULT_ONCE, FAULT_FROM, FAULT_SHORT, FAULT_EINTR };

/* Where a call stands: uncounted or before the FAULT_NTH-th, that very call,
 * or after it. */
enum fault_step { FAULT_BEFORE, FAULT_AT, FAULT_AFTER };

/* Counts one call of the run. */
enum fault_step fault_count(void);

enum fault_mode fault_mode(void);

/* Records the first call that was faulted (its name, and its descriptor, or
 * -1 for none), for the report. */
void fault_note(const char* call, int fd);

#endif
