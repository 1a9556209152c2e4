#!/usr/bin/env bash
# Checks another implementation of consolemenu, of tokenecho or of both
# against the end-to-end rows: the pipes, the files, the terminal dialogues,
# the documented sessions and the memory rows. Prints the failed rows, grouped
# by their first difference, the rows left out by reason, then one line a
# program; exits 1 if a row failed. --verbose also lists every row.
#   usage: tests/check-implementation.sh [--consolemenu PATH] [--tokenecho PATH]
#                                        [--time-limit SECONDS] [--tree DIR] [--verbose]
#          tests/check-implementation.sh --source DIR [--student-time SECONDS] [...]
#          tests/check-implementation.sh --class DIR [--report OUT] [-j N] [--student-time SECONDS] [...]
# --source builds a student's tree DIR (MyLib, consolemenu/main and
# io_helper_functions, tokenecho/main and Tokens) in a directory of the
# check's own, runs the rows on the programs that built and the unit tests of
# Token and Token_stream on the student's Tokens. --class checks each
# subdirectory of DIR so, N students at a time, prints one line a student,
# and with --report writes OUT/<student>.xml in JUnit's format; exits 1 if a
# student did not pass. Each student's rows stop after SECONDS (300).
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

usage="usage: tests/check-implementation.sh [--consolemenu PATH] [--tokenecho PATH | --source DIR | --class DIR [--report OUT] [-j N]] [--student-time SECONDS] [--time-limit SECONDS] [--tree DIR] [--verbose] [--help]"
declare -A under_check=()
time_limit=10
tree=
verbose=()
source_tree=
class=
report=
jobs=
student_time=300
while [ $# -gt 0 ]; do
    case "$1" in
    --source | --class)
        if [ $# -lt 2 ] || [ ! -d "$2" ]; then
            echo "$1 needs a directory; $usage" >&2
            exit 2
        fi
        if [ "$1" = --source ]; then
            source_tree=$(readlink -f -- "$2")
        else
            class=$(readlink -f -- "$2")
        fi
        shift 2
        ;;
    --report)
        if [ $# -lt 2 ]; then
            echo "--report needs a directory to write the reports in; $usage" >&2
            exit 2
        fi
        mkdir -p -- "$2"
        report=$(readlink -f -- "$2")
        shift 2
        ;;
    -j | -j*)
        if [ "$1" = -j ]; then
            jobs=${2-}
            shift
        else
            jobs=${1#-j}
        fi
        shift
        if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
            echo "-j needs how many students to check at a time, a whole number above 0; $usage" >&2
            exit 2
        fi
        ;;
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
            "  --source DIR  a student's source tree to build and check, the unit tests of Tokens with it" \
            "  --class DIR  each directory in DIR a student's source tree: one line a student" \
            "  --report OUT  with --class, each student's report in JUnit's format, OUT/<student>.xml" \
            "  -j N  with --class, N students at a time (default: the cores / 3)" \
            "  --student-time SECONDS  a student's rows and unit tests stop after SECONDS (300)" \
            "  --time-limit SECONDS  each run is killed after SECONDS (10)" \
            "  --tree DIR  run the suite of the build tree DIR as it is (default: build/check, built if needed)" \
            "  --verbose  also list every row with its outcome"
        exit 0
        ;;
    --time-limit | --student-time)
        if [ $# -lt 2 ] || ! [[ "$2" =~ ^[1-9][0-9]*$ ]]; then
            echo "$1 needs a whole number of seconds above 0; $usage" >&2
            exit 2
        fi
        if [ "$1" = --time-limit ]; then
            time_limit=$2
        else
            student_time=$2
        fi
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
ways=$(( ${#under_check[@]} > 0 )) ways=$((ways + (${#source_tree} > 0) + (${#class} > 0)))
if [ "$ways" -eq 0 ]; then
    echo "no program to check: give --consolemenu PATH, --tokenecho PATH or both, --source DIR or --class DIR; $usage" >&2
    exit 2
fi
if [ "$ways" -gt 1 ]; then
    echo "programs by path, --source and --class are three ways to run the check: give one; $usage" >&2
    exit 2
fi
if [ -n "$report$jobs" ] && [ -z "$class" ]; then
    echo "--report and -j go with --class; $usage" >&2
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
programs=()
[ ${#under_check[@]} -eq 0 ] || mapfile -t programs < <(printf '%s\n' "${!under_check[@]}" | LC_ALL=C sort)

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
    if ! cmake --preset check >"$log" 2>&1 || ! cmake --build --preset check --target programs_e2e dialogue_e2e tokens_unit >>"$log" 2>&1; then
        echo "the suite could not be built in $tree: it needs a C++ compiler, CMake, Ninja and GoogleTest" \
            "(on Debian: g++ cmake ninja-build libgtest-dev); see $log" >&2
        exit 2
    fi
    # The documented sessions are replayed from the manual pages as mandoc renders them.
    if grep -q '^MANDOC:FILEPATH=/' "$tree/CMakeCache.txt" && grep -q '^COL:FILEPATH=/' "$tree/CMakeCache.txt"; then
        cmake --build --preset check --target doc_sessions >>"$log" 2>&1
    fi
fi
for suite in programs_e2e dialogue_e2e ${source_tree:+tokens_unit} ${class:+tokens_unit}; do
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
[ -z "$source_tree" ] || echo "The student's tree under check: $source_tree"
[ -z "$class" ] || echo "The class under check: $class"
echo "Each run is killed after $time_limit s."

# The runs with each call faulted test this tree's code, not a dialogue;
# the links test this tree's documents.
rows='-AllocationFailures/*:IoFailures/*:Docs/DocLinksTest.*:DocLinks.*'
# What a run may write in a file, standard output included, in blocks of
# 1024 bytes: a row's own file-size limit, where lower, still binds.
ulimit -f $((64 * 1024))

# A student's tree: built, then its rows and unit tests run apart, three at a
# time (as the three suites run side by side), within the student's time.
# A compiler or a row that never ends is stopped well after the student's time.
check_student() {
    timeout $((student_time + 10 * time_limit + 120)) \
        python3 tests/check/student.py "$1" "$2" "$PWD" "$tree" "$time_limit" "$student_time" 3 "$rows"
}
# What a student's build makes must run: it goes in the tree, not in TMPDIR,
# which may be mounted noexec.
if [ -n "$source_tree$class" ]; then
    students_work=$(mktemp -d "$tree/check-students.XXXXXXXXXX")
    trap 'rm -rf -- "$logs" "$students_work"' EXIT
fi
if [ -n "$source_tree" ]; then
    echo "Each student's rows stop after $student_time s."
    status=0
    check_student "$source_tree" "$students_work/student" || status=$?
    if [ $status -ne 0 ]; then
        echo "$source_tree could not be checked (above)" >&2
        exit 2
    fi
    python3 tests/reports.py source "${verbose[@]}" "$students_work/student" || status=$?
    exit $status
fi
if [ -n "$class" ]; then
    mapfile -t students < <(find "$class" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | LC_ALL=C sort)
    if [ ${#students[@]} -eq 0 ]; then
        echo "$class holds no student's directory" >&2
        exit 2
    fi
    # As many students at a time as the cores allow, each running three
    # tests at a time.
    jobs=${jobs:-$(( $(nproc) / 3 > 0 ? $(nproc) / 3 : 1 ))}
    echo "${#students[@]} students, $jobs at a time; each student's rows stop after $student_time s."
    mkdir "$students_work/class"
    running=0
    for student in "${students[@]}"; do
        if [ $running -ge "$jobs" ]; then
            wait -n || true
            running=$((running - 1))
        fi
        # A student whose check fails leaves no account: the reader says so.
        check_student "$class/$student" "$students_work/class/$student" >"$students_work/class/$student.log" 2>&1 &
        running=$((running + 1))
    done
    wait || true
    status=0
    python3 tests/reports.py class ${report:+--report "$report"} "${students[@]/#/$students_work/class/}" || status=$?
    exit $status
fi

# Every run of the suites with only the programs under check named, and no
# variable of the caller's that would change what runs.
unset "${!E2E_@}" "${!GTEST_@}"
export E2E_CHECK=1 E2E_TIME_LIMIT=$time_limit
[ -z "${under_check[consolemenu]-}" ] || export E2E_CONSOLEMENU="${under_check[consolemenu]}"
[ -z "${under_check[tokenecho]-}" ] || export E2E_TOKENECHO="${under_check[tokenecho]}"
pids=()
for suite in "${suites[@]}"; do
    "$tree/tests/$suite" --gtest_color=no --gtest_output="xml:$logs/$suite.xml" --gtest_filter="$rows" \
        >"$logs/$suite.log" 2>&1 &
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
        tail -n 20 "$logs/${suites[$k]}.log" | cut -b 1-300 >&2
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
