#!/usr/bin/env bash
# The check of a student's source tree (--source) and of a class (--class),
# itself tested on the suite of a build tree, with one fixture of students:
# copies of this tree's five files, each with at most one change. What each
# must show is in the table below.
#   usage: tests/check/source-test.sh CASE TREE CXX
# CASE is a student of the table, checked with --source, or class, the whole
# fixture checked with --class and --report; TREE the build tree whose suite
# runs; CXX builds the programs given by path.
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: tests/check/source-test.sh CASE TREE CXX" >&2
    exit 2
fi
case_name=$1 tree=$2 cxx=$3
cd -P -- "$(dirname -- "$(readlink -f -- "$0")")/../.."
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT

# student | the change (a file, and the sed script applied to it) | status of --source | a line --source prints
# A line of --class starts with the student's name and holds the last field.
students=(
    "own||0|tokenecho/Tokens: 36 of 36 unit tests passed; none failed; 3 left out|unit tests: 36 of 36 passed, 3 left out"
    "misspelt|tokenecho/Tokens.h:s/un numero/un nmero/|1|tokenecho/Tokens: 35 of 36 unit tests passed; 1 failed (above); 3 left out|unit tests: 35 of 36 passed, 1 failed"
    "hpp|tokenecho/Tokens.h:Tokens.hpp|0|tokenecho/Tokens: 36 of 36 unit tests passed; none failed; 3 left out|unit tests: 36 of 36 passed, 3 left out"
    "menu-broken|consolemenu/main.cpp:s/int main()/int main(/|1|tokenecho: 60 of 60 rows passed; none failed; 27 left out as beyond the dialogue's texts (27 all after their prompt)|consolemenu: did not build"
)

# The student's tree: this tree's five files, with the change made.
make_student() {
    local name=$1 change=$2 file script
    mkdir -p "$scratch/class/$name"
    cp -R MyLib.h consolemenu tokenecho "$scratch/class/$name/"
    [ -n "$change" ] || return 0
    file=$scratch/class/$name/${change%%:*} script=${change#*:}
    if [ "$script" = Tokens.hpp ]; then
        # Renamed, and included by its new name.
        mv "$file" "${file%.h}.hpp"
        sed -i 's/"Tokens.h"/"Tokens.hpp"/' "$scratch/class/$name/tokenecho/main.cpp"
        return 0
    fi
    sed -i -e "$script" "$file"
    if cmp -s "${change%%:*}" "$file"; then
        echo "the change $script matches nothing in ${change%%:*}" >&2
        exit 1
    fi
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

# Every name in a tree, and what each file holds.
tree_state() {
    (cd "$1" && find . | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}

expect_line() {
    if ! grep -qxF -- "$1" "$scratch/check.out"; then
        echo "the check printed no line: $1" >&2
        exit 1
    fi
}

for student in "${students[@]}"; do
    IFS='|' read -r name change _ _ _ <<<"$student"
    make_student "$name" "$change"
done

case "$case_name" in
class)
    check 1 --class "$scratch/class" --report "$scratch/reports" -j 2
    for student in "${students[@]}"; do
        IFS='|' read -r name _ status _ shows <<<"$student"
        verdict=passed
        [ "$status" -eq 0 ] || verdict=FAILED
        if ! grep -q -- "^$verdict  $name: .*$shows" "$scratch/check.out"; then
            echo "no line: $verdict  $name: ... $shows" >&2
            exit 1
        fi
    done
    expect_line "2 of ${#students[@]} students passed"
    # Each report as a CI server reads it: the failures where they belong.
    python3 - "$scratch/reports" <<'EOF'
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

reports = Path(sys.argv[1])
names = sorted(p.stem for p in reports.glob("*.xml"))
assert names == ["hpp", "menu-broken", "misspelt", "own"], names
failed = {}
for path in reports.glob("*.xml"):
    root = ET.parse(path).getroot()
    assert root.tag == "testsuites", path
    for suite in root.iter("testsuite"):
        cases = suite.findall("testcase")
        assert int(suite.get("tests")) == len(cases), (path, suite.get("name"))
        assert int(suite.get("failures")) == sum(c.find("failure") is not None for c in cases), path
        assert int(suite.get("skipped")) == sum(c.find("skipped") is not None for c in cases), path
        for case in cases:
            if case.find("failure") is not None:
                failed.setdefault(path.stem, []).append((suite.get("name"), case.get("classname"), case.get("name")))
expected = {
    "misspelt": [("tokenecho", "Token", "Accessors")],
    "menu-broken": [("consolemenu", "build", "consolemenu")],
}
assert failed == expected, failed
EOF
    ;;
*)
    found=
    for student in "${students[@]}"; do
        IFS='|' read -r name _ status shows _ <<<"$student"
        [ "$name" = "$case_name" ] || continue
        found=1
        before=$(tree_state "$scratch/class/$name")
        check "$status" --source "$scratch/class/$name"
        expect_line "$shows"
        if [ "$(tree_state "$scratch/class/$name")" != "$before" ]; then
            echo "the check changed the student's tree" >&2
            exit 1
        fi
    done
    if [ -z "$found" ]; then
        echo "no such case: $case_name" >&2
        exit 2
    fi
    case "$case_name" in
    misspelt)
        # The message is seen by the unit tests alone: the same programs pass by path.
        expect_line "FAILED Token.Accessors, first differing in"
        for program in consolemenu tokenecho; do
            "$cxx" -std=c++20 -I "$scratch/class/misspelt" "$scratch/class/misspelt/$program/main.cpp" \
                -o "$scratch/$program"
        done
        check 0 --consolemenu "$scratch/consolemenu" --tokenecho "$scratch/tokenecho"
        ;;
    menu-broken)
        # One line for the program that does not build, with the compiler's first error.
        if [ "$(grep -c '^consolemenu did not build: consolemenu/main.cpp:[0-9]*:[0-9]*: error: ' "$scratch/check.out")" -ne 1 ]; then
            echo "not one line for the consolemenu that does not build" >&2
            exit 1
        fi
        ;;
    esac
    ;;
esac
