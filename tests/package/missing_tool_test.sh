#!/usr/bin/env bash
# Configures the sources with the preset default on a machine that has every
# tool but mandoc, which tests of two directories need (the page tests and
# package.man.mandoc): the configure names mandoc in one line, with all the
# tests that it leaves out, and no tool in two; with REQUIRE_ALL_TESTS, in one
# error.
# Usage: missing_tool_test.sh CMAKE SOURCE_DIR SCRATCH CXX_COMPILER NINJA
set -euo pipefail

cmake=$1 source=$2 scratch=$3 cxx=$4 ninja=$5
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
private_temporaries
# CMake searches the directories that hold mandoc no more (whether from PATH
# or its own list of the system's); their other programs are found through
# links in a directory put first in PATH.
ignore_path=$(programs_but "$scratch/bin" mandoc)
without_mandoc=(env "PATH=$scratch/bin:$PATH" "$cmake" -S "$source" --preset default
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_MAKE_PROGRAM="$ninja" -DCMAKE_IGNORE_PATH="$ignore_path")

quietly "$scratch/configure.log" "${without_mandoc[@]}" -B "$scratch/tree"
# The page tests need GoogleTest as well: without it, they are not looked for.
tests='the man tests and the replay of the documented sessions, and package.man.mandoc'
if grep -q '^-- Tests left out: .*GoogleTest was not found' "$scratch/configure.log"; then
    tests=package.man.mandoc
fi
expected="-- Tests left out: $tests, as mandoc was not found (Debian package mandoc)"
mandoc_lines=$(grep '^-- Tests left out: .*mandoc' "$scratch/configure.log" || true)
twice=$(sed -n 's/^-- Tests left out: .*, as \(.*\) was not found (Debian package .*)$/\1/p' \
    "$scratch/configure.log" | sort | uniq -d)
if [ "$mandoc_lines" != "$expected" ] || [ -n "$twice" ]; then
    echo "the configure without mandoc did not say, in one line a tool, that it leaves out $tests:"
    cat "$scratch/configure.log"
    exit 1
fi

if "${without_mandoc[@]}" -B "$scratch/strict" -DREQUIRE_ALL_TESTS=ON >"$scratch/strict.log" 2>&1 \
    || [ "$(grep -c 'mandoc not found (Debian package mandoc)' "$scratch/strict.log")" -ne 1 ]; then
    echo "the configure with REQUIRE_ALL_TESTS and without mandoc did not fail with one error that names it:"
    cat "$scratch/strict.log"
    exit 1
fi
