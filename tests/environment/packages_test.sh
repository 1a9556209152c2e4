#!/usr/bin/env bash
# The test command's check of the Debian packages, on a private copy of this
# machine's dpkg database (DPKG_ADMINDIR) and its own lock, with a stand-in
# for apt-get: a package whose trigger is pending or awaited is installed,
# one that dpkg is configuring is asked of again once dpkg's lock is free,
# and one that an interrupted dpkg left half-configured stops the run with
# one line; apt-get is run again while apt's list lock is held, saying so.
# Usage: packages_test.sh SOURCE_DIR SCRATCH
set -euo pipefail

source=$1 scratch=$2
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
private_temporaries
copy=$scratch/checkout
copy_test_command "$source" "$copy"
admin=$scratch/admin
mkdir -p "$admin"
# apt-get's stand-in writes its arguments to called; while the file
# apt-locked holds a number above 0, it counts it down and fails as apt-get
# does when another apt holds its list lock. sudo's runs its command.
stand_ins=$scratch/stand-ins
mkdir -p "$stand_ins"
cat >"$stand_ins/apt-get" <<'STAND_IN'
#!/usr/bin/env bash
here=$(dirname "$0")
echo "apt-get $*" >>"$here/called"
left=$(cat "$here/apt-locked")
if [ "$left" -gt 0 ]; then
    echo $((left - 1)) >"$here/apt-locked"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)"
    echo "E: Unable to lock directory /var/lib/apt/lists/"
    exit 100
fi
STAND_IN
printf '#!/bin/sh\nexec "$@"\n' >"$stand_ins/sudo"
chmod +x "$stand_ins/apt-get" "$stand_ins/sudo"

# Gives PACKAGE the state STATE (or removes it, for the state missing) in
# the private database, with the line FIELD if given; fresh starts it anew
# from this machine's.
# Usage: fresh; set_state PACKAGE STATE [FIELD]
fresh() {
    cp /var/lib/dpkg/status "$admin/status"
}
set_state() {
    awk -v RS= -v ORS='\n\n' -v package="$1" -v state="$2" -v field="${3-}" '
        $0 ~ "^Package: " package "\n" {
            if (state == "missing")
                next
            sub(/\nStatus: [^\n]*/, "\nStatus: install ok " state (field == "" ? "" : "\n" field))
        }
        { print }' "$admin/status" >"$admin/status.new"
    mv "$admin/status.new" "$admin/status"
}

# Checks the packages of the list as the test command does, with apt's list
# lock held for APT_LOCKED runs of apt-get and the test command's wait
# limited to WAIT seconds; its output in $scratch/out, its status in status.
# Usage: check_packages APT_LOCKED WAIT
check_packages() {
    echo "$1" >"$stand_ins/apt-locked"
    : >"$stand_ins/called"
    status=0
    (cd "$copy" && PATH="$stand_ins:$PATH" DPKG_ADMINDIR=$admin \
        bash -c '. tests/install-packages.sh && package_lock_wait=$1 && install_missing_packages man-db git' wait "$2") \
        >"$scratch/out" 2>&1 || status=$?
}

# Ends the test unless the last check exited with STATUS, printed OUTPUT
# (the command of a flock that holds a lock written "flock") and ran apt-get
# as CALLED says.
# Usage: expect WHAT STATUS OUTPUT CALLED
expect() {
    local output
    output=$(sed 's/^\(Waiting for .*, held by process [0-9]*\) (flock [^)]*)/\1 (flock)/' "$scratch/out")
    if [ "$status" -ne "$2" ] || [ "$output" != "$3" ] || [ "$(cat "$stand_ins/called")" != "$4" ]; then
        echo "with $1, the check exited with status $status and printed:"
        cat "$scratch/out"
        echo "and ran:"
        cat "$stand_ins/called"
        echo "instead of status $2, printing:"
        echo "$3"
        echo "and running:"
        echo "$4"
        exit 1
    fi
}

fresh
check_packages 0 300
if [ "$status" -ne 0 ] || [ -s "$stand_ins/called" ]; then
    skip_test "This machine lacks man-db, git or a build dependency of the package: the check would install it."
fi
# A package that installs manual pages awaits man-db's trigger, pending.
for awaiting in git ninja-build; do
    fresh
    set_state man-db triggers-pending "Triggers-Pending: /usr/share/man"
    set_state "$awaiting" triggers-awaited "Triggers-Awaited: man-db"
    check_packages 0 300
    expect "man-db's trigger pending, awaited by $awaiting" 0 "" ""
done

fresh
set_state man-db half-configured
check_packages 0 300
expect "man-db half-configured and no dpkg at work" 1 \
    "man-db is half-configured, and no dpkg is at work on it: as root, run dpkg --configure -a, then run again" ""

# A dpkg at work: it holds its lock while it configures man-db, for two
# seconds, then leaves it installed.
fresh
mv "$admin/status" "$admin/configured"
fresh
set_state man-db unpacked
flock "$admin/lock" bash -c 'sleep 2 && mv "$0" "$1"' "$admin/configured" "$admin/status" &
holder=$!
while flock -n "$admin/lock" true; do
    sleep 0.1
done
check_packages 0 300
wait "$holder"
expect "man-db unpacked by a dpkg at work" 0 \
    "Waiting for $admin/lock, held by process $holder (flock): man-db is unpacked" ""

fresh
set_state man-db missing
check_packages 2 300
expect "man-db missing and apt's list lock held for two runs" 0 "Installing the Debian packages that the tests need: man-db
E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)
E: Unable to lock directory /var/lib/apt/lists/
Waiting for /var/lib/apt/lists/lock, held by process 4242 (apt-get), to run apt-get update" \
    "$(printf 'apt-get -o DPkg::Lock::Timeout=300 %s\n' update update update "install -y --no-install-recommends man-db")"
check_packages 100 2
expect "apt's list lock held throughout" 100 "Installing the Debian packages that the tests need: man-db
E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)
E: Unable to lock directory /var/lib/apt/lists/
Waiting for /var/lib/apt/lists/lock, held by process 4242 (apt-get), to run apt-get update
Could not install man-db: apt-get could not take /var/lib/apt/lists/lock, held by process 4242 (apt-get) within 2 s: wait for it to end, then run again" \
    "$(printf 'apt-get -o DPkg::Lock::Timeout=2 %s\n' update update update)"
