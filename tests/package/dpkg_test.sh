#!/usr/bin/env bash
# Builds the Debian package (without its tests), installs it on this machine
# with dpkg -i, checks its files, runs its programs from /usr/bin and the
# package's own test (debian/tests/check) on them with the suite of TREE; then
# removes it with dpkg -r and purges it with dpkg --purge, after each of which
# no file or directory of the package may be left that was not there before,
# and after the purge dpkg knows nothing of it. Needs root; skips, with its
# reason, where the package or any of its files is already on the machine, so
# that an install of the user's is never touched. One such test at a time on
# the machine: another checkout's waits for this one.
# Usage: dpkg_test.sh SOURCE_DIR SCRATCH TREE LOCK_WAIT
set -euo pipefail

source=$1 scratch=$2 tree=$3 lock_wait=$4
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"
package=consolemenu-tokenecho

if [ "$(id -u)" -ne 0 ]; then
    skip_test "dpkg -i, -r and --purge need root"
fi

rm -rf "$scratch"
copy_sources "$source" "$scratch/out/p"
deb=$(DEB_BUILD_OPTIONS=nocheck "$here/build_deb.sh" "$scratch/out/p")
mapfile -t paths < <(dpkg-deb -c "$deb" | awk '{ sub(/^\./, "", $6); sub(/\/$/, "", $6); print $6 }')

# Every checkout's package.dpkg installs and removes the same package: from
# the first look at the machine to the purge, this one holds a lock that the
# others wait for, up to LOCK_WAIT seconds. flock's lock goes with the process
# that holds it, however it ends; its file is in /run/lock, a tmpfs, which a
# reboot empties. A machine without /run/lock (which Debian makes at boot)
# fails the test: it has no place that every checkout shares. Any user may
# write in /run/lock, and root's writes would follow a link left there: the
# file is in a directory of root's own, which no other user may change.
lock_dir=/run/lock/$package
if [ ! -d /run/lock ]; then
    echo "/run/lock is missing, where package.dpkg locks out other checkouts' runs of it: make it as root with mkdir -m 1777 /run/lock"
    exit 1
fi
mkdir -m 755 -- "$lock_dir" 2>/dev/null || true
if [ -L "$lock_dir" ] || [ ! -d "$lock_dir" ] || [ "$(stat -c %u:%a -- "$lock_dir")" != 0:755 ]; then
    echo "$lock_dir is not root's directory of mode 755, which package.dpkg keeps its lock in: remove it as root with rm -r $lock_dir"
    exit 1
fi
lock=$lock_dir/package.dpkg
# The holder, as it wrote itself into the file, while that process runs.
holder() {
    local pid who
    read -r pid who <"$lock" || true
    if [ -n "$pid" ] && [ -d "/proc/$pid" ]; then
        echo "$who (process $pid)"
    else
        echo "a process that did not write itself into it"
    fi
}
exec {lock_fd}>>"$lock"
if ! flock -n "$lock_fd"; then
    echo "waiting up to $lock_wait s for $lock, held by $(holder)"
    if ! flock -w "$lock_wait" "$lock_fd"; then
        echo "$lock is still held after $lock_wait s, by $(holder): let that run end, then run package.dpkg again"
        exit 1
    fi
fi
echo "$$ the package.dpkg of $source" >"$lock"

# Whether dpkg knows the package, installed or not quite: grep reads all of
# the output, since under pipefail -q could kill dpkg-query.
known_to_dpkg() {
    dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -vx not-installed >/dev/null
}
if known_to_dpkg; then
    skip_test "$package is on this machine already: dpkg would replace it"
fi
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

# The package is purged however the test ends, once it is installed, waiting
# for dpkg's lock as every dpkg here does: a purge that still fails is named,
# and fails the test, since the machine keeps the package.
purge_at_exit() {
    local status=$?
    if known_to_dpkg && ! (dpkg_quietly "$scratch/exit-purge.log" --purge "$package"); then
        echo "$package is left on this machine: remove it as root with dpkg --purge $package"
        status=1
    fi
    exit "$status"
}
trap purge_at_exit EXIT
trap 'exit 1' HUP INT TERM
dpkg_quietly "$scratch/install.log" -i "$deb"
status=$(dpkg-query -W -f='${db:Status-Status}' "$package")
if [ "$status" != installed ]; then
    echo "after dpkg -i, $package is $status"
    exit 1
fi
dpkg_quietly "$scratch/verify.log" --verify "$package"
"$here/check_sessions.sh" /usr/bin
# The package's own test, as autopkgtest runs it, with this tree's suite: the
# test command holds the checkout's build lock, which the check would take to
# build a suite of its own.
quietly "$scratch/check.log" "$source/debian/tests/check" "$tree"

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
