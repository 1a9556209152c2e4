#!/usr/bin/env bash
# Installs the build tree with `cmake --install` into a scratch prefix and
# checks that exactly the two programs and their manual pages, English and
# Italian, are there.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR SCRATCH [CONFIG]
set -euo pipefail

cmake=$1 build=$2 source=$3 scratch=$4 config=${5-}
here=$(dirname "$0")
# A single-configuration build tree without a build type has no config name.
config_option=()
[ -z "$config" ] || config_option=(--config "$config")

rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
if ! "$cmake" --install "$build" "${config_option[@]}" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    exit 1
fi

expected=". ./bin ./bin/consolemenu ./bin/tokenecho ./share ./share/man ./share/man/it
./share/man/it/man1 ./share/man/it/man1/consolemenu.1 ./share/man/it/man1/tokenecho.1
./share/man/man1 ./share/man/man1/consolemenu.1 ./share/man/man1/tokenecho.1"
actual=$(cd "$prefix" && find . | LC_ALL=C sort)
if [ "$actual" != "$(tr ' ' '\n' <<<"$expected")" ]; then
    echo "installed tree differs from the expected one:"
    diff <(tr ' ' '\n' <<<"$expected") <(echo "$actual") || true
    exit 1
fi
for page in consolemenu.1 tokenecho.1; do
    cmp "$source/man/$page" "$prefix/share/man/man1/$page"
    cmp "$source/man/it/$page" "$prefix/share/man/it/man1/$page"
done
"$here/check_sessions.sh" "$prefix/bin"
