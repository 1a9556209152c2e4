#!/usr/bin/env bash
# The test command runs each tree's configure, build and test presets in
# turn, its tests as many at a time as nproc says: on one CPU (taskset), one
# at a time, not the test presets' own jobs.
# Usage: parallel_test.sh SOURCE_DIR SCRATCH
set -euo pipefail

source=$1 scratch=$2
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

make_scratch_checkout "$source" "$scratch"
# cmake's stand-in passes, so that the run reaches ctest's, which fails.
sed -i 's/^exit 1$/exit 0/' "$scratch/stand-ins/cmake"
cpu=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*\([0-9]*\).*/\1/p' /proc/self/status)
PATH="$scratch/stand-ins:$PATH" taskset -c "$cpu" "$scratch/checkout/tests/run-all.sh" >"$scratch/run.log" 2>&1 || true
expected='cmake --preset dev
cmake --build --preset dev
ctest --preset dev -j 1'
ran=$(grep '^\(cmake\|ctest\) ' "$scratch/stand-ins/called" || true)
if [ "$ran" != "$expected" ]; then
    echo "on one CPU, the test command ran:"
    echo "$ran"
    echo "instead of:"
    echo "$expected"
    cat "$scratch/run.log"
    exit 1
fi
