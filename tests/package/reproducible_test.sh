#!/usr/bin/env bash
# Builds the Debian package twice, from two copies of the sources at paths of
# different lengths, the second one with its files' times set to the copy's
# and built later, without SOURCE_DATE_EPOCH; the two packages must be the
# same bytes. The first build's path must not be in its programs (which would
# also make the two differ).
# Usage: reproducible_test.sh CMAKE CPACK SOURCE_DIR SCRATCH
set -euo pipefail

cmake=$1 cpack=$2 source=$3 scratch=$4
here=$(dirname "$0")
unset SOURCE_DATE_EPOCH

rm -rf "$scratch"
# The sources without their build trees; tar -m gives the second copy's files
# the time of the copy instead of the sources' own.
copy() {
    mkdir -p "$2"
    tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$2" "-x${1}f" -
}
first=$scratch/a/src
second=$scratch/second-copy/of-the/sources
copy "" "$first"
deb1=$("$here/build_deb.sh" "$cmake" "$cpack" "$first" "$scratch/a")
# Times in the ar and tar headers are in seconds.
sleep 1
copy m "$second"
deb2=$("$here/build_deb.sh" "$cmake" "$cpack" "$second" "$scratch/second-copy")

root=$scratch/root
dpkg-deb -x "$deb1" "$root"
for program in "$root"/usr/bin/*; do
    if grep -qF "$scratch/a/" "$program"; then
        echo "$(basename "$program") holds the path of its build"
        exit 1
    fi
done
if ! cmp "$deb1" "$deb2"; then
    echo "two builds of the same sources gave different packages"
    exit 1
fi
