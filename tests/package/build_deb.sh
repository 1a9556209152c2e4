#!/usr/bin/env bash
# Builds the Debian package as the README does, from a release tree of the
# sources (the preset package) under SCRATCH, quietly: the output of a step is
# shown only if it fails. Writes the path of the one .deb on standard output.
# Usage: build_deb.sh CMAKE CPACK SOURCE_DIR SCRATCH
set -euo pipefail

cmake=$1 cpack=$2 source=$3 scratch=$4
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

mkdir -p "$scratch"
quietly "$scratch/configure.log" "$cmake" -S "$source" --preset package -B "$scratch/tree"
quietly "$scratch/build.log" "$cmake" --build "$scratch/tree"
quietly "$scratch/cpack.log" "$cpack" -G DEB --config "$scratch/tree/CPackConfig.cmake" -B "$scratch/out"
debs=("$scratch"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "expected one .deb, found: ${debs[*]}" >&2
    exit 1
fi
echo "${debs[0]}"
