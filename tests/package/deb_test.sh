#!/usr/bin/env bash
# Builds the Debian package with cpack in a scratch directory, checks its file
# list and control fields, unpacks it into a scratch root and runs the
# programs from there.
# Usage: deb_test.sh CPACK BUILD_DIR SOURCE_DIR SCRATCH [CONFIG]
set -euo pipefail

cpack=$1 build=$2 source=$3 scratch=$4 config=${5-}
here=$(dirname "$0")
# A single-configuration build tree without a build type has no config name.
config_option=()
[ -z "$config" ] || config_option=(-C "$config")

rm -rf "$scratch"
mkdir -p "$scratch"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" "${config_option[@]}" -B "$scratch/out" \
    >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    exit 1
fi
debs=("$scratch"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "expected one .deb, found: ${debs[*]}"
    exit 1
fi
deb=${debs[0]}

expected="./usr/ ./usr/bin/ ./usr/bin/consolemenu ./usr/bin/tokenecho ./usr/share/
./usr/share/man/ ./usr/share/man/man1/ ./usr/share/man/man1/consolemenu.1
./usr/share/man/man1/tokenecho.1"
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
dpkg -x "$deb" "$root"
for page in consolemenu.1 tokenecho.1; do
    cmp "$source/man/$page" "$root/usr/share/man/man1/$page"
done
"$here/check_sessions.sh" "$root/usr/bin"
