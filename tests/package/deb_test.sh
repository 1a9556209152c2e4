#!/usr/bin/env bash
# Builds the Debian package as the README does, in a scratch directory; lints
# it with lintian, checks its file list and control fields, unpacks it into a
# scratch root, checks the programs' stack protector and runs them from there;
# checks that man finds the Italian pages for an Italian locale and the
# English ones otherwise.
# Usage: deb_test.sh CMAKE CPACK SOURCE_DIR SCRATCH LINTIAN MAN
set -euo pipefail

cmake=$1 cpack=$2 source=$3 scratch=$4 lintian=$5 man=$6
here=$(dirname "$0")

rm -rf "$scratch"
deb=$("$here/build_deb.sh" "$cmake" "$cpack" "$source" "$scratch")

# Every tag fails, down to the informational and pedantic ones; classification
# tags are no findings, nor is lintian's remark on running as root.
if ! "$lintian" --display-info --pedantic --fail-on error,warning,info,pedantic "$deb" \
    >"$scratch/lintian.log" 2>&1 || grep -qv '^C: \|running with root privileges' "$scratch/lintian.log"; then
    echo "lintian on $(basename "$deb"):"
    cat "$scratch/lintian.log"
    exit 1
fi

doc=./usr/share/doc/consolemenu-tokenecho
expected="./usr/ ./usr/bin/ ./usr/bin/consolemenu ./usr/bin/tokenecho ./usr/share/
./usr/share/doc/ $doc/ $doc/changelog.gz $doc/copyright
./usr/share/man/ ./usr/share/man/it/ ./usr/share/man/it/man1/
./usr/share/man/it/man1/consolemenu.1.gz ./usr/share/man/it/man1/tokenecho.1.gz
./usr/share/man/man1/ ./usr/share/man/man1/consolemenu.1.gz
./usr/share/man/man1/tokenecho.1.gz"
actual=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | LC_ALL=C sort)
if [ "$actual" != "$(tr ' ' '\n' <<<"$expected")" ]; then
    echo "package contents differ from the expected ones:"
    diff <(tr ' ' '\n' <<<"$expected") <(echo "$actual") || true
    exit 1
fi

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
# The page that man picks for a locale; only MANPATH and the locale asked for
# count, not the environment of the test.
man_path() {
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C MANPATH="$root/usr/share/man" "$man" "$@"
}
for program in consolemenu tokenecho; do
    for locale in it C; do
        [ $locale = it ] && expected=it/man1 || expected=man1
        found=$(man_path -L $locale -w $program)
        if [ "$found" != "$root/usr/share/man/$expected/$program.1.gz" ]; then
            echo "man -L $locale $program finds '$found', not the page in $expected"
            exit 1
        fi
    done
done
for page in consolemenu.1 tokenecho.1; do
    gzip -dc "$root/usr/share/man/man1/$page.gz" | cmp "$source/man/$page" -
    gzip -dc "$root/usr/share/man/it/man1/$page.gz" | cmp "$source/man/it/$page" -
done
# lintian checks PIE, full RELRO and the .comment section, but not this
# (grep reads all of readelf's output: under pipefail, -q could kill it).
for program in consolemenu tokenecho; do
    if ! readelf --dyn-syms -W "$root/usr/bin/$program" | grep ' __stack_chk_fail\b' >/dev/null; then
        echo "$program has no stack protector (it does not call __stack_chk_fail)"
        exit 1
    fi
done
"$here/check_sessions.sh" "$root/usr/bin"
