#!/usr/bin/env bash
# Lists the tests that the last ctest run of each build tree named skipped
# (build/RUN), grouped by run and reason.
#   usage: tests/skipped-tests.sh RUN...
# Under sh, set -o pipefail would be the first line to fail.
if [ -z "${BASH_VERSION-}" ]; then
    echo "skipped-tests.sh is a bash script: run it as tests/skipped-tests.sh, or with bash" >&2
    exit 1
fi
set -euo pipefail
# The checkout, however the script was started.
cd -P -- "$(dirname -- "$(readlink -f -- "$0")")/.."

if [ $# -eq 0 ]; then
    echo "usage: tests/skipped-tests.sh RUN... (the trees under build/, as dev sanitize coverage)" >&2
    exit 2
fi
. tests/install-packages.sh
require_build_directory
# Every run's log before the heading: a tree never tested has none.
for run in "$@"; do
    if [ ! -f "build/$run/Testing/Temporary/LastTest.log" ]; then
        echo "no test run in build/$run: run its workflow first" >&2
        exit 1
    fi
done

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
