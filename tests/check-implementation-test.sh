#!/usr/bin/env bash
# The check of another implementation, itself tested on the suite of a build
# tree: it passes this tree's programs; it fails a consolemenu whose discard
# takes 255 characters, naming the rows at that boundary and no other; and it
# passes a consolemenu whose writer does not check its writes, naming the rows
# of that mend as left out. Each copy is built from the sources with the one
# change made here, so the programs' sources hold no switch for it. A path that
# is no program, and a program that never ends, get one line each.
#   usage: tests/check-implementation-test.sh CASE TREE CXX CONSOLEMENU TOKENECHO
# CASE is own, discard-255, unchecked-writer, not-executable or never-ends; TREE the build tree whose
# suite runs, CONSOLEMENU and TOKENECHO its programs; CXX builds the copies.
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: tests/check-implementation-test.sh CASE TREE CXX CONSOLEMENU TOKENECHO" >&2
    exit 2
fi
case_name=$1 tree=$2 cxx=$3 consolemenu=$4 tokenecho=$5
cd -P -- "$(dirname -- "$(readlink -f -- "$0")")/.."
# In the tree, not in TMPDIR, which may be mounted noexec: the seeded
# programs and the waiting script run from here.
scratch=$(mktemp -d "$tree/check-implementation.XXXXXXXXXX")
trap 'rm -rf -- "$scratch"' EXIT

# consolemenu built from a copy of its sources with the sed script applied to
# consolemenu/io_helper_functions.h, which must change it.
seeded() {
    cp -R consolemenu MyLib.h "$scratch/"
    local header=$scratch/consolemenu/io_helper_functions.h
    sed -i -e "$1" "$header"
    if cmp -s consolemenu/io_helper_functions.h "$header"; then
        echo "the change $1 matches nothing in consolemenu/io_helper_functions.h" >&2
        exit 1
    fi
    "$cxx" -std=c++20 -O1 -I "$scratch" "$scratch/consolemenu/main.cpp" -o "$scratch/consolemenu.bin"
    echo "$scratch/consolemenu.bin"
}

# Runs the check; its output is kept, and shown, and its exit status must be $1.
check() {
    local expected=$1 status=0
    shift
    tests/check-implementation.sh --tree "$tree" "$@" >"$scratch/check.out" 2>&1 || status=$?
    cat "$scratch/check.out"
    if [ $status -ne "$expected" ]; then
        echo "the check ended with status $status, not $expected" >&2
        exit 1
    fi
}

# The rows of one outcome, by their names alone, sorted.
rows() {
    LC_ALL=C sed -n "s|^$1 *[^ ]*/ProgramTest\.Run/\([A-Za-z0-9]*\).*|\1|p" "$scratch/check.out" | LC_ALL=C sort
}

# The rows must be exactly those expected, given one a line.
expect_rows() {
    local what=$1 expected actual
    shift
    expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
    actual=$(rows "$what")
    if [ "$actual" != "$expected" ]; then
        echo "rows $what: expected" $expected "; the check named" $actual >&2
        exit 1
    fi
}

# The check's whole output must be the one line given.
expect_only_line() {
    if [ "$(cat "$scratch/check.out")" != "$1" ]; then
        echo "expected the one line: $1" >&2
        exit 1
    fi
}

case "$case_name" in
own)
    check 0 --consolemenu "$consolemenu" --tokenecho "$tokenecho"
    expect_rows FAILED
    ;;
discard-255)
    program=$(seeded 's/max_discarded = 256;/max_discarded = 255;/')
    check 1 --consolemenu "$program"
    expect_rows FAILED DiscardOfExactly256EndsTheLine DiscardLeavesWhatLiesBeyond256 RemainderFeedsNextMenuRead \
        IntRestBeyond256ReachesMenu WordRestBeyond256ReachesMenu CountRestBeyond256ReachesElements \
        LastElementRestBeyond256ReachesMenu CarriageReturnCountsTowardsDiscard SaveNameRestBeyond256ReachesIntegers \
        SaveRestBeyond256ReachesMenu ListNameRestBeyond256ReachesMenu
    ;;
unchecked-writer)
    program=$(seeded '/if (f.fail())/{N;d}')
    check 0 --consolemenu "$program"
    expect_rows FAILED
    written='a mend: a failed write is reported, not called saved'
    for row in SaveToFullDeviceFailsAtClose SaveToFullDeviceFailsInLoop SaveFailsAtSizeLimit; do
        if ! grep -qxF "left out  WriteFile/ProgramTest.Run/$row: $written" "$scratch/check.out"; then
            echo "$row is not named as left out: $written" >&2
            exit 1
        fi
    done
    ;;
not-executable)
    check 2 --consolemenu "$consolemenu" --tokenecho README.md
    expect_only_line "--tokenecho README.md: not an executable file"
    ;;
never-ends)
    printf '#!/bin/sh\nexec sleep 600\n' >"$scratch/waits"
    chmod +x "$scratch/waits"
    check 1 --consolemenu "$scratch/waits" --time-limit 1
    expect_only_line "consolemenu: $scratch/waits gave no ending within 1 s on the input \$'0\\n': no row can run"
    ;;
*)
    echo "no such case: $case_name" >&2
    exit 2
    ;;
esac
