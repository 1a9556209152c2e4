#!/usr/bin/env bash
# The variables that would change which tests the trees register, how they
# run or what they report, or how the programs and scripts that it starts
# run, reach nothing that the test command starts, and the
# soft limit on the address space is raised to the hard one.
# Usage: environment_test.sh SOURCE_DIR SCRATCH
set -euo pipefail

source=$1 scratch=$2
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

make_scratch_checkout "$source" "$scratch"
copy=$scratch/checkout
cleared=(GTEST_FILTER='*Token*' GTEST_COLOR=yes GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=1 GTEST_REPEAT=2
    GTEST_SHUFFLE=1 GTEST_ALSO_RUN_DISABLED_TESTS=1 GTEST_BRIEF=1 GTEST_OUTPUT=xml:/dev/null
    TESTBRIDGE_TEST_ONLY='*Token*' TESTBRIDGE_TEST_RUNNER_FAIL_FAST=1 XML_OUTPUT_FILE=/dev/null
    TEST_PREMATURE_EXIT_FILE=/dev/null E2E_WRAPPER=true E2E_CONSOLEMENU=/bin/true E2E_TOKENECHO=/bin/true
    E2E_CHECK=1 E2E_TIME_LIMIT=1
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=0 LSAN_OPTIONS=detect_leaks=0
    VALGRIND_OPTS=--error-exitcode=0 LD_PRELOAD=libc.so.6 BASH_ENV=/dev/null ENV=/dev/null POSIXLY_CORRECT=1)
scripts=(run-compilers.sh)
# Under a finite hard limit run-all.sh stops before it builds (its own test).
if [ "$(ulimit -H -v)" = unlimited ]; then
    scripts+=(run-all.sh)
fi
for script in "${scripts[@]}"; do
    : >"$scratch/stand-ins/called"
    PATH="$scratch/stand-ins:$PATH" env "${cleared[@]}" \
        bash -c 'ulimit -S -v 8000000 && exec "$0"' "$copy/tests/$script" >"$scratch/$script.log" 2>&1 || true
    if ! grep -q '^cmake ' "$scratch/stand-ins/called"; then
        echo "$script did not reach the build:"
        cat "$scratch/$script.log"
        exit 1
    fi
    for variable in "${cleared[@]}"; do
        if grep -q "^${variable%%=*}=" "$scratch/stand-ins/called"; then
            echo "$script let ${variable%%=*} reach the build"
            exit 1
        fi
    done
    if [ "$script" = run-all.sh ] && grep -v -x 'ulimit -v: unlimited' "$scratch/stand-ins/called" | grep '^ulimit -v: '; then
        echo "$script did not raise the soft limit on the address space to the hard one"
        exit 1
    fi
done
