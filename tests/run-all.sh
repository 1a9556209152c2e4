#!/usr/bin/env bash
# The project's test command. Installs the Debian packages that the machine
# lacks (as root, or through sudo), and only those: the Debian package's build
# dependencies and tests/debian-packages.txt; then builds and runs every test
# with g++, again with clang++ and the sanitizers, and once more in a build
# instrumented for coverage; ends with the coverage summary, the tests
# skipped, by reason, and one line of verdict.
# Under sh, set -o pipefail would be the first line to fail.
if [ -z "${BASH_VERSION-}" ]; then
    echo "run-all.sh is a bash script: run it as tests/run-all.sh, or with bash" >&2
    exit 1
fi
set -euo pipefail
# The checkout, however the script was started: through a symbolic link, from
# any directory, with CDPATH set.
cd -P -- "$(dirname -- "$(readlink -f -- "$0")")/.."

. tests/install-packages.sh
# The environment cleared, and every check made, before anything is
# installed or built.
clear_test_environment
require_plain_checkout_path
require_build_directory
require_own_build_directory
# Before the lock, which makes build/: a run that cannot go on leaves none.
require_unlimited_address_space
require_temporary_directory
lock_build_directory
mapfile -t packages <tests/debian-packages.txt
install_missing_packages "${packages[@]}"

# The steps of a workflow, one a line (set -e does not stop at a failure left
# of an &&), with as many tests at a time as nproc says (which follows taskset
# and cgroups): a test preset's own jobs win over CTEST_PARALLEL_LEVEL, and
# cmake --workflow takes no -j.
cmake --preset dev
cmake --build --preset dev
ctest --preset dev -j "$(nproc)"
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize -j "$(nproc)"
# The tests once more in a build instrumented for coverage, and the report of
# the programs' code that they ran, whose summary the report's build prints:
# its figures are a measure, not a gate.
cmake --preset coverage
cmake --build --preset coverage
ctest --preset coverage -j "$(nproc)"
cmake --build --preset coverage-report

# The tests that the three runs skipped, grouped by their reasons.
runs=(dev sanitize coverage)
tests/skipped-tests.sh "${runs[@]}"

# The verdict: set -e stopped the script at any failure, so every test of the
# three runs passed but those skipped, as each run's JUnit report from ctest
# holds them; tests/reports.py counts them there, and fails on a report it
# cannot read or that holds no test.
python3 tests/reports.py verdict "${runs[@]/#/build/}"
