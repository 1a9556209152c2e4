#!/usr/bin/env bash
# Builds the Debian package three times, from three copies of the sources at
# paths of different lengths and under umasks 022, 077 and 002 (the umask of
# the configure, build and cpack steps); the later two copies have their
# files' times set to the copy's and are built later, without
# SOURCE_DATE_EPOCH. The three packages must be the same bytes, and lintian
# must find nothing in the one built under 077 (whose umask would otherwise
# leave its files unreadable to all but their owner). The first build's path
# must not be in its programs (which would also make them differ).
# Usage: reproducible_test.sh CMAKE CPACK SOURCE_DIR SCRATCH LINTIAN
set -euo pipefail

cmake=$1 cpack=$2 source=$3 scratch=$4 lintian=$5
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$here/lib.sh"
unset SOURCE_DATE_EPOCH

rm -rf "$scratch"
keep_temporaries_in "$scratch/tmp"
# Copies the sources without their build trees into DIR and builds the
# package there under UMASK; tar -m gives the copy's files the time of the
# copy instead of the sources' own. Writes the path of the package.
# Usage: build_copy UMASK DIR TAR_OPTION
build_copy() {
    local umask=$1 dir=$2
    mkdir -p "$dir/src"
    tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$dir/src" "-x${3}f" -
    (umask "$umask" && "$here/build_deb.sh" "$cmake" "$cpack" "$dir/src" "$dir")
}
deb022=$(build_copy 022 "$scratch/a" "")
# Times in the ar and tar headers are in seconds.
sleep 1
deb077=$(build_copy 077 "$scratch/second-copy/of-the" m)
deb002=$(build_copy 002 "$scratch/the-third-copy" m)

root=$scratch/root
dpkg-deb -x "$deb022" "$root"
for program in "$root"/usr/bin/*; do
    if grep -qF "$scratch/a/" "$program"; then
        echo "$(basename "$program") holds the path of its build"
        exit 1
    fi
done
# Usage: same_as_first UMASK DEB
same_as_first() {
    if ! cmp "$deb022" "$2"; then
        echo "the package built under umask $1 is not the one built under 022"
        exit 1
    fi
}
same_as_first 077 "$deb077"
same_as_first 002 "$deb002"
lint_package "$lintian" "$deb077" "$scratch/lintian.log"
