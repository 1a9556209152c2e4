#!/usr/bin/env bash
# The check of another implementation, itself tested on the suite of a build
# tree with seeded copies of this tree's programs, each of which must show
# what its case says:
#   own               this tree's programs pass;
#   discard-255       a discard of 255 characters fails the rows at that
#                     boundary and no other;
#   unchecked-writer  a writer that does not check its writes passes, the rows
#                     of that mend named as left out;
#   bad-token-output  a tokenecho that writes bad token on standard output,
#                     with status 0, passes;
#   heading-on-error  one that writes its heading before its error fails the
#                     rows of its errors, and no other;
#   saved-typo        one changed byte in consolemenu's "file salvato!" gives
#                     one group of failures, in at most 150 lines, that shows
#                     a row's standard input, and no failure on the line of
#                     the correct tokenecho beside it;
#   int-end-cleared, choice-end-cleared, word-end-cleared, sequence-end-cleared
#                     a consolemenu that reads on past the end of input after
#                     a value fails the terminal's dialogues of that read, and
#                     no other row;
#   menu-user-locale, echo-user-locale
#                     a program that takes the user's locale fails the rows
#                     under it_IT.UTF-8, and no other;
#   not-executable, never-ends
#                     a path that is no program, and a program that never
#                     ends, get one line each;
#   floods            a tokenecho that writes past the cap on what a run may
#                     write fails its rows on that cap, while every suite runs
#                     to its end and the output stays short;
#   source-STUDENT    a student's source tree of the table below, with
#                     --source, shows what the table says, and is left as it
#                     was; a misspelt message of num() fails a unit test, and
#                     the same programs given by path pass;
#   class             the table's students, with --class and --report, have
#                     one line each, as the table says, and each a JUnit
#                     report with the failures where they belong.
# Each copy is built from the sources with the one change made here, so the
# programs' sources hold no switch for it.
#   usage: tests/check-implementation-test.sh CASE TREE CXX CONSOLEMENU TOKENECHO
# TREE is the build tree whose suite runs, CONSOLEMENU and TOKENECHO its
# programs; CXX builds the copies.
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: tests/check-implementation-test.sh CASE TREE CXX CONSOLEMENU TOKENECHO" >&2
    exit 2
fi
case_name=$1 tree=$2 cxx=$3 consolemenu=$4 tokenecho=$5
cd -P -- "$(dirname -- "$(readlink -f -- "$0")")/.."
# In the tree, not in TMPDIR, which may be mounted noexec: the seeded
# programs and the waiting script run from here.
# Its physical path, which the check's lines name where the tree is reached
# through a link.
scratch=$(readlink -f -- "$(mktemp -d "$tree/check-implementation.XXXXXXXXXX")")
trap 'rm -rf -- "$scratch"' EXIT

