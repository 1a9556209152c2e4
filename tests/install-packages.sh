# Sourced by the test scripts (tests/run-all.sh, tests/run-compilers.sh,
# tests/skipped-tests.sh and tests/check-implementation.sh), not run on its
# own: clears the environment of the tests, checks the places and limits that
# a script uses, and installs the Debian packages that it needs.
if [ -z "${BASH_VERSION-}" ] || [ "${BASH_SOURCE[0]}" = "$0" ]; then
    echo "install-packages.sh is sourced by the test scripts, not run: run tests/run-all.sh" >&2
    # return, if sourced by hand into an interactive sh, which exit would end.
    return 1 2>/dev/null || exit 1
fi

# Stops the script with one line if build/, where the build trees go, is in
# the way: CMake and mkdir would only fail deep inside.
require_build_directory() {
    if { [ -e build ] || [ -L build ]; } && [ ! -d build ]; then
        echo "$PWD/build is not a directory: the build trees go there; move it away and run again" >&2
        exit 1
    fi
}

# Clears, for the script and all that it starts, the variables that would
# change which tests the trees register, how they run or what they report:
# GoogleTest's own (a filter, colours, repeats, shuffling, shards, a report
# file, and those its runners set), the runner's (every E2E_ one: the
# programs under test, the command that they run under, the check of another
# implementation and its time limit), the options of the sanitizers and of
# valgrind, which the presets leave at their defaults; a library preloaded
# into every program under test; the file that every bash (BASH_ENV) or sh
# (ENV) started would read first; and POSIXLY_CORRECT, under which chown and
# chmod take no option after an operand (debhelper's "chmod ... --"), and
# this bash turns POSIX mode off again.
clear_test_environment() {
    unset "${!GTEST_@}" "${!E2E_@}" TESTBRIDGE_TEST_ONLY TESTBRIDGE_TEST_RUNNER_FAIL_FAST \
        XML_OUTPUT_FILE TEST_PREMATURE_EXIT_FILE ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS VALGRIND_OPTS \
        LD_PRELOAD BASH_ENV ENV POSIXLY_CORRECT
}

