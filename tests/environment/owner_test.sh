#!/usr/bin/env bash
# A build/ that holds an entry of another user's, as `sudo cmake --build`
# leaves behind: the test command, run by its owner, stops with one line
# that names the entry and its owner and says what to do. As root, the run
# is a second user's.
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
copy=$scratch/checkout
copy_test_command "$source" "$copy"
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
