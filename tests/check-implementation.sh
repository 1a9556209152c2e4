#!/usr/bin/env bash
# Checks another implementation of consolemenu, of tokenecho or of both
# against the end-to-end rows: the pipes, the files, the terminal dialogues,
# the documented sessions and the memory rows. Prints the failed rows, grouped
# by their first difference, the rows left out by reason, then one line a
# program; exits 1 if a row failed. --verbose also lists every row.
#   usage: tests/check-implementation.sh [--consolemenu PATH] [--tokenecho PATH]
#                                        [--time-limit SECONDS] [--tree DIR] [--verbose]
# What a row holds beyond the dialogue's texts (this tree's mends and
# choices) is left out, and counted with its reason. The rows run from the
# suite built in DIR (by default build/check, configured and built as the
# default preset would, if needed), each run killed after SECONDS (10).
# tests/reports.py reads GoogleTest's XML reports of the runs.
# Under sh, set -o pipefail would be the first line to fail.
if [ -z "${BASH_VERSION-}" ]; then
    echo "check-implementation.sh is a bash script: run it as tests/check-implementation.sh, or with bash" >&2
    exit 2
fi
set -euo pipefail

usage="usage: tests/check-implementation.sh [--consolemenu PATH] [--tokenecho PATH] [--time-limit SECONDS] [--tree DIR] [--verbose] [--help]"
declare -A under_check=()
time_limit=10
tree=
verbose=()
while [ $# -gt 0 ]; do
    case "$1" in
    --consolemenu | --tokenecho)
        if [ $# -lt 2 ]; then
            echo "$1 needs the path of a program; $usage" >&2
            exit 2
        fi
        # A path that is not an executable file gets one line, before anything runs.
        if [ ! -f "$2" ] || [ ! -x "$2" ]; then
            echo "$1 $2: not an executable file" >&2
            exit 2
        fi
        # Absolute: every row runs in a scratch directory of its own.
        under_check[${1#--}]=$(readlink -f -- "$2")
        shift 2
        ;;
    --help)
        printf '%s\n' "$usage" \
            "  --consolemenu PATH, --tokenecho PATH  the programs to check, either or both" \
            "  --time-limit SECONDS  each run is killed after SECONDS (10)" \
            "  --tree DIR  run the suite of the build tree DIR as it is (default: build/check, built if needed)" \
            "  --verbose  also list every row with its outcome"
        exit 0
        ;;
    --time-limit)
        if [ $# -lt 2 ] || ! [[ "$2" =~ ^[1-9][0-9]*$ ]]; then
            echo "--time-limit needs a whole number of seconds above 0; $usage" >&2
            exit 2
        fi
        time_limit=$2
        shift 2
        ;;
    --tree)
        if [ $# -lt 2 ]; then
            echo "--tree needs a build tree; $usage" >&2
            exit 2
        fi
        tree=$(readlink -f -- "$2")
        shift 2
        ;;
    --verbose)
        verbose=(--verbose)
        shift
        ;;
    *)
        echo "$usage" >&2
        exit 2
        ;;
    esac
