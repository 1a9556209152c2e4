#!/usr/bin/env bash
# The project's test command. Installs the Debian packages of
# tests/debian-packages.txt that the machine lacks (as root, or through sudo),
# and only those, then builds and runs every test with g++, and again with
# clang++ and the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

. tests/install-packages.sh
mapfile -t packages <tests/debian-packages.txt
install_missing_packages "${packages[@]}"

# One workflow a line: set -e does not stop at a failure left of an &&.
cmake --workflow --preset dev
cmake --workflow --preset sanitize
# The tests once more in a build instrumented for coverage, and the report of
# the programs' code that they ran: its figures are a measure, not a gate.
cmake --workflow --preset coverage
echo "Coverage of the programs' code (report: build/coverage/coverage-report/index.html):"
cat build/coverage/coverage-report/summary.txt

# ctest shows a skipped test as "(Skipped)" alone: the reason is only in the
# run's log, between GoogleTest's "file:line: Skipped" and "[  SKIPPED ]".
# Each skip as run, reason and name, sorted within its run; then a heading
# for each run and reason.
for run in dev sanitize coverage; do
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
