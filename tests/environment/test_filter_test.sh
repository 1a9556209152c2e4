#!/usr/bin/env bash
# A tree built with GoogleTest's filter and shards exported still registers
# every test of a test binary: its listing is run with a filter of its own.
# Usage: test_filter_test.sh CMAKE CTEST SOURCE_DIR SCRATCH CXX_COMPILER NINJA
set -euo pipefail

cmake=$1 ctest=$2 source=$3 scratch=$4 cxx=$5 ninja=$6
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
private_temporaries
tree=$scratch/tree
hostile=(env GTEST_FILTER=NoSuchTest GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=1 TESTBRIDGE_TEST_ONLY=NoSuchTest)
quietly "$scratch/configure.log" "${hostile[@]}" "$cmake" -S "$source" -B "$tree" -G Ninja \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_MAKE_PROGRAM="$ninja"
quietly "$scratch/build.log" "${hostile[@]}" "$cmake" --build "$tree" --target tokens_unit
# Each test of the binary, as Suite.Name, from a listing in a clean
# environment; then those that the tree registered.
(unset GTEST_FILTER && exec "$tree/tests/tokens_unit" --gtest_list_tests) \
    | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }' >"$scratch/listed"
"$ctest" --test-dir "$tree" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sed 's/  # GetParam() = .*//' \
    >"$scratch/registered"
if [ ! -s "$scratch/listed" ] || grep -vxFf "$scratch/registered" "$scratch/listed" >"$scratch/missing"; then
    echo "tokens_unit's tests that the tree built under GTEST_FILTER=NoSuchTest did not register:"
    cat "$scratch/missing"
    exit 1
fi
