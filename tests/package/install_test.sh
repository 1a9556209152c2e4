#!/usr/bin/env bash
# Installs the build tree with `cmake --install` into a scratch prefix and
# checks that exactly the two programs and their manual pages, English and
# Italian, are there.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR SCRATCH [CONFIG]
set -euo pipefail

cmake=$1 build=$2 source=$3 scratch=$4 config=${5-}
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"
# A single-configuration build tree without a build type has no config name.
config_option=()
[ -z "$config" ] || config_option=(--config "$config")

rm -rf "$scratch"
mkdir -p "$scratch"
private_temporaries
prefix=$scratch/prefix
quietly "$scratch/install.log" "$cmake" --install "$build" "${config_option[@]}" --prefix "$prefix"

(cd "$prefix" && find .) | same_paths "the installed tree" ".
./bin
./bin/consolemenu
./bin/tokenecho
./share
./share/man
./share/man/it
./share/man/it/man1
./share/man/it/man1/consolemenu.1
./share/man/it/man1/tokenecho.1
./share/man/man1
./share/man/man1/consolemenu.1
./share/man/man1/tokenecho.1"
same_pages "$source" "$prefix/share/man"
"$here/check_sessions.sh" "$prefix/bin"
