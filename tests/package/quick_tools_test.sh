#!/usr/bin/env bash
# Configures the sources with the preset quick on a machine that lacks every
# tool of the tests that quick leaves out (valgrind, ccache, groff and the
# package's tools): the configure passes and leaves out nothing else. Then
# without mandoc too, which the page tests need: it fails, naming mandoc and
# its package.
# Usage: quick_tools_test.sh CMAKE SOURCE_DIR SCRATCH CXX_COMPILER NINJA
set -euo pipefail

cmake=$1 source=$2 scratch=$3 cxx=$4 ninja=$5
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
private_temporaries
# Found only by the memcheck, build and package tests.
left_out=(valgrind ccache groff dpkg-buildpackage dh lintian man git)

# Configures in TREE with the programs of left_out and the NAMEs hidden.
# Usage: configure_without TREE NAME...
configure_without() {
    local tree=$1 ignore_path
    shift
    ignore_path=$(programs_but "$tree.bin" "${left_out[@]}" "$@")
    env "PATH=$tree.bin:$PATH" "$cmake" -S "$source" --preset quick -B "$tree" \
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_MAKE_PROGRAM="$ninja" -DCMAKE_IGNORE_PATH="$ignore_path"
}

quietly "$scratch/quick.log" configure_without "$scratch/quick"
if grep -q 'not found\|^-- Tests left out' "$scratch/quick.log"; then
    echo "the preset quick looked for a tool of the tests that it leaves out:"
    cat "$scratch/quick.log"
    exit 1
fi

if configure_without "$scratch/no-mandoc" mandoc >"$scratch/no-mandoc.log" 2>&1 \
    || [ "$(grep -c 'mandoc not found (Debian package mandoc)' "$scratch/no-mandoc.log")" -ne 1 ]; then
    echo "the preset quick without mandoc did not fail with one error that names it:"
    cat "$scratch/no-mandoc.log"
    exit 1
fi
