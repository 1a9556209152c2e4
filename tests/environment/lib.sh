# Sourced by the tests of the test command's environment: a scratch copy of
# the scripts that run before anything is built, with stand-ins for the
# programs that install and build, and what a run of them must show.
# shellcheck shell=bash

# Copies into COPY the scripts of the test command of the checkout SOURCE,
# with the lists of packages that they read: a checkout to run them in.
# Usage: copy_test_command SOURCE COPY
copy_test_command() {
    mkdir -p "$2/tests" "$2/debian"
    cp -- "$1"/tests/{run-all.sh,run-compilers.sh,install-packages.sh,debian-packages.txt} "$2/tests"
    cp -- "$1/debian/control" "$2/debian"
}

# Makes SCRATCH anew, with a copy of the test command of the checkout SOURCE
# in SCRATCH/checkout and the stand-ins in SCRATCH/stand-ins.
# Usage: make_scratch_checkout SOURCE SCRATCH
make_scratch_checkout() {
    rm -rf "$2"
    copy_test_command "$1" "$2/checkout"
    make_stand_ins "$2/stand-ins"
}

# Makes DIR hold the stand-ins that a run of the test command finds first in
# PATH: dpkg-query says that every package is installed, and
# dpkg-checkbuilddeps that no build dependency is missing; apt-get, sudo, cmake
# and ctest write to DIR/called their name and arguments, their address-space
# limit and their environment, then fail. DIR/called is writable by everyone,
# as a run may be another user's.
# Usage: make_stand_ins DIR
make_stand_ins() {
    local name
    mkdir -p "$1"
    printf '#!/bin/sh\necho installed\n' >"$1/dpkg-query"
    printf '#!/bin/sh\nexit 0\n' >"$1/dpkg-checkbuilddeps"
    for name in apt-get sudo cmake ctest; do
        cat >"$1/$name" <<'STAND_IN'
#!/usr/bin/env bash
{
    echo "${0##*/} $*"
    echo "ulimit -v: $(ulimit -v)"
    env
} >>"$(dirname "$0")/called"
exit 1
STAND_IN
    done
    chmod a+rx "$1" "$1"/*
    touch "$1/called"
    chmod a+rw "$1/called"
}

# Runs COMMAND (a script of the test command, or a command that starts one)
# with the stand-ins of DIR first in PATH; ends the test unless it exits with
# status 1 and the one line LINE on standard error, and has printed nothing
# else nor started any stand-in.
# Usage: stops_with DIR LINE COMMAND...
stops_with() {
    local stand_ins=$1 line=$2 status=0 out=$1.out err=$1.err
    shift 2
    PATH="$stand_ins:$PATH" "$@" >"$out" 2>"$err" || status=$?
    if [ $status -ne 1 ] || [ -s "$out" ] || [ "$(cat "$err")" != "$line" ] || [ -s "$stand_ins/called" ]; then
        echo "$* exited with status $status, and printed:"
        cat "$out" "$err"
        echo "instead of status 1 and the one line:"
        echo "$line"
        if [ -s "$stand_ins/called" ]; then
            echo "It ran:"
            grep -v '^[A-Za-z_][A-Za-z0-9_]*=\|^ulimit -v: ' "$stand_ins/called"
        fi
        exit 1
    fi
}

# Ends the test as skipped, for REASON, in GoogleTest's words, which ctest
# and the list of skipped tests read.
# Usage: skip_test REASON
skip_test() {
    printf '%s: Skipped\n%s\n[  SKIPPED ] %s\n' "${0##*/}" "$1" "${0##*/}"
    exit 0
}
