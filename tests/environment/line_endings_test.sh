#!/usr/bin/env bash
# A checkout made with core.autocrlf=true holds every file byte for byte as
# the repository has it.
# Usage: line_endings_test.sh SOURCE_DIR SCRATCH
set -euo pipefail

source=$1 scratch=$2
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

if ! command -v git >/dev/null; then
    skip_test "git is not installed."
fi
# Whoever owns the checkout: this reads it and writes nothing in it.
git=(git -c safe.directory='*' -C "$source")
if [ ! -e "$source/.git" ] || ! "${git[@]}" rev-parse --git-dir >/dev/null 2>&1; then
    skip_test "$source is not a git checkout (an export, say)."
fi
rm -rf "$scratch"
mkdir -p "$scratch"
"${git[@]}" -c core.autocrlf=true checkout-index -a --prefix="$scratch/"
# Each file's blob beside the blob of the file as checked out.
"${git[@]}" ls-files -s | cut -d ' ' -f 2 >"$scratch.blobs"
"${git[@]}" ls-files | while IFS= read -r file; do printf '%s\n' "$scratch/$file"; done \
    | "${git[@]}" hash-object --no-filters --stdin-paths >"$scratch.checked-out"
paste "$scratch.blobs" "$scratch.checked-out" <("${git[@]}" ls-files) \
    | awk -F '\t' '$1 != $2 { print $3 }' >"$scratch.differ"
if [ -s "$scratch.differ" ]; then
    echo "$(wc -l <"$scratch.differ") files checked out with core.autocrlf=true differ from the repository's:"
    cat "$scratch.differ"
    exit 1
fi
