#!/usr/bin/env bash
# Under a finite hard limit on the address space, which the sanitize run
# cannot live with, the test command stops with one line before anything is
# installed or built, and makes no build/.
# Usage: address_space_test.sh SOURCE_DIR SCRATCH
set -euo pipefail

source=$1 scratch=$2
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

make_scratch_checkout "$source" "$scratch"
copy=$scratch/checkout
limit=4000000
hard=$(ulimit -H -v)
if [ "$hard" != unlimited ] && [ "$hard" -lt $limit ]; then
    limit=$hard
fi
stops_with "$scratch/stand-ins" \
    "The address space is limited to $limit KiB (ulimit -v): the sanitize run needs it unlimited" \
    bash -c 'ulimit -v "$1" && exec "$2"' limit "$limit" "$copy/tests/run-all.sh"
if [ -e "$copy/build" ]; then
    echo "the run that stopped left $copy/build behind"
    exit 1
fi
