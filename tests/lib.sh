# Sourced by the shell tests (tests/package/, tests/environment/): the steps
# that several of them take, and their skip.
# shellcheck shell=bash

# Runs COMMAND with its output in LOG; if it fails, shows the command and LOG on
# standard error (standard output may be the caller's result) and ends the test.
# Usage: quietly LOG COMMAND...
quietly() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        echo "failed: $*" >&2
        cat "$log" >&2
        exit 1
    fi
}

# Gives the tools that the test runs a temporary directory of their own, made
# in the caller's (which the configure has checked CMake can take) and removed
# when the test ends, passed or failed: never one under the build tree, whose
# path CMake's compiler checks may not take in TMPDIR (a '). The test's one
# EXIT trap.
private_temporaries() {
    TMPDIR=$(mktemp -d)
    export TMPDIR
    # shellcheck disable=SC2064 # the path is expanded now
    trap "rm -rf -- $(printf %q "$TMPDIR")" EXIT
}

# Copies the sources of SOURCE, without their build trees, Python's caches
# and git's repository, into the new directory COPY, its parent made if need be; tar's
# option m (TAR_OPTION) gives the copy's files the time of the copy instead
# of the sources' own. What a package build left in SOURCE is copied too:
# dpkg-buildpackage cleans it before it builds.
# Usage: copy_sources SOURCE COPY [TAR_OPTION]
copy_sources() {
    mkdir -p "$2"
    tar -C "$1" --exclude=./build --exclude=./.git --exclude=__pycache__ -cf - . | tar -C "$2" "-x${3-}f" -
}

# Ends the test as skipped, for REASON, printed as one line: exit status 77
# is the tests' SKIP_RETURN_CODE, which ctest reports as a skip.
# Usage: skip_test REASON
skip_test() {
    echo "$1"
    exit 77
}

# Makes DIR hold links to the programs of the directories of PATH and of the
# system's that hold one of the NAMEs, all but the NAMEs, and prints those
# directories as a CMake list. With DIR first in PATH and that list in
# CMAKE_IGNORE_PATH, CMake finds every program but the NAMEs.
# Usage: ignore_path=$(programs_but DIR NAME...)
programs_but() {
    local farm=$1 dir name dirs ignored=() names=()
    shift
    IFS=: read -r -a dirs <<<"$PATH"
    for dir in "${dirs[@]}" /bin /usr/bin /usr/local/bin /sbin /usr/sbin; do
        for name in "$@"; do
            if [ -x "$dir/$name" ]; then
                ignored+=("$dir")
                break
            fi
        done
    done
    for name in "$@"; do
        names+=(! -name "$name")
    done
    mkdir -p "$farm"
    for dir in "${ignored[@]}"; do
        find "$dir" -maxdepth 1 ! -type d "${names[@]}" -exec ln -sf -t "$farm" -- {} +
    done
    (IFS=';' && echo "${ignored[*]}")
}

