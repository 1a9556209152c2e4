#!/usr/bin/env bash
# Builds the Debian package's sources and binaries in a throw-away copy of
# the sources made a git repository; checks that what the build leaves in the
# copy is ignored by git and that debian/rules clean removes it; lints the
# source package, the package and its debug symbols with lintian; checks the
# file list and control fields, unpacks the package into a scratch root,
# checks that its programs are hardened and runs them from there; checks that
# man finds the Italian pages for an Italian locale and the English ones
# otherwise; and that dpkg-checkbuilddeps names the build dependencies that a
# machine lacks.
# Usage: deb_test.sh SOURCE_DIR SCRATCH LINTIAN MAN GIT
set -euo pipefail

source=$1 scratch=$2 lintian=$3 man=$4 git=$5
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
private_temporaries
copy=$scratch/out/p
copy_sources "$source" "$copy"
in_copy=(env -u GIT_DIR -u GIT_WORK_TREE -u GIT_INDEX_FILE
    "$git" -C "$copy" -c user.name=test -c user.email=test@example.org)
quietly "$scratch/git.log" "${in_copy[@]}" init -q
quietly "$scratch/git.log" "${in_copy[@]}" add -A
quietly "$scratch/git.log" "${in_copy[@]}" commit -q -m sources
deb=$("$here/build_deb.sh" "$copy")
dbgsym=$(dbgsym_of "$deb")
# Ends the test if git status, with OPTION, lists anything in the copy.
# Usage: git_finds_nothing WHAT [OPTION]
git_finds_nothing() {
    local status
    status=$("${in_copy[@]}" status --porcelain "${@:2}")
    if [ -n "$status" ]; then
        echo "$1:"
        echo "$status"
        exit 1
    fi
}
git_finds_nothing "the build left files in the sources that git does not ignore"
(cd "$copy" && quietly "$scratch/clean.log" debian/rules clean)
git_finds_nothing "debian/rules clean left files in the sources" --ignored
lint_package "$lintian" "$scratch/lintian.log" "$(dsc_of "$deb")" "$deb" "$dbgsym"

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
# What dpkg-buildflags' hardening=+all gives in Debian 12, each as readelf
# shows it (grep reads all of readelf's output: under pipefail, -q could kill
# it): the stack protector, position-independent code, RELRO, every symbol
# bound at load time.
hardening=(
    "--dyn-syms|( __stack_chk_fail\b)|no stack protector (it does not call __stack_chk_fail)"
    "-h|(Position-Independent Executable)|not position-independent"
    "-l|( GNU_RELRO )|no RELRO segment"
    "-d|(\(FLAGS\) +BIND_NOW)|no BIND_NOW flag"
)
for program in consolemenu tokenecho; do
    for row in "${hardening[@]}"; do
        IFS='|' read -r option pattern fault <<<"$row"
        if ! LC_ALL=C readelf "$option" -W "$root/usr/bin/$program" | grep -E "$pattern" >/dev/null; then
            echo "$program: $fault"
            exit 1
        fi
    done
    # Its debug symbols are in the -dbgsym package, under its build ID.
    id=$(LC_ALL=C readelf -n "$root/usr/bin/$program" | sed -n 's/^ *Build ID: //p')
    if ! dpkg-deb -c "$dbgsym" | grep -F " ./usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" >/dev/null; then
        echo "$(basename "$dbgsym") lacks the debug symbols of $program (build ID '$id')"
        exit 1
    fi
done
"$here/check_sessions.sh" "$root/usr/bin"

# dpkg-checkbuilddeps names the build dependencies that a machine lacks: one
# whose dpkg database is this machine's without PACKAGES; with the profile
# nocheck, GoogleTest is not needed.
# Usage: names_missing PACKAGES PROFILE EXPECTED
names_missing() {
    local admin=$scratch/admin report
    mkdir -p "$admin"
    awk -v RS= -v ORS='\n\n' -v drop="^Package: ($(tr ' ' '|' <<<"$1"))\n" '$0 !~ drop' \
        /var/lib/dpkg/status >"$admin/status"
    report=$(cd "$copy" && LC_ALL=C dpkg-checkbuilddeps --admindir="$admin" ${2:+-P "$2"} 2>&1) || true
    if [ "$report" != "dpkg-checkbuilddeps: error: Unmet build dependencies: $3" ]; then
        echo "dpkg-checkbuilddeps without $1${2:+ (profile $2)} said '$report', not that $3 is missing"
        exit 1
    fi
}
names_missing "ninja-build libgtest-dev" "" "ninja-build libgtest-dev"
names_missing "ninja-build libgtest-dev" nocheck ninja-build
names_missing debhelper "" "debhelper-compat (= 13)"
