#!/usr/bin/env bash
# A build/ that holds an entry of another user's, as `sudo cmake --build`
# leaves behind: the test command, run by its owner, stops with one line
# that names the entry and its owner and says what to do; so it does in a
# checkout that the user cannot write. As root, the run is a second user's.
# Usage: owner_test.sh SOURCE_DIR SCRATCH
set -euo pipefail

source=$1 scratch=$2
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

if [ "$(id -u)" -ne 0 ]; then
    skip_test "Only root can give an entry of build/ to another user than the one who runs the test command."
fi
user=nobody
if ! uid=$(id -u "$user" 2>/dev/null) || ! command -v setpriv >/dev/null; then
    skip_test "No user $user to run the test command as, or no setpriv to switch to one."
fi
as_user=(setpriv --reuid="$uid" --regid="$(id -g "$user")" --clear-groups)

rm -rf "$scratch"
# The user's temporary directory, outside the build tree.
temporaries=$(mktemp -d)
# The scratch copy is given back at the end: build/ is the test command's,
# which would refuse the entries of another user in it.
trap 'chown -R -- "$(id -u):$(id -g)" "$scratch"; rm -rf -- "$temporaries"' EXIT
copy_test_command "$source" "$scratch/checkout"
# The test command's lines name the checkout's physical path (build/ may be
# a link to a directory elsewhere).
copy=$(readlink -f -- "$scratch/checkout")
make_stand_ins "$scratch/stand-ins"
mkdir -p "$copy/build/dev"
chown -R -- "$uid:$(id -g "$user")" "$copy" "$temporaries"
touch "$copy/build/dev/CMakeCache.txt"
if ! "${as_user[@]}" test -x "$copy/tests/run-all.sh"; then
    skip_test "$user cannot reach $copy: a directory above it is closed to other users."
fi
# bash exports TMPDIR to what the function starts.
TMPDIR=$temporaries stops_with "$scratch/stand-ins" \
    "$copy/build/dev/CMakeCache.txt belongs to root, not to $user: give build/ back with sudo chown -R \"\$USER\": $(printf %q "$copy/build")" \
    "${as_user[@]}" "$copy/tests/run-all.sh"

# A checkout that the user cannot write, with no build/ yet: one line too.
read_only=$(readlink -f -- "$scratch")/read-only
copy_test_command "$source" "$read_only"
chmod -R a+rX,go-w -- "$read_only"
TMPDIR=$temporaries stops_with "$scratch/stand-ins" \
    "$read_only/build cannot be made, and the build trees go there: clone the checkout where you can write, or make build a link to a directory that you can write" \
    "${as_user[@]}" "$read_only/tests/run-all.sh"