# Makes DIR the whole PATH of a machine that has the compiler CXX with its
# assembler and linker, CMAKE and NINJA, and no other program. Where CXX is a
# link to ccache (as in /usr/lib/ccache), ccache looks its name up in PATH,
# passing over itself: DIR then holds the compiler that it would find.
# Usage: build_tools_only DIR CXX CMAKE NINJA
build_tools_only() {
    local compiler=$2 name=${2##*/} ccache dir dirs
    ccache=$(readlink -f -- "$compiler")
    if [ "${ccache##*/}" = ccache ]; then
        IFS=: read -r -a dirs <<<"$PATH"
        compiler=
        for dir in "${dirs[@]}"; do
            if [ -f "$dir/$name" ] && [ -x "$dir/$name" ] && [ "$(readlink -f -- "$dir/$name")" != "$ccache" ]; then
                compiler=$dir/$name
                break
            fi
        done
        if [ -z "$compiler" ]; then
            echo "$2 is ccache, and PATH holds no other $name for it to run"
            exit 1
        fi
    fi
    mkdir -p "$1"
    ln -s -t "$1" -- "$compiler" "$(command -v as)" "$(command -v ld)" "$3" "$4"
}

# Ends the test unless the paths read on standard input are those of
# EXPECTED, one a line in both, in any order; WHAT names the tree they list.
# Usage: same_paths WHAT EXPECTED
same_paths() {
    local actual expected
    actual=$(LC_ALL=C sort)
    expected=$(LC_ALL=C sort <<<"$2")
    if [ "$actual" != "$expected" ]; then
        echo "$1 differs from the expected one:"
        diff <(echo "$expected") <(echo "$actual") || true
        exit 1
    fi
}

# Ends the test unless the English and Italian pages below MANDIR (man1 and
# it/man1), compressed if SUFFIX is .gz, are those of SOURCE/man.
# Usage: same_pages SOURCE MANDIR [SUFFIX]
same_pages() {
    local source=$1 mandir=$2 suffix=${3-} page language installed read=(cat)
    [ "$suffix" != .gz ] || read=(gzip -dc)
    for page in consolemenu.1 tokenecho.1; do
        for language in "" it/; do
            installed=$mandir/${language}man1/$page$suffix
            if ! "${read[@]}" "$installed" | cmp -s "$source/man/$language$page" -; then
                echo "$installed is not $source/man/$language$page"
                exit 1
            fi
        done
    done
}

# Ends the test if lintian finds anything in the packages DEB, down to the
# informational and pedantic tags; classification tags are no findings, nor is
# lintian's remark on running as root. LOG keeps its report. lintian runs in
# C.UTF-8, which every Debian machine has, so that Perl does not warn of the
# caller's locale if it is not installed. It mangles a path that holds letters
# outside ASCII (a source package's tarball is then not found beside its
# .dsc), so it reads copies of the packages, with a .dsc's tarball, in a
# directory of its own in /tmp, which also takes the temporary files that it
# leaves behind, and is removed once it has ended.
# Usage: lint_package LINTIAN LOG DEB...
lint_package() {
    local lintian=$1 log=$2 temporaries package status=0 copies=()
    shift 2
    temporaries=$(mktemp -d /tmp/lintian.XXXXXXXXXX)
    for package in "$@"; do
        cp -- "$package" "$temporaries/"
        copies+=("$temporaries/$(basename -- "$package")")
        if [[ $package == *.dsc ]]; then
            cp -- "${package%.dsc}".tar.* "$temporaries/"
        fi
    done
    env LC_ALL=C.UTF-8 TMPDIR="$temporaries" \
        "$lintian" --display-info --pedantic --fail-on error,warning,info,pedantic "${copies[@]}" >"$log" 2>&1 \
        || status=$?
    rm -rf -- "$temporaries"
    if [ $status -ne 0 ] || grep -qv '^C: \|running with root privileges' "$log"; then
        echo "lintian on $(basename -a "$@" | paste -sd ' '):"
        cat "$log"
        exit 1
    fi
}

# Writes the path of the debug symbols' package that dpkg-buildpackage made
# beside the package DEB.
# Usage: dbgsym_of DEB
dbgsym_of() {
    local name
    name=$(basename "$1")
    echo "$(dirname "$1")/${name/_/-dbgsym_}"
}

# Writes the path of the source package's .dsc that dpkg-buildpackage made
# beside the package DEB.
# Usage: dsc_of DEB
dsc_of() {
    local name
    name=$(basename "$1")
    echo "$(dirname "$1")/${name%_*}.dsc"
}

# The tests of the test command run its scripts in a scratch copy, with
# stand-ins for the programs that install and build.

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
            LC_ALL=C grep -v '^[A-Za-z_][A-Za-z0-9_]*=\|^ulimit -v: ' "$stand_ins/called"
        fi
        exit 1
    fi
}
