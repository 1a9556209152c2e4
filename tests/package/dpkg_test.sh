#!/usr/bin/env bash
# Builds the Debian package (without its tests), installs it on this machine
# with dpkg -i, checks its files and runs its programs from /usr/bin; then
# removes it with dpkg -r and purges it with dpkg --purge, after each of which
# no file or directory of the package may be left that was not there before,
# and after the purge dpkg knows nothing of it. Needs root; skips, with its
# reason, where the package or any of its files is already on the machine, so
# that an install of the user's is never touched.
# Usage: dpkg_test.sh SOURCE_DIR SCRATCH
set -euo pipefail

source=$1 scratch=$2
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"
package=consolemenu-tokenecho

if [ "$(id -u)" -ne 0 ]; then
    skip_test "dpkg -i, -r and --purge need root"
fi
# grep reads all of the output: under pipefail, -q could kill dpkg-query.
if dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -vx not-installed >/dev/null; then
    skip_test "$package is on this machine already: dpkg would replace it"
fi

rm -rf "$scratch"
copy_sources "$source" "$scratch/out/p"
deb=$(DEB_BUILD_OPTIONS=nocheck "$here/build_deb.sh" "$scratch/out/p")
mapfile -t paths < <(dpkg-deb -c "$deb" | awk '{ sub(/^\./, "", $6); sub(/\/$/, "", $6); print $6 }')
# Writes those of the package's paths that exist on the machine, one a line.
existing() {
    local path
    for path in "${paths[@]}"; do
        [ ! -e "${path:-/}" ] || echo "${path:-/}"
    done
}
before=$(existing)
for path in "${paths[@]}"; do
    if [ -e "$path" ] && [ ! -d "$path" ]; then
        skip_test "$path is on this machine already: dpkg would replace it"
    fi
done

# Runs dpkg with ARGUMENTS as quietly does, its output in LOG; while another
# dpkg or apt holds dpkg's lock, it waits, up to five minutes.
# Usage: dpkg_quietly LOG ARGUMENT...
dpkg_quietly() {
    local log=$1 waited=0
    shift
    until dpkg "$@" >"$log" 2>&1; do
        if ! grep -q 'lock' "$log" || [ $waited -ge 300 ]; then
            echo "failed: dpkg $*" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 5
        waited=$((waited + 5))
    done
}

# The package is purged however the test ends, once it is installed.
trap 'dpkg --purge "$package" >/dev/null 2>&1 || true' EXIT
dpkg_quietly "$scratch/install.log" -i "$deb"
status=$(dpkg-query -W -f='${db:Status-Status}' "$package")
if [ "$status" != installed ]; then
    echo "after dpkg -i, $package is $status"
    exit 1
fi
dpkg_quietly "$scratch/verify.log" --verify "$package"
"$here/check_sessions.sh" /usr/bin

# Usage: nothing_left STEP
nothing_left() {
    local after
    after=$(existing)
    if [ "$after" != "$before" ]; then
        echo "dpkg $1 left paths of the package behind:"
        diff <(echo "$before") <(echo "$after") || true
        exit 1
    fi
}
dpkg_quietly "$scratch/remove.log" -r "$package"
nothing_left -r
dpkg_quietly "$scratch/purge.log" --purge "$package"
nothing_left --purge
if dpkg-query -W "$package" >/dev/null 2>&1 || compgen -G "/var/lib/dpkg/info/$package.*" >/dev/null; then
    echo "dpkg --purge left $package in dpkg's database"
    exit 1
fi
