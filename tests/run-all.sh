#!/usr/bin/env bash
# The project's test command. Installs the Debian packages of
# tests/debian-packages.txt that the machine lacks (as root, or through sudo),
# and only those, then builds and runs every test with g++, again with clang++
# and the sanitizers, and once more in a build instrumented for coverage;
# ends with the coverage summary and the tests skipped, by reason.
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

# The tests that the three runs skipped, grouped by their reasons.
tests/skipped-tests.sh dev sanitize coverage
