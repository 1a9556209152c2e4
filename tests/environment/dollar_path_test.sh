#!/usr/bin/env bash
# lint.clang-tidy passes in a checkout whose path holds a "$" and a blank.
# Usage: dollar_path_test.sh CMAKE CTEST SOURCE_DIR SCRATCH CXX_COMPILER NINJA
set -euo pipefail

cmake=$1 ctest=$2 source=$3 scratch=$4 cxx=$5 ninja=$6
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
private_temporaries
copy="$scratch/a \$HOME \$\$ b/checkout"
mkdir -p "$copy"
# The sources alone: no build tree, no repository.
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
quietly "$scratch/configure.log" "$cmake" -S "$copy" -B "$copy/build/tree" -G Ninja \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_MAKE_PROGRAM="$ninja"
quietly "$scratch/tidy.log" "$ctest" --test-dir "$copy/build/tree" -R '^lint\.clang-tidy$' --no-tests=error \
    --output-on-failure
