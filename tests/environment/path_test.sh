#!/usr/bin/env bash
# A checkout whose path holds what CMake cannot take: the test command stops
# with one line that names it, and so does a configure, before it looks for a
# compiler, and nothing is written beside the checkout. A path holding every
# other character that a developer's may hold configures, and Ninja reads
# the build that it writes.
# Usage: path_test.sh CMAKE SOURCE_DIR SCRATCH
set -euo pipefail

cmake=$1 source=$2 scratch=$3
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

rm -rf "$scratch"
make_stand_ins "$scratch/stand-ins"
# What the path holds, and how the line names it.
characters=(: ';' '\' '#' '"' $'\n' '|' '<' '>' '${x}' '$ENV{x}' '$(x)' '[' ']' '][')
variable='a variable reference (${, $ENV{, $CACHE{ or $(NAME))' bracket='an unbalanced square bracket'
names=("a colon" "a semicolon" "a backslash" "a number sign" "a double quote" "a newline" "a vertical bar"
    "a less-than sign" "a greater-than sign" "$variable" "$variable" "$variable" "$bracket" "$bracket" "$bracket")
for i in "${!characters[@]}"; do
    place=$scratch/$i
    copy=$place/in${characters[i]}side
    copy_test_command "$source" "$copy"
    stops_with "$scratch/stand-ins" "The checkout's path holds ${names[i]}, which CMake cannot take." \
        "$copy/tests/run-all.sh"

    cp -- "$source/CMakeLists.txt" "$copy"
    if (cd "$copy" && "$cmake" -S . -B build/tree) >"$place.log" 2>&1; then
        echo "the configure in $copy passed"
        exit 1
    fi
    # CMake itself turns a backslash of the path into a slash, and finds no
    # source directory there.
    if [ "${characters[i]}" != '\' ] && ! grep -qxF "   The checkout's path holds ${names[i]}, which CMake cannot take." \
        "$place.log"; then
        echo "the configure in $copy did not name ${names[i]}:"
        cat "$place.log"
        exit 1
    fi
    if [ -n "$(find "$copy/build" -name 'CMake*Compiler.cmake' 2>/dev/null)" ] \
        || [ "$(find "$place" -mindepth 1 -maxdepth 1)" != "$copy" ]; then
        echo "the configure in $copy looked for the compiler, or wrote beside the checkout:"
        find "$place"
        exit 1
    fi
done

# Every other character of a developer's path, "[1]" among them: the whole
# configure passes, and Ninja reads what it wrote.
copy="$scratch/fine/a b'\$x\$(x&*?!%@{}+,~^è=[1])/checkout"
mkdir -p "$copy"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
quietly "$scratch/fine.log" "$cmake" -S "$copy" -B "$copy/build/tree" -G Ninja
quietly "$scratch/fine-ninja.log" "$cmake" --build "$copy/build/tree" -- -n
