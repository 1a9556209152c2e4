#!/usr/bin/env bash
# A second run of the test command in a checkout whose build/ another run
# holds stops at once with one line naming the process that holds it, and
# leaves that process alone; once it has ended, a run goes on.
# Usage: lock_test.sh SOURCE_DIR SCRATCH
set -euo pipefail

source=$1 scratch=$2
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

make_scratch_checkout "$source" "$scratch"
# The test command's lines name the checkout's physical path (build/ may be
# a link to a directory elsewhere).
copy=$(readlink -f -- "$scratch/checkout")
mkdir "$copy/build"
# The first run, as far as the lock goes: a process that holds build/, and
# not this test's output, which ctest waits for.
(
    exec {lock}<"$copy/build"
    flock "$lock"
    exec sleep 600
) >/dev/null 2>&1 &
holder=$!
trap 'kill "$holder" 2>/dev/null || true' EXIT
while flock -n "$copy/build" true; do
    sleep 0.1
done
line="$copy/build is held by process $holder (sleep 600), another test run in this checkout: wait for it to end, or stop it"
for script in run-all.sh run-compilers.sh; do
    stops_with "$scratch/stand-ins" "$line" "$copy/tests/$script"
done
if ! kill -0 "$holder" 2>/dev/null; then
    echo "the process that held build/ has ended"
    exit 1
fi
kill "$holder"
wait "$holder" || true
# No lock is left: the run goes on to the build, which the stand-in fails.
if PATH="$scratch/stand-ins:$PATH" "$copy/tests/run-all.sh" >"$scratch/after.log" 2>&1 \
    || ! grep -q '^cmake --preset dev$' "$scratch/stand-ins/called"; then
    echo "a run after the holder ended did not reach the build:"
    cat "$scratch/after.log"
    exit 1
fi
