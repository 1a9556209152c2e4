#!/usr/bin/env bash
# Builds the Debian package as the README does, in a scratch directory; lints
# it with lintian, checks its file list and control fields, unpacks it into a
# scratch root, checks the programs' stack protector and runs them from there.
# Usage: deb_test.sh CMAKE CPACK SOURCE_DIR SCRATCH LINTIAN
set -euo pipefail

cmake=$1 cpack=$2 source=$3 scratch=$4 lintian=$5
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
./usr/share/man/ ./usr/share/man/man1/ ./usr/share/man/man1/consolemenu.1.gz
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
for page in consolemenu.1 tokenecho.1; do
    gzip -dc "$root/usr/share/man/man1/$page.gz" | cmp "$source/man/$page" -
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
