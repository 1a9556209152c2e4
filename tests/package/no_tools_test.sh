#!/usr/bin/env bash
# Configures and builds the sources with the preset default, on a machine that
# seems to have only the compiler, CMake and Ninja: every tool of the tests
# hidden. Checks that the configure says what it leaves out, that both
# programs are built and run, and that the tests configured pass; then that
# the same configure with REQUIRE_ALL_TESTS fails, naming what is missing; and
# that the README's start command (the preset programs) builds the two
# programs alone and says nothing of tests, warnings or failures.
# Usage: no_tools_test.sh CMAKE CTEST SOURCE_DIR SCRATCH CXX_COMPILER NINJA
set -euo pipefail

cmake=$1 ctest=$2 source=$3 scratch=$4 cxx=$5 ninja=$6
here=$(dirname "$0")

rm -rf "$scratch"
mkdir -p "$scratch/bin"
# PATH holds the compiler with its assembler and linker, CMake and Ninja, and
# nothing else; CMake's search of the system's directories is off, so no other
# program is found. GoogleTest is also turned away by name.
for program in "$cxx" "$(command -v as)" "$(command -v ld)" "$cmake" "$ninja"; do
    ln -s "$program" "$scratch/bin/$(basename "$program")"
done
hidden=(env -i "PATH=$scratch/bin" "HOME=$scratch")
machine=(-DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_MAKE_PROGRAM="$ninja" -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF)
options=("${machine[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

# Runs a step with its output in LOG, shown if the step fails.
step() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        echo "failed: $*"
        cat "$log"
        exit 1
    fi
}

tree=$scratch/tree
step "$scratch/configure.log" "${hidden[@]}" "$cmake" -S "$source" --preset default -B "$tree" "${options[@]}"
if grep -q '^CMake \(Warning\|Error\)' "$scratch/configure.log"; then
    echo "the configure with the tools hidden warned:"
    cat "$scratch/configure.log"
    exit 1
fi
if ! grep -q '^-- Tests left out: .*GoogleTest was not found (Debian package libgtest-dev)$' \
    "$scratch/configure.log"; then
    echo "the configure did not say that the GoogleTest tests are left out:"
    cat "$scratch/configure.log"
    exit 1
fi
step "$scratch/build.log" "${hidden[@]}" "$cmake" --build "$tree"
"$here/check_sessions.sh" "$tree"
# The tests that were configured need none of the hidden tools; this very
# test is left out of the run.
step "$scratch/ctest.log" "$ctest" --test-dir "$tree" --label-exclude build --no-tests=error

strict=$scratch/strict
if "${hidden[@]}" "$cmake" -S "$source" --preset default -B "$strict" "${options[@]}" \
    -DREQUIRE_ALL_TESTS=ON >"$scratch/strict.log" 2>&1; then
    echo "the configure with REQUIRE_ALL_TESTS and the tools hidden passed"
    exit 1
fi
if ! grep -q 'GoogleTest not found (Debian package libgtest-dev)' "$scratch/strict.log"; then
    echo "the failed configure did not name GoogleTest and its package:"
    cat "$scratch/strict.log"
    exit 1
fi

programs=$scratch/programs
step "$scratch/programs.log" "${hidden[@]}" "$cmake" -S "$source" --preset programs -B "$programs" "${machine[@]}"
step "$scratch/programs-build.log" "${hidden[@]}" "$cmake" --build "$programs"
# The paths are left out: their names are no words of the output.
if cat "$scratch/programs.log" "$scratch/programs-build.log" | sed -e "s|$scratch|SCRATCH|g" -e "s|$source|SOURCE|g" \
    | grep -iwE 'tests?|warning|error|fail(ed|ure)?|not found'; then
    echo "the start command's output above reads like an error or speaks of tests"
    exit 1
fi
linked=$(sed -n 's/.*Linking CXX executable //p' "$scratch/programs-build.log" | LC_ALL=C sort)
if [ "$linked" != $'consolemenu\ntokenecho' ]; then
    echo "the start command linked other programs than the two:"
    echo "$linked"
    exit 1
fi