# Stops the script with one line if the checkout's path holds what CMake
# cannot take, named as the top of CMakeLists.txt names it at every
# configure: a character of the list below, a variable reference, or a square
# bracket that pairs with none.
require_plain_checkout_path() {
    local characters=$':;\\#"\n|<>' i brackets name=
    local names=(colon semicolon backslash "number sign" "double quote" newline
        "vertical bar" "less-than sign" "greater-than sign")
    local before=${PWD%%["$characters"]*}
    brackets=${PWD//[^\[\]]/}
    while [ "${brackets/'[]'/}" != "$brackets" ]; do
        brackets=${brackets//'[]'/}
    done
    if [ "$before" != "$PWD" ]; then
        for ((i = 0; i < ${#characters}; i++)); do
            [ "${characters:i:1}" != "${PWD:${#before}:1}" ] || name="a ${names[i]}"
        done
    elif [[ "$PWD" =~ \$(ENV|CACHE)?\{|\$\([A-Za-z0-9_]*\) ]]; then
        name='a variable reference (${, $ENV{, $CACHE{ or $(NAME))'
    elif [ -n "$brackets" ]; then
        name="an unbalanced square bracket"
    else
        return 0
    fi
    echo "The checkout's path holds $name, which CMake cannot take." >&2
    exit 1
}

# Stops the script with one line if build/ holds an entry that another user
# owns, as `sudo cmake --build` leaves behind: CMake could not write there, and
# would fail deep inside a build.
require_own_build_directory() {
    local entry
    [ -d build ] || return 0
    # find says "Permission denied" of a directory that it cannot read, whose
    # owner it has printed first.
    entry=$(find build ! -user "$(id -u)" -print -quit 2>/dev/null || true)
    if [ -n "$entry" ]; then
        echo "$PWD/$entry belongs to $(stat -c %U -- "$entry"), not to $(id -un): give build/ back with sudo chown -R \"\$USER\": $(printf %q "$PWD/build")" >&2
        exit 1
    fi
}

# Holds build/ for the rest of the script and every process that it starts,
# so that a second run in the same checkout stops at once, with one line
# naming the process that holds it, instead of rewriting the trees that the
# first one builds and tests. The lock is on the directory itself: no file to
# leave behind, and it works where build/ cannot be written. It ends with the
# last process that holds it.
lock_build_directory() {
    if ! mkdir -p build 2>/dev/null; then
        echo "$PWD/build cannot be made, and the build trees go there: clone the checkout where you can write, or make build a link to a directory that you can write" >&2
        exit 1
    fi
    exec {build_lock}<build
    flock -n "$build_lock" && return 0
    # Every process that has build/ open, but this one; the first of the
    # other run's, whose parent has it not.
    local pids pid parent holder="a process of another run"
    pids=$({ find -L /proc/[0-9]*/fd -maxdepth 1 -samefile build 2>/dev/null | cut -d / -f 3 | sort -u \
        | grep -vx "$$"; } {build_lock}<&- || true)
    for pid in $pids; do
        parent=$(sed -n 's/^PPid:\t//p' "/proc/$pid/status" 2>/dev/null) || continue
        if ! grep -qx "$parent" <<<"$pids"; then
            holder="process $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline" | sed 's/ $//'))"
            break
        fi
    done
    echo "$PWD/build is held by $holder, another test run in this checkout: wait for it to end, or stop it" >&2
    exit 1
}

# The sanitize run's AddressSanitizer reserves terabytes of address space. The
# soft limit is raised to the hard one; a finite hard limit, which only root
# can raise, stops the script with one line before anything is built.
require_unlimited_address_space() {
    ulimit -S -v "$(ulimit -H -v)"
    if [ "$(ulimit -v)" != unlimited ]; then
        echo "The address space is limited to $(ulimit -v) KiB (ulimit -v): the sanitize run needs it unlimited" >&2
        exit 1
    fi
}

# Stops the script with one line, before anything is installed or built, if
# the temporary directory (TMPDIR, or /tmp where it is unset or empty, as for
# mktemp and the tests' scratch directories) cannot hold a new directory. A
# directory that looks writable may still refuse one (/proc, even to root), so
# one is made and removed.
require_temporary_directory() {
    local probe quote
    # CMake's compiler checks misread the compiler's report of its link
    # directories, as the top of CMakeLists.txt says at every configure.
    quote=${TMPDIR:-}
    quote=${quote//[^\'\"]/}
    if [ -n "$quote" ]; then
        echo "TMPDIR holds a ${quote:0:1}, which CMake's compiler checks cannot take: set TMPDIR to a directory without quotes, or unset it." >&2
        exit 1
    fi
    if ! probe=$(mktemp -d 2>/dev/null); then
        if [ -n "${TMPDIR:-}" ]; then
            echo "TMPDIR=\"$TMPDIR\" is not a writable directory: set TMPDIR to one, or unset it to use /tmp" >&2
        else
            echo "/tmp is not a writable directory (TMPDIR is unset): set TMPDIR to one that is" >&2
        fi
        exit 1
    fi
    rmdir -- "$probe"
}

# Writes who holds the lock on FILE, as the kernel lists it (/proc/locks,
# which every user may read, whichever kind of lock dpkg or apt takes):
# "process PID (COMMAND)", or nothing where none is held.
# Usage: lock_holder FILE
lock_holder() {
    local id pid command device inode
    id=$(stat -L -c '%d %i' -- "$1" 2>/dev/null) || return 0
    read -r device inode <<<"$id"
    # The kernel's major and minor numbers of the file's device, in hex.
    id=$(printf '%02x:%02x:%s' "$(((device >> 8 & 0xfff) | (device >> 32 & ~0xfff)))" \
        "$(((device & 0xff) | (device >> 12 & ~0xff)))" "$inode")
    pid=$(awk -v id="$id" '$0 !~ / -> / && $6 == id { print $5; exit }' /proc/locks)
    [ -n "$pid" ] || return 0
    command=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | sed 's/ $//') || true
    echo "process $pid${command:+ ($command)}"
}

# How long the test command waits for another package manager (dpkg running
# a trigger, unattended-upgrades, a user's apt) to let go of its locks.
package_lock_wait=300

# One second more of a wait for a lock, LINE said at its start: said and
# waited are the caller's.
# Usage: wait_a_second LINE
wait_a_second() {
    [ -n "$said" ] || echo "$1"
    said=yes
    sleep 1
    waited=$((waited + 1))
}

# Waits until no process holds dpkg's locks in ADMINDIR, saying once what it
# waits for; stops with one line naming the holder if one still holds them
# after package_lock_wait seconds.
# Usage: wait_for_dpkg ADMINDIR WHY
wait_for_dpkg() {
    local lock holder waited=0 said=
    for lock in "$1/lock-frontend" "$1/lock"; do
        while holder=$(lock_holder "$lock") && [ -n "$holder" ]; do
            if [ $waited -ge $package_lock_wait ]; then
                echo "$lock is still held by $holder after $waited s: wait for it to end, then run again" >&2
                exit 1
            fi
            wait_a_second "Waiting for $lock, held by $holder: $2"
        done
    done
}

# Installs those of the Debian packages named in the arguments that the machine
# lacks, and only those, and the build dependencies of the Debian package
# that it lacks (debian/control's Build-Depends, with build-essential), as
# root or through sudo. Where neither can serve, it prints the one line to
# run as root and exits 1, before anything is built. Where apt fails, it says
# which packages it could not install and exits with apt's status.
# A package whose triggers are pending or awaited is installed. One that dpkg
# is configuring or unpacking (half-configured, unpacked, half-installed)
# while another process holds dpkg's lock is asked of again once the lock is
# free; with no lock held, an interrupted dpkg left it so, and the script
# stops with one line. DPKG_ADMINDIR, as for dpkg, names dpkg's database.
install_missing_packages() {
    local package missing=() state admindir=${DPKG_ADMINDIR:-/var/lib/dpkg} database unsettled
    while :; do
        missing=()
        unsettled=
        for package in "$@"; do
            state=$(dpkg-query --admindir="$admindir" -W -f='${db:Status-Status}' "$package" 2>/dev/null) || state=
            case $state in
            installed | triggers-pending | triggers-awaited) ;;
            half-configured | unpacked | half-installed) unsettled="$package is $state" ;;
            *) missing+=("$package") ;;
            esac
        done
        [ -n "$unsettled" ] || break
        if [ -z "$(lock_holder "$admindir/lock")$(lock_holder "$admindir/lock-frontend")" ]; then
            echo "$unsettled, and no dpkg is at work on it: as root, run dpkg --configure -a, then run again" >&2
            exit 1
        fi
        wait_for_dpkg "$admindir" "$unsettled"
    done
    # dpkg-checkbuilddeps names the build dependencies that are missing; without
    # it (dpkg-dev, which build-essential brings) they are all to install. It
    # counts only "installed": it reads a copy of dpkg's status where a
    # package whose triggers are pending or awaited is so. Its report is read
    # in the C locale.
    local unmet=
    if ! command -v dpkg-checkbuilddeps >/dev/null; then
        unmet="those of debian/control"
    else
        database=$(mktemp -d)
        LC_ALL=C sed -E 's/^(Status: [a-z]+ [a-z-]+ )triggers-(pending|awaited)$/\1installed/' "$admindir/status" \
            >"$database/status"
        if ! unmet=$(LC_ALL=C dpkg-checkbuilddeps --admindir="$database" 2>&1); then
            unmet=${unmet#*Unmet build dependencies: }
        else
            unmet=
        fi
        rm -rf -- "$database"
    fi
    if [ ${#missing[@]} -eq 0 ] && [ -z "$unmet" ]; then
        return 0
    fi
    # Only the missing names: apt-get upgrades none of the packages already
    # installed, unless a missing one needs a later version of it. apt-get
    # build-dep reads the build dependencies from debian/control in ./, the
    # checkout.
    local steps=() install=(apt-get install -y --no-install-recommends "${missing[@]}")
    local build_dep=(apt-get build-dep -y --no-install-recommends ./)
    [ -z "$unmet" ] || steps+=("${build_dep[*]}")
    [ ${#missing[@]} -eq 0 ] || steps+=("${install[*]}")
    local what=${missing[*]}
    [ -z "$unmet" ] || what="${what:+$what, and }the package build's dependencies: $unmet"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        # sudo serves if it runs without a password, or at a terminal, where it
        # may ask for one; with no terminal (as in CI) it could only fail. A
        # user without sudo rights is refused either way, before any install.
        if ! command -v sudo >/dev/null || ! {
            sudo -n true 2>/dev/null || {
                [ -t 0 ] && sudo -v -p "Password of %u for sudo, to install $what: "
            }
        }; then
            echo "The tests need Debian packages that this machine lacks; as root, in $PWD, run:" >&2
            echo "    apt-get update$(printf ' && %s' "${steps[@]}")" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing the Debian packages that the tests need: $what"
    local status=0
    apt_get "$what" update || status=$?
    if [ $status -eq 0 ] && [ -n "$unmet" ]; then
        apt_get "$what" "${build_dep[@]:1}" || status=$?
    fi
    if [ $status -eq 0 ] && [ ${#missing[@]} -ne 0 ]; then
        apt_get "$what" "${install[@]:1}" || status=$?
    fi
    if [ $status -ne 0 ]; then
        echo "Could not install $what (apt-get exit status $status): check apt's sources (/etc/apt/sources.list, /etc/apt/sources.list.d/) and the network, then run again" >&2
        exit $status
    fi
}

# Runs apt-get with ARGUMENTS, as root (through the caller's as_root: sudo,
# or nothing), for WHAT.
# It waits for dpkg's locks itself (DPkg::Lock::Timeout), and apt's list
# and archive locks make it exit 100 at once, naming the lock: it is run
# again, once a second, saying once what it waits for, for as long as
# package_lock_wait; a lock still held after that stops the script with one
# line naming it. Returns apt-get's status otherwise.
# Usage: apt_get WHAT ARGUMENT...
apt_get() {
    local what=$1 log status waited=0 said= lock
    # apt-get's status through tee, whatever the caller's options.
    local -
    set -o pipefail
    shift
    log=$(mktemp)
    # apt-get's lines in English, which the lock's is read from.
    local run=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get
        -o DPkg::Lock::Timeout=$package_lock_wait "$@")
    while :; do
        status=0
        # Its output as it comes, but that of the runs while it waits only
        # once they have passed the lock.
        if [ -z "$said" ]; then
            "${run[@]}" 2>&1 | tee "$log" || status=${PIPESTATUS[0]}
        else
            "${run[@]}" >"$log" 2>&1 || status=$?
        fi
        lock=$(sed -n 's/^E: Could not get lock \(.*\)\. It is held by \(.*\)$/\1, held by \2/p; s/^E: Could not get lock \([^ ]*\) - open.*/\1/p' "$log" | head -n 1)
        if [ $status -ne 100 ] || [ -z "$lock" ]; then
            [ -z "$said" ] || cat "$log"
            rm -f -- "$log"
            return $status
        fi
        if [ $waited -ge $package_lock_wait ]; then
            rm -f -- "$log"
            echo "Could not install $what: apt-get could not take ${lock} within $waited s: wait for it to end, then run again" >&2
            exit 100
        fi
        wait_a_second "Waiting for ${lock}, to run apt-get $*"
    done
}