# A program built from a copy of its sources with the sed script $1 applied
# to the file $2 (by default consolemenu/io_helper_functions.h), which it
# must change; the program is the one whose directory holds the file.
seeded() {
    local file=${2:-consolemenu/io_helper_functions.h}
    local program=${file%%/*}
    cp -R consolemenu tokenecho MyLib.h "$scratch/"
    sed -i -e "$1" "$scratch/$file"
    if cmp -s "$file" "$scratch/$file"; then
        echo "the change $1 matches nothing in $file" >&2
        exit 1
    fi
    "$cxx" -std=c++20 -O1 -I "$scratch" "$scratch/$program/main.cpp" -o "$scratch/$program.bin"
    echo "$scratch/$program.bin"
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

# The students' fixture: this tree's five files, each with at most one
# change, a file and the sed script applied to it (Tokens.hpp renames the
# header and includes it so). Lines are extended regular expressions.
# student | change | status of --source | a line of --source | the student's line of --class after the name
students=(
    "own||0|^tokenecho/Tokens: ([0-9]+) of \1 unit tests passed; none failed; 3 left out$|: .*; unit tests: ([0-9]+) of \1 passed, 3 left out$"
    "misspelt|tokenecho/Tokens.h:s/un numero/un nmero/|1|^tokenecho/Tokens: [0-9]+ of [0-9]+ unit tests passed; 1 failed \(above\); 3 left out$|: .*; unit tests: [0-9]+ of [0-9]+ passed, 1 failed, 3 left out$"
    "hpp|tokenecho/Tokens.h:Tokens.hpp|0|^tokenecho/Tokens: ([0-9]+) of \1 unit tests passed; none failed; 3 left out$|: .*; unit tests: ([0-9]+) of \1 passed, 3 left out$"
    "menu-broken|consolemenu/main.cpp:s/^int main()/int main(/|1|^tokenecho: ([0-9]+) of \1 rows passed; none failed;|: consolemenu: did not build: consolemenu/main\.cpp:[0-9]+:[0-9]+: error: .*; tokenecho: ([0-9]+) of \1 rows passed,"
)

# The student's tree in $scratch/class, with its change made.
make_student() {
    local name=$1 change=$2 file script
    mkdir -p "$scratch/class/$name"
    cp -R MyLib.h consolemenu tokenecho "$scratch/class/$name/"
    [ -n "$change" ] || return 0
    file=$scratch/class/$name/${change%%:*} script=${change#*:}
    if [ "$script" = Tokens.hpp ]; then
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

# Every name in a tree, and what each file holds.
tree_state() {
    (cd "$1" && find . | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}

# The rows of one outcome, by their names alone (a dialogue's with its
# console, Terminal_Name), sorted, as --verbose lists them one a line.
rows() {
    local outcome
    outcome=$(printf '%-9s ' "$1")
    LC_ALL=C sed -n "s|^$outcome[^ ]*/\([A-Za-z0-9_]*\)\([: ].*\)\{0,1\}\$|\1|p" "$scratch/check.out" | LC_ALL=C sort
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

# The output must hold a line that matches the extended regular expression $1.
expect_line() {
    if ! grep -qE -- "$1" "$scratch/check.out"; then
        echo "no line of the check's output matches: $1" >&2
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
    check 0 --verbose --consolemenu "$consolemenu" --tokenecho "$tokenecho"
    expect_rows FAILED
    ;;
discard-255)
    program=$(seeded 's/max_discarded = 256;/max_discarded = 255;/')
    check 1 --verbose --consolemenu "$program"
    expect_rows FAILED DiscardOfExactly256EndsTheLine DiscardLeavesWhatLiesBeyond256 RemainderFeedsNextMenuRead \
        IntRestBeyond256ReachesMenu WordRestBeyond256ReachesMenu CountRestBeyond256ReachesElements \
        LastElementRestBeyond256ReachesMenu CarriageReturnCountsTowardsDiscard SaveNameRestBeyond256ReachesIntegers \
        SaveRestBeyond256ReachesMenu ListNameRestBeyond256ReachesMenu
    ;;
unchecked-writer)
    program=$(seeded '/if (f.fail())/{N;d}')
    check 0 --verbose --consolemenu "$program"
    expect_rows FAILED
    written='a mend: a failed write ends the run with file write non riuscita, where the texts call the sequence saved'
    for row in SaveToFullDeviceFailsAtClose SaveToFullDeviceFailsInLoop SaveFailsAtSizeLimit; do
        if ! grep -qxF "left out  WriteFile/ProgramTest.Run/$row: $written" "$scratch/check.out"; then
            echo "$row is not named as left out: $written" >&2
            exit 1
        fi
    done
    ;;
# Input that has ended read on after a value that was its last thing: at a
# terminal, whose end of input lasts for no read, the next read waits where it
# must fail; on pipes, where the end lasts, nothing shows it.
int-end-cleared)
    program=$(seeded '/^inline void leggi_int(/,/^}/s/^\( *\)skip_input_line();/&\n\1cin.clear();/')
    check 1 --verbose --consolemenu "$program"
    expect_rows FAILED Terminal_ConsolemenuEndOfInputKeyAfterInt Terminal_ConsolemenuEndOfInputKeyAfterCount
    ;;
choice-end-cleared)
    program=$(seeded 's/^\( *\)skip_input_line();/&\n\1cin.clear();/' consolemenu/main.cpp)
    check 1 --verbose --consolemenu "$program"
    expect_rows FAILED Terminal_ConsolemenuEndOfInputKeyAfterChoice
    ;;