done
if [ ${#under_check[@]} -eq 0 ]; then
    echo "no program to check: give --consolemenu PATH, --tokenecho PATH or both; $usage" >&2
    exit 2
fi
if ! command -v python3 >/dev/null; then
    echo "the check reads its reports with python3, which is not on the PATH (on Debian: apt-get install python3)" >&2
    exit 2
fi

# The checkout, however the script was started.
cd -P -- "$(dirname -- "$(readlink -f -- "$0")")/.."

logs=$(mktemp -d)
trap 'rm -rf -- "$logs"' EXIT
# The programs under check, in the order of their names.
mapfile -t programs < <(printf '%s\n' "${!under_check[@]}" | LC_ALL=C sort)

# A program that never ends would cost every row the time limit: one run of
# the shortest dialogue, in a directory of its own, tells it first.
declare -A shortest=([consolemenu]=$'0\n' [tokenecho]=$';\n')
for program in "${programs[@]}"; do
    status=0
    printf '%s' "${shortest[$program]}" | (cd "$logs" && timeout "$time_limit" "${under_check[$program]}") >/dev/null 2>&1 \
        || status=$?
    if [ $status -eq 124 ]; then
        echo "$program: ${under_check[$program]} gave no ending within $time_limit s on the input $(printf '%q' "${shortest[$program]}"): no row can run" >&2
        exit 1
    fi
done

# The suite: the tree given, as it is, or build/check, made as the default
# preset makes its tree (the machine's compiler, CMake, Ninja and GoogleTest).
if [ -z "$tree" ]; then
    . tests/install-packages.sh
    require_build_directory
    # A test run in this checkout may be rewriting build/ meanwhile.
    lock_build_directory
    tree=$PWD/build/check
    mkdir -p -- "$tree"
    log=$tree/check-implementation.log
    if [ ! -x "$tree/tests/programs_e2e" ]; then
        echo "Building the suite in $tree, on the first run only (a few minutes); its log: $log"
    fi
    if ! cmake --preset check >"$log" 2>&1 || ! cmake --build --preset check --target programs_e2e dialogue_e2e >>"$log" 2>&1; then
        echo "the suite could not be built in $tree: it needs a C++ compiler, CMake, Ninja and GoogleTest" \
            "(on Debian: g++ cmake ninja-build libgtest-dev); see $log" >&2
        exit 2
    fi
    # The documented sessions are replayed from the manual pages as mandoc renders them.
    if grep -q '^MANDOC:FILEPATH=/' "$tree/CMakeCache.txt" && grep -q '^COL:FILEPATH=/' "$tree/CMakeCache.txt"; then
        cmake --build --preset check --target doc_sessions >>"$log" 2>&1
    fi
fi
for suite in programs_e2e dialogue_e2e; do
    if [ ! -x "$tree/tests/$suite" ]; then
        echo "$tree holds no suite to run (tests/$suite): build it, or leave out --tree" >&2
        exit 2
    fi
done
# The tools that built the suite, from its tree's cache.
# (In the C locale: some locales' ranges, as tr_TR's, leave letters out.)
cached() { LC_ALL=C sed -n "s/^$1:[A-Z]*=//p" "$tree/CMakeCache.txt"; }
gtest=$(cached GTest_DIR)
gtest_version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$gtest/GTestConfigVersion.cmake" 2>/dev/null || true)
echo "The suite in $tree, built with $("$(cached CMAKE_CXX_COMPILER)" --version | sed -n 1p)," \
    "$("$(cached CMAKE_COMMAND)" --version | sed -n 1p), Ninja $("$(cached CMAKE_MAKE_PROGRAM)" --version)" \
    "and GoogleTest ${gtest_version:-of $gtest}"
suites=(programs_e2e dialogue_e2e)
if [ -x "$tree/tests/doc_sessions" ]; then
    suites+=(doc_sessions)
else
    echo "The documented sessions are left out: their test needs mandoc and col (bsdextrautils) at the configure"
fi
for program in "${programs[@]}"; do
    echo "$program under check: ${under_check[$program]}"
done
echo "Each run is killed after $time_limit s."

# Every run of the suites with only the programs under check named, and no
# variable of the caller's that would change what runs.
unset "${!E2E_@}" "${!GTEST_@}"
export E2E_CHECK=1 E2E_TIME_LIMIT=$time_limit
[ -z "${under_check[consolemenu]-}" ] || export E2E_CONSOLEMENU="${under_check[consolemenu]}"
[ -z "${under_check[tokenecho]-}" ] || export E2E_TOKENECHO="${under_check[tokenecho]}"
pids=()
for suite in "${suites[@]}"; do
    # The runs with each call faulted test this tree's code, not a dialogue;
    # the links test this tree's documents.
    "$tree/tests/$suite" --gtest_color=no --gtest_output="xml:$logs/$suite.xml" \
        --gtest_filter='-AllocationFailures/*:IoFailures/*:Docs/DocLinksTest.*:DocLinks.*' >"$logs/$suite.log" 2>&1 &
    pids+=($!)
done
abnormal=()
for k in "${!suites[@]}"; do
    status=0
    wait "${pids[$k]}" || status=$?
    # GoogleTest ends with 1 when a test failed; anything else is the suite's own end.
    if [ $status -gt 1 ]; then
        abnormal+=("${suites[$k]}")
        echo "${suites[$k]} ended with exit status $status before its rows did; the end of its log:" >&2
        tail -n 20 "$logs/${suites[$k]}.log" >&2
    fi
done
if [ ${#abnormal[@]} -gt 0 ]; then
    echo "not every row ran: ${abnormal[*]} ended before its rows did (above)" >&2
    exit 1
fi

# The rows record which program they run, what of them is left out and why,
# and where they first differ, as properties in GoogleTest's report; a row
# left out whole, or of a program not under check, is skipped.
reports=()
for suite in "${suites[@]}"; do
    reports+=("$logs/$suite.xml")
done
python3 tests/reports.py check "${verbose[@]}" "${programs[@]/#/--program=}" "${reports[@]}"
