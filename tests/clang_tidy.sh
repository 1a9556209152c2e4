#!/usr/bin/env bash
# Runs clang-tidy on the SOURCE files with the compile commands of BUILD_DIR.
# CMake writes each "$" of a path there as Ninja has it, "\$$", which
# clang-tidy would take as written: it reads a copy in COPY_DIR with each one
# undone.
# Usage: clang_tidy.sh CLANG_TIDY BUILD_DIR COPY_DIR SOURCE...
set -euo pipefail

tidy=$1 build=$2 copy=$3
shift 3
mkdir -p "$copy"
sed 's/\\\\\$\$/$/g' "$build/compile_commands.json" >"$copy/compile_commands.json"
exec "$tidy" --quiet -p "$copy" "$@"
