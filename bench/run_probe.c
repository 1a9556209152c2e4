/* run_probe: runs one program on the standard streams it is given and writes
   its wall time, peak resident memory and exit status to a report file. */
#define _DEFAULT_SOURCE
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* The program runs as a child of this small process, not of the driver: a
   child's ru_maxrss starts from the resident size of the process it was forked
   from, so a large parent would hide the program's own peak. */
int main(int argc, char* argv[])
{
    if (argc < 3) {
        fputs("usage: run_probe REPORT PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    struct timespec start;
    struct timespec end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 2;
    }
    if (pid == 0) {
        execv(argv[2], argv + 2);
        perror(argv[2]);
        _exit(127);
    }
    int status;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) < 0) {
        perror("wait4");
        return 2;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    double wall = (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    FILE* report = fopen(argv[1], "w");
    if (report == NULL) {
        perror(argv[1]);
        return 2;
    }
    fprintf(report, "%.6f %ld %d\n", wall, usage.ru_maxrss, code);
    return fclose(report) == 0 ? 0 : 2;
}
