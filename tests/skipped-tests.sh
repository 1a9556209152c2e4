#!/usr/bin/env bash
# Lists the tests that the last ctest run of each build tree named skipped
# (build/RUN), grouped by run and reason.
#   usage: tests/skipped-tests.sh RUN...
set -euo pipefail
cd "$(dirname "$0")/.."

# ctest shows a skipped test as "(Skipped)" alone: the reason is only in the
# run's log, between GoogleTest's "file:line: Skipped" and "[  SKIPPED ]".
# Each skip as run, reason and name, sorted within its run; then a heading
# for each run and reason.
for run in "$@"; do
    awk -v run="$run" '
        /^[0-9]+\/[0-9]+ Test: / {
            name = $0
            sub(/^[0-9]+\/[0-9]+ Test: /, "", name)
            sub(/  # GetParam\(\) = .*/, "", name)
            reason = ""
            taking = 0
            next
        }
        /: Skipped$/ { taking = 1; next }
        taking && /^\[  SKIPPED \]/ { taking = 0; next }
        taking { reason = reason == "" ? $0 : reason " " $0; next }
        /^Skip regular expression found in output/ {
            print run "\t" (reason == "" ? "(no reason in the output)" : reason) "\t" name
        }' "build/$run/Testing/Temporary/LastTest.log" | LC_ALL=C sort
done | awk -F '\t' '
    function flush() {
        if (count > 0)
            printf "%s: %s (%d tests)\n%s", group_run, group_reason, count, names
    }
    $1 != group_run || $2 != group_reason {
        flush()
        group_run = $1
        group_reason = $2
        count = 0
        names = ""
    }
    { count++; names = names "    " $3 "\n" }
    BEGIN { print "Skipped tests, by run and reason:" }
    END { if (NR == 0) print "none"; flush() }'
