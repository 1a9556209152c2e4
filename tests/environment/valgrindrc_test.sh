#!/usr/bin/env bash
# A ~/.valgrindrc of the developer's, which valgrind reads whatever
# VALGRIND_OPTS holds, does not reach the memcheck runs (WRAPPER): one that
# valgrind itself refuses leaves a row passing.
# Usage: valgrindrc_test.sh PROGRAMS_E2E VALGRIND SCRATCH WRAPPER
set -euo pipefail

programs=$1 valgrind=$2 scratch=$3 wrapper=$4

rm -rf "$scratch"
mkdir -p "$scratch"
echo --no-such-option >"$scratch/.valgrindrc"
if HOME=$scratch "$valgrind" --quiet true >"$scratch/valgrind.log" 2>&1; then
    echo "valgrind ran with $scratch/.valgrindrc, which holds an unknown option: this test shows nothing"
    exit 1
fi
# GoogleTest's report, not its console, says whether the row ran and passed.
if ! HOME=$scratch E2E_WRAPPER=$wrapper "$programs" --gtest_filter='Menu/ProgramTest.Run/ExitAtOnce' \
    --gtest_output="xml:$scratch/row.xml" >"$scratch/row.log" 2>&1 \
    || ! python3 "$(dirname "$0")/../reports.py" passed "$scratch/row.xml" >>"$scratch/row.log" 2>&1; then
    echo "a memcheck row failed with HOME=$scratch, whose .valgrindrc valgrind refuses:"
    cat "$scratch/row.log"
    exit 1
fi