word-end-cleared)
    program=$(seeded '/^inline void leggi_string(/,/^}/s/^\( *\)skip_input_line();/&\n\1cin.clear();/')
    check 1 --verbose --consolemenu "$program"
    expect_rows FAILED Terminal_ConsolemenuEndOfInputKeyAfterWord Terminal_ConsolemenuEndOfInputKeyAfterSaveName \
        Terminal_ConsolemenuEndOfInputKeyAfterListName
    ;;
sequence-end-cleared)
    program=$(seeded '/^inline void leggi_int_seq(/,/^}/s/^\( *\)skip_input_line();/&\n\1cin.clear();/')
    check 1 --verbose --consolemenu "$program"
    expect_rows FAILED Terminal_ConsolemenuEndOfInputKeyAfterLastElement \
        Terminal_ConsolemenuEndOfInputKeyAfterEmptySequence
    ;;
# Each program taking the user's locale for its console, and the C locale
# where that is not installed: only the rows under it_IT.UTF-8 show it.
menu-user-locale | echo-user-locale)
    if [ "$case_name" = menu-user-locale ]; then
        program=consolemenu row=SessionInItalianLocale
    else
        program=tokenecho row=ExampleInItalianLocale
    fi
    imbue='try { cin.imbue(locale("")); cout.imbue(locale("")); } catch (const runtime_error\&) {}'
    seeded_program=$(seeded "s/^\\( *\\)use_own_buffers(own_buffers);/&\\n\\1$imbue/" "$program/main.cpp")
    # The caller's own locale, were it one that groups thousands, would show
    # in the other rows too.
    LANG=C.UTF-8 LC_ALL=C.UTF-8 check 1 --verbose "--$program" "$seeded_program"
    expect_rows FAILED "$row"
    ;;
bad-token-output)
    program=$(seeded 's|report_error(e.what(), own_buffers, "\\n");|cout << e.what() << "\\n"; return 0;|' tokenecho/main.cpp)
    check 0 --verbose --tokenecho "$program"
    expect_rows FAILED
    ;;
heading-on-error)
    program=$(seeded 's|report_error(e.what(), own_buffers, "\\n");|cout << "l'"'"'espressione che hai scritto e'"'"'\\n"; &|' \
        tokenecho/main.cpp)
    check 1 --verbose --tokenecho "$program"
    expect_rows FAILED Infinity NotANumber ExponentAlone ExponentWithoutDigits PointAlone NumberAboveDoubleRange \
        ZeroWithoutNumber XWithoutIndex XWithLetter VariableIndexAboveIntRange EmptyInput StandardInputClosedIsBadToken \
        ReadErrorMidExpression NothingWaitingMidExpression EndsBeforeSemicolon EndOfInputAfterBlankLinesOnly \
        EndOfInputRightAfterZero EndOfInputAfterZeroAndBlankLines EndOfInputRightAfterX EndOfInputAfterXAndBlankLines \
        TenPlusFive ThreePointZero TwentyMinusX1
    ;;
saved-typo)
    program=$(seeded 's/"file salvato!\\n"/"file salvatO!\\n"/')
    check 1 --consolemenu "$program" --tokenecho "$tokenecho"
    lines=$(wc -l <"$scratch/check.out")
    if [ "$lines" -gt 150 ]; then
        echo "one changed byte took $lines lines, more than 150" >&2
        exit 1
    fi
    groups=$(grep -c '^FAILED .*, first differing in$' "$scratch/check.out" || true)
    if [ "$groups" -ne 1 ]; then
        echo "one changed byte gave $groups groups of failures, not 1" >&2
        exit 1
    fi
    expect_line '^    expected: .*file salvato!'
    expect_line '^    actual: .*file salvatO!'
    expect_line '^  reproduction of WriteFile/ProgramTest\.Run/SaveEndOfInputAfterNameWithoutLineFeed:$'
    expect_line '^    standard input: "4\\nf" \(3 bytes\)$'
    expect_line '^tokenecho: ([0-9]+) of \1 rows passed; none failed;'
    expect_line '^consolemenu: [0-9]+ of [0-9]+ rows passed; [0-9]+ failed'
    ;;
