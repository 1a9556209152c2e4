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

# tests/reports.py finds each skip in ctest's JUnit report, and its reason in
# the test's own GoogleTest report or, for a script, in what it printed.
python3 tests/reports.py skips "${@/#/build/}"
