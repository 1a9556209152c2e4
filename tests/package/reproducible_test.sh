#!/usr/bin/env bash
# Builds the Debian package three times, from three copies of the sources at
# paths of different lengths, one with a blank, one with ', [1] and a letter
# outside ASCII, one with a $ (which a path in the compiler's flags would
# lose to Ninja and the shell), under umasks 022, 077 and 002 (the umask of the whole
# build); the later two copies have their files' times set to the copy's,
# are built later and without the tests (DEB_BUILD_OPTIONS=nocheck). The
# three packages, and the three packages of their debug symbols, must be the
# same bytes, and lintian must find nothing in those built under 077 (whose
# umask would otherwise leave their files unreadable to all but their owner).
# The third is built with a developer's own compiler and flags exported,
# which the package's build ignores. The first build's path must be neither
# in its programs nor in their debug symbols (which would also make them
# differ). Then the package is built twice more at the first two paths with
# DEB_CXXFLAGS_SET=-g in place of Debian's flags: those two must be alike too.
# Usage: reproducible_test.sh SOURCE_DIR SCRATCH LINTIAN
set -euo pipefail

source=$1 scratch=$2 lintian=$3
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"
unset SOURCE_DATE_EPOCH

rm -rf "$scratch"
mkdir -p "$scratch"
private_temporaries
# Copies the sources into DIR/p and builds the package there under UMASK,
# with the environment's ASSIGNMENTS (exported by bash: env would take a
# script path holding a "=" for one more). Writes the path of the package.
# Usage: build_copy UMASK DIR TAR_OPTION [ASSIGNMENT...]
build_copy() {
    local umask=$1 copy=$2/p tar_option=$3
    shift 3
    copy_sources "$source" "$copy" "$tar_option"
    (umask "$umask" && { [ $# -eq 0 ] || export "$@"; } && "$here/build_deb.sh" "$copy")
}
blank="$scratch/a b"
odd="$scratch/dell'Università [1]"
deb022=$(build_copy 022 "$blank" "")
# Times in the ar and tar headers are in seconds.
sleep 1
deb077=$(build_copy 077 "$odd" m DEB_BUILD_OPTIONS=nocheck)
deb002=$(build_copy 002 "$scratch/the \$3 copy" m DEB_BUILD_OPTIONS=nocheck CC=clang CXX=clang++ \
    CFLAGS=-g CXXFLAGS=-g CPPFLAGS=-U_FORTIFY_SOURCE LDFLAGS=-Wl,-z,relro)

root=$scratch/root
dpkg-deb -x "$deb022" "$root"
dpkg-deb -x "$(dbgsym_of "$deb022")" "$root"
# The debug symbols' files are compressed: readelf reads them.
for program in "$root"/usr/bin/* "$root"/usr/lib/debug/.build-id/*/*.debug; do
    if grep -F "$blank/" "$program" >/dev/null \
        || readelf --debug-dump=info,line "$program" 2>/dev/null | grep -F "$blank/" >/dev/null; then
        echo "${program#"$root"} holds the path of its build"
        exit 1
    fi
done
# Usage: same_packages WHAT DEB DEB
same_packages() {
    if ! cmp "$2" "$3" || ! cmp "$(dbgsym_of "$2")" "$(dbgsym_of "$3")"; then
        echo "the packages built $1 differ"
        exit 1
    fi
}
same_packages "under umasks 022 and 077" "$deb022" "$deb077"
same_packages "under umasks 022 and 002, with the developer's compiler and flags" "$deb022" "$deb002"
lint_package "$lintian" "$scratch/lintian.log" "$deb077" "$(dbgsym_of "$deb077")"

debug=$scratch/DEB_CXXFLAGS_SET=-g
same_packages "with DEB_CXXFLAGS_SET=-g at two paths" \
    "$(build_copy 022 "$debug/$(basename "$blank")" "" DEB_CXXFLAGS_SET=-g DEB_BUILD_OPTIONS=nocheck)" \
    "$(build_copy 022 "$debug/$(basename "$odd")" "" DEB_CXXFLAGS_SET=-g DEB_BUILD_OPTIONS=nocheck)"