source-*)
    for student in "${students[@]}"; do
        IFS='|' read -r name change status shows _ <<<"$student"
        [ "source-$name" = "$case_name" ] || continue
        make_student "$name" "$change"
        before=$(tree_state "$scratch/class/$name")
        check "$status" --source "$scratch/class/$name"
        expect_line "$shows"
        if [ "$(tree_state "$scratch/class/$name")" != "$before" ]; then
            echo "the check changed the student's tree" >&2
            exit 1
        fi
    done
    case "$case_name" in
    source-misspelt)
        # No row shows the message: the same programs pass by path.
        expect_line '^FAILED Token\.Accessors, first differing in$'
        for program in consolemenu tokenecho; do
            "$cxx" -std=c++20 -I "$scratch/class/misspelt" "$scratch/class/misspelt/$program/main.cpp" \
                -o "$scratch/$program.bin"
        done
        check 0 --consolemenu "$scratch/consolemenu.bin" --tokenecho "$scratch/tokenecho.bin"
        ;;
    source-menu-broken)
        lines=$(grep -c '^consolemenu did not build: consolemenu/main\.cpp:[0-9]*:[0-9]*: error: ' "$scratch/check.out" || true)
        if [ "$lines" -ne 1 ]; then
            echo "not one line for the consolemenu that does not build, but $lines" >&2
            exit 1
        fi
        ;;
    source-own | source-hpp) ;;
    *)
        echo "no such case: $case_name" >&2
        exit 2
        ;;
    esac
    ;;
class)
    for student in "${students[@]}"; do
        IFS='|' read -r name change _ _ _ <<<"$student"
        make_student "$name" "$change"
    done
    check 1 --class "$scratch/class" --report "$scratch/reports" -j 2
    for student in "${students[@]}"; do
        IFS='|' read -r name _ status _ shows <<<"$student"
        verdict=passed
        [ "$status" -eq 0 ] || verdict=FAILED
        expect_line "^$verdict  $name$shows"
    done
    expect_line "^2 of ${#students[@]} students passed\$"
    # Each report as a CI server reads it: its counts, and the failures where they belong.
    python3 - "$scratch/reports" <<'EOF'
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

failed = {}
for path in sorted(Path(sys.argv[1]).glob("*.xml")):
    root = ET.parse(path).getroot()
    assert root.tag == "testsuites", path
    assert [s.get("name") for s in root.iter("testsuite")] == ["consolemenu", "tokenecho"], path
    failed[path.stem] = []
    for suite in root.iter("testsuite"):
        cases = suite.findall("testcase")
        for attribute, element in (("failures", "failure"), ("skipped", "skipped")):
            assert int(suite.get(attribute)) == sum(c.find(element) is not None for c in cases), (path, attribute)
        assert int(suite.get("tests")) == len(cases) > 0, path
        for case in cases:
            if case.find("failure") is not None:
                failed[path.stem].append((suite.get("name"), case.get("classname"), case.get("name")))
expected = {
    "hpp": [],
    "menu-broken": [("consolemenu", "build", "consolemenu")],
    "misspelt": [("tokenecho", "Token", "Accessors")],
    "own": [],
}
assert failed == expected, failed
EOF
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
floods)
    printf '#!/bin/sh\nhead -c %d /dev/zero\n' $((65 << 20)) >"$scratch/floods"
    chmod +x "$scratch/floods"
    check 1 --tokenecho "$scratch/floods"
    expect_line '^  standard output or error past 64 MiB, where the program was stopped'
    expect_line '^tokenecho: [0-9]+ of [0-9]+ rows passed; [0-9]+ failed'
    if grep -q 'before its rows did' "$scratch/check.out" || [ "$(wc -c <"$scratch/check.out")" -gt 20000 ]; then
        echo "a program that floods its output stopped a suite, or flooded the check's output" >&2
        exit 1
    fi
    ;;
*)
    echo "no such case: $case_name" >&2
    exit 2
    ;;
esac
