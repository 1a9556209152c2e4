#!/usr/bin/env bash
# Builds the Debian package as the README does, in a scratch directory; lints
# it with lintian, checks its file list and control fields, unpacks it into a
# scratch root, checks the programs' stack protector and runs them from there;
# checks that man finds the Italian pages for an Italian locale and the
# English ones otherwise; and that without dpkg-dev the configure of the
# package's tree names it, in one line and nothing else of its own.
# Usage: deb_test.sh CMAKE CPACK SOURCE_DIR SCRATCH LINTIAN MAN CXX_COMPILER NINJA
set -euo pipefail

cmake=$1 cpack=$2 source=$3 scratch=$4 lintian=$5 man=$6 cxx=$7 ninja=$8
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$here/lib.sh"

rm -rf "$scratch"
keep_temporaries_in "$scratch/tmp"
deb=$("$here/build_deb.sh" "$cmake" "$cpack" "$source" "$scratch")
lint_package "$lintian" "$deb" "$scratch/lintian.log"

doc=./usr/share/doc/consolemenu-tokenecho
dpkg-deb -c "$deb" | awk '{ print $6 }' | same_paths "the package's contents" "./
./usr/
./usr/bin/
./usr/bin/consolemenu
./usr/bin/tokenecho
./usr/share/
./usr/share/doc/
$doc/
$doc/changelog.gz
$doc/copyright
./usr/share/man/
./usr/share/man/it/
./usr/share/man/it/man1/
./usr/share/man/it/man1/consolemenu.1.gz
./usr/share/man/it/man1/tokenecho.1.gz
./usr/share/man/man1/
./usr/share/man/man1/consolemenu.1.gz
./usr/share/man/man1/tokenecho.1.gz"

# The runtime dependencies come from dpkg-shlibdeps: without it they would
# silently be missing.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for library in libc6 libstdc++6; do
    if ! grep -qxF "$library" <<<"$names"; then
        echo "Depends lacks $library: '$depends'"
        exit 1
    fi
done
[ "$(dpkg-deb -f "$deb" Package)" = consolemenu-tokenecho ]

root=$scratch/root
dpkg-deb -x "$deb" "$root"
# lintian does not compare the changelog's latest version with the package's.
version=$(dpkg-deb -f "$deb" Version)
latest=$(gzip -dc "$root/$doc/changelog.gz" | sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p')
if [ "$latest" != "$version" ]; then
    echo "the changelog's latest entry is version '$latest', the package's is $version"
    exit 1
fi
# The pages that man picks for LOCALE, one a line; only MANPATH and the
# locale asked for count, not the environment of the test.
pages_man_finds() {
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C MANPATH="$root/usr/share/man" \
        "$man" -L "$1" -w consolemenu tokenecho
}
for locale in it C; do
    [ $locale = it ] && section=it/man1 || section=man1
    expected="$root/usr/share/man/$section/consolemenu.1.gz
$root/usr/share/man/$section/tokenecho.1.gz"
    found=$(pages_man_finds $locale)
    if [ "$found" != "$expected" ]; then
        echo "man -L $locale finds '$found', not the pages in $section"
        exit 1
    fi
done
same_pages "$source" "$root/usr/share/man" .gz
# lintian checks PIE, full RELRO and the .comment section, but not this
# (grep reads all of readelf's output: under pipefail, -q could kill it).
for program in consolemenu tokenecho; do
    if ! readelf --dyn-syms -W "$root/usr/bin/$program" | grep ' __stack_chk_fail\b' >/dev/null; then
        echo "$program has no stack protector (it does not call __stack_chk_fail)"
        exit 1
    fi
done
"$here/check_sessions.sh" "$root/usr/bin"

# Without dpkg-dev the configure of the package's tree fails with the line
# that names it, and no other error: PATH holds the compiler, CMake and Ninja
# alone, and CMake's search of the system's directories is off.
build_tools_only "$scratch/build-tools" "$cxx" "$cmake" "$ninja"
without=$scratch/without-dpkg-dev
mkdir -p "$without"
if env -i PATH="$scratch/build-tools" HOME="$scratch" TMPDIR="$TMPDIR" \
    "$cmake" -S "$source" --preset package -B "$without/tree" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_MAKE_PROGRAM="$ninja" -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF >"$without/configure.log" 2>&1 \
    || [ "$(grep -c '^CMake Error' "$without/configure.log")" -ne 1 ] \
    || ! grep -qx '  The package build needs the Debian package dpkg-dev\.' "$without/configure.log"; then
    echo "the configure of the package's tree without dpkg-dev did not fail with the one line that names it:"
    cat "$without/configure.log"
    exit 1
fi
