#!/usr/bin/env bash
# Lists the tests that the last ctest run of each build tree named skipped
# (build/RUN), grouped by run and reason, from ctest's JUnit report.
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
# Every run's report before the heading: a tree never tested has none. The
# test presets have ctest write it (outputJUnitFile in cmake/presets/shared.json).
for run in "$@"; do
    if [ ! -f "build/$run/Testing/junit.xml" ]; then
        echo "no test run in build/$run: run its workflow first" >&2
        exit 1
    fi
done

# ctest's JUnit report has a test that a skip ended carry
# <skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>; the reason is only in
# the test's <system-out>, between GoogleTest's "file:line: Skipped" and
# "[  SKIPPED ]"; a shell test's skip, <skipped message="SKIP_RETURN_CODE=77"/>,
# has its reason as the first line of <system-out>. Each skip as run, reason
# and name, sorted within its run;
# then a heading for each run and reason.
for run in "$@"; do
    awk -v run="$run" '
        function text(s) {
            gsub(/&lt;/, "<", s)
            gsub(/&gt;/, ">", s)
            gsub(/&quot;/, "\"", s)
            gsub(/&apos;/, "\047", s)
            gsub(/&amp;/, "\\&", s)
            return s
        }
        function close_test() {
            if (skipped)
                print run "\t" (reason == "" ? "(no reason in the output)" : reason) "\t" name
            skipped = 0
        }
        /^\t<testcase name="/ {
            close_test()
            name = $0
            sub(/^\t<testcase name="/, "", name)
            sub(/" classname=".*/, "", name)
            name = text(name)
            sub(/  # GetParam\(\) = .*/, "", name)
            reason = ""
            taking = 0
            coded = 0
            next
        }
        /^\t\t<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"\/>$/ { skipped = 1; next }
        /^\t\t<skipped message="SKIP_RETURN_CODE=77"\/>$/ { skipped = 1; coded = 1; next }
        coded && /^\t\t<system-out>/ { reason = text(substr($0, 15)); coded = 0; next }
        /: Skipped$/ { taking = 1; next }
        taking && /^\[  SKIPPED \]/ { taking = 0; next }
        taking { reason = reason == "" ? text($0) : reason " " text($0); next }
        END { close_test() }' "build/$run/Testing/junit.xml" | LC_ALL=C sort
done | awk -F '\t' '
    function flush() {
        if (count > 0)
            printf "%s: %s (%d test%s)\n%s", group_run, group_reason, count, count == 1 ? "" : "s", names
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
