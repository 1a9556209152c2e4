#!/usr/bin/env bash
# The compiler of a machine with only the build tools (as build.no-tools
# makes one) compiles and links a program when it is a link to ccache, as
# Debian's /usr/lib/ccache holds: the machine then has the compiler that
# ccache runs.
# Usage: ccache_test.sh CCACHE CXX_COMPILER CMAKE NINJA SCRATCH
set -euo pipefail

ccache=$1 cxx=$2 cmake=$3 ninja=$4 scratch=$5
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
private_temporaries
# The tree's compiler under its own name, a link to ccache first in PATH.
mkdir -p "$scratch/ccache" "$scratch/home"
compiler=$scratch/ccache/${cxx##*/}
ln -s -- "$ccache" "$compiler"
PATH="$scratch/ccache:$PATH" build_tools_only "$scratch/bin" "$compiler" "$cmake" "$ninja"
printf '#include <cstdio>\nint main() { std::puts("built"); }\n' >"$scratch/built.cpp"
# bash starts the compiler: env would take a path holding a "=" for one more
# assignment.
quietly "$scratch/compile.log" env -i "PATH=$scratch/bin" "HOME=$scratch/home" "TMPDIR=$TMPDIR" \
    "$BASH" -c 'exec "$@"' bash "$compiler" -o "$scratch/built" "$scratch/built.cpp"
if [ "$("$scratch/built")" != built ]; then
    echo "the program that $compiler built did not run"
    exit 1
fi
