#!/usr/bin/env bash
# A TMPDIR holding a quote, with which CMake's compiler checks lose the
# compiler's link directories and so every library of the system: the test
# command stops with one line before it installs or builds, and so does a
# configure, before it looks for a compiler. A tree that a first configure
# under such a TMPDIR left behind is named in one line, with what to remove;
# once it is removed, the configure passes.
# Usage: temporary_directory_test.sh CMAKE SOURCE_DIR SCRATCH
set -euo pipefail

cmake=$1 source=$2 scratch=$3
here=$(dirname "$0")
# The machine's own compiler, g++, whose checks lose the link directories:
# with another one exported, such as clang, the stale tree would not be.
unset CC CXX
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
private_temporaries
make_stand_ins "$scratch/stand-ins"
copy=$scratch/checkout
copy_test_command "$source" "$copy"
cp -- "$source/CMakeLists.txt" "$copy"
for quote in "'" '"'; do
    quoted=$TMPDIR/a${quote}b
    mkdir -p "$quoted"
    line="TMPDIR holds a $quote, which CMake's compiler checks cannot take: set TMPDIR to a directory without quotes, or unset it."
    rm -rf "$copy/build"
    TMPDIR=$quoted stops_with "$scratch/stand-ins" "$line" "$copy/tests/run-all.sh"
    if [ -e "$copy/build" ]; then
        echo "the run under TMPDIR=$quoted left $copy/build behind"
        exit 1
    fi
    if TMPDIR=$quoted "$cmake" -S "$copy" -B "$copy/build/tree" >"$scratch/configure.log" 2>&1 \
        || ! grep -qxF "   $line" "$scratch/configure.log" \
        || [ -n "$(find "$copy/build" -name 'CMake*Compiler.cmake')" ]; then
        echo "the configure under TMPDIR=$quoted did not stop with the one line before it looked for the compiler:"
        cat "$scratch/configure.log"
        exit 1
    fi
done

# What such a configure leaves, from a project without the check: its
# compiler's findings, kept through every later configure of the tree.
reference=$scratch/reference
mkdir -p "$reference"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(reference LANGUAGES CXX)\n' >"$reference/CMakeLists.txt"
quietly "$scratch/reference.log" env TMPDIR="$TMPDIR/a'b" "$cmake" -S "$reference" -B "$reference/tree"
findings=$(find "$reference/tree/CMakeFiles" -mindepth 1 -maxdepth 1 -type d -name '[0-9]*')
tree=$scratch/stale
mkdir -p "$tree/CMakeFiles"
cp -R -- "$findings" "$tree/CMakeFiles"
stale=$tree/CMakeFiles/${findings##*/}
line="   $stale/CMakeCXXCompiler.cmake lost the compiler's link directories (a TMPDIR with a quote, at this tree's first configure): remove $stale and configure again."
if "$cmake" -S "$source" -B "$tree" >"$scratch/stale.log" 2>&1 || ! grep -qxF "$line" "$scratch/stale.log" \
    || grep -q 'not found' "$scratch/stale.log"; then
    echo "the configure of a tree with its compiler's link directories lost did not stop with the one line:"
    echo "$line"
    cat "$scratch/stale.log"
    exit 1
fi
rm -rf -- "$stale"
quietly "$scratch/fresh.log" "$cmake" -S "$source" -B "$tree"
