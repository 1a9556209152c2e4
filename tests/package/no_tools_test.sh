#!/usr/bin/env bash
# Configures and builds the sources with the preset default, on a machine that
# seems to have only the compiler, CMake and Ninja: every tool of the tests
# hidden. Checks that the configure says what it leaves out, that both
# programs are built and run, and that the tests configured pass; then that
# the same configure with REQUIRE_ALL_TESTS fails, naming what is missing; and
# that the README's start command (the preset programs) builds the two
# programs alone and prints nothing of its own: no line that CMake does not
# print for an empty project, nothing but Ninja's progress.
# Usage: no_tools_test.sh CMAKE CTEST SOURCE_DIR SCRATCH CXX_COMPILER NINJA
set -euo pipefail

cmake=$1 ctest=$2 source=$3 scratch=$4 cxx=$5 ninja=$6
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
private_temporaries
# PATH holds the compiler with its assembler and linker, CMake and Ninja, and
# nothing else; CMake's search of the system's directories is off, so no other
# program is found. GoogleTest is also turned away by name.
build_tools_only "$scratch/bin" "$cxx" "$cmake" "$ninja"
hidden=(env -i "PATH=$scratch/bin" "HOME=$scratch" "TMPDIR=$TMPDIR")
machine=(-DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_MAKE_PROGRAM="$ninja" -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF)
options=("${machine[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

tree=$scratch/tree
quietly "$scratch/configure.log" "${hidden[@]}" "$cmake" -S "$source" --preset default -B "$tree" "${options[@]}"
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
quietly "$scratch/build.log" "${hidden[@]}" "$cmake" --build "$tree"
"$here/check_sessions.sh" "$tree"
# The tests that were configured need none of the hidden tools; this very
# test is left out of the run.
quietly "$scratch/ctest.log" "$ctest" --test-dir "$tree" --label-exclude build --no-tests=error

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
quietly "$scratch/programs.log" "${hidden[@]}" "$cmake" -S "$source" --preset programs -B "$programs" "${machine[@]}"
quietly "$scratch/programs-build.log" "${hidden[@]}" "$cmake" --build "$programs"
# Copies standard input with each PATH in it written NAME: the path is taken
# as it is, not as a pattern, whatever characters it holds.
# Usage: tree_named NAME PATH
tree_named() {
    local line
    while IFS= read -r line || [ -n "$line" ]; do
        printf '%s\n' "${line//"$2"/"$1"}"
    done
}
# What the start command's configure says of its own, whatever CMake's own
# wording: the lines that the same configure of an empty project with the same
# presets does not print. There must be none.
reference=$scratch/reference
mkdir -p "$reference/cmake"
cp "$source/CMakePresets.json" "$reference"
cp -R "$source/cmake/presets" "$reference/cmake"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(reference LANGUAGES CXX)\ninclude(CTest)\n' \
    >"$reference/CMakeLists.txt"
quietly "$scratch/reference.log" "${hidden[@]}" "$cmake" -S "$reference" --preset programs \
    -B "$scratch/reference-tree" "${machine[@]}"
own=$(grep -vxFf <(tree_named TREE "$scratch/reference-tree" <"$scratch/reference.log") \
    <(tree_named TREE "$programs" <"$scratch/programs.log") || true)
if [ -n "$own" ]; then
    echo "the start command's configure printed lines that CMake prints for no empty project:"
    echo "$own"
    exit 1
fi
# Its build prints Ninja's progress alone: no line from the compiler, the linker
# or CMake.
if grep -v '^\[[0-9]*/[0-9]*\] ' "$scratch/programs-build.log"; then
    echo "the start command's build printed the lines above besides its progress"
    exit 1
fi
# It builds the two programs and no other (a compiler's test programs stay in
# CMakeFiles).
find "$programs" -name CMakeFiles -prune -o -type f -perm -u+x -print \
    | same_paths "the start command's programs" "$programs/consolemenu
$programs/tokenecho"
