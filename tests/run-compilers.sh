#!/usr/bin/env bash
# Builds the programs and the tests with each compiler of Debian 12's archive
# (installing those that the machine lacks), runs the tests of each tree, and
# ends with a table of the warnings and the tests passed. Fails if any
# compiler warns or fails, or any test fails.
# Under sh, set -o pipefail would be the first line to fail.
if [ -z "${BASH_VERSION-}" ]; then
    echo "run-compilers.sh is a bash script: run it as tests/run-compilers.sh, or with bash" >&2
    exit 1
fi
set -euo pipefail
# The checkout, however the script was started.
cd -P -- "$(dirname -- "$(readlink -f -- "$0")")/.."
. tests/install-packages.sh
# The environment cleared, and every check made, before anything is
# installed or built.
clear_test_environment
require_plain_checkout_path
require_build_directory
require_own_build_directory
require_temporary_directory
lock_build_directory

# Each is the name of a preset of CMakePresets.json and of the Debian package
# of its compiler. The packages of all the tests come too, so that no tree
# leaves out a test for want of its tool.
compilers=(g++-11 g++-12 clang-13 clang-14 clang-15 clang-16 clang-19 clang-22)
mapfile -t packages <tests/debian-packages.txt
install_missing_packages "${packages[@]}" "${compilers[@]}"

# The trees build side by side, sharing the cores; the tests then run one tree
# after another, so that no build slows the timed dialogues of another tree's
# tests. Each build starts clean (its preset says so), so that its log holds
# every warning, in the C locale, as it is read below.
SECONDS=0
jobs=$(( ($(nproc) + ${#compilers[@]} - 1) / ${#compilers[@]} ))
echo "Building with ${compilers[*]}, $jobs jobs each; logs in build/<compiler>/build.log"
declare -A pid built
for compiler in "${compilers[@]}"; do
    mkdir -p "build/$compiler"
    {
        cmake --preset "$compiler" && LC_ALL=C CMAKE_BUILD_PARALLEL_LEVEL=$jobs cmake --build --preset "$compiler"
    } >"build/$compiler/build.log" 2>&1 &
    pid[$compiler]=$!
done
for compiler in "${compilers[@]}"; do
    if wait "${pid[$compiler]}"; then built[$compiler]=yes; else built[$compiler]=no; fi
done
echo "Built in $SECONDS s"
SECONDS=0

declare -A tested
for compiler in "${compilers[@]}"; do
    tested[$compiler]=no
    if [ "${built[$compiler]}" = yes ]; then
        echo "Testing with $compiler; log in build/$compiler/test.log"
        ctest --preset "$compiler" -j "$(nproc)" >"build/$compiler/test.log" 2>&1 && tested[$compiler]=yes
    fi
done
echo "Tested in $SECONDS s"

# The table, then each warning and failed test, so that a CI log shows them.
failed=0
printf '\n%-10s %-8s %8s  %s\n' compiler version warnings 'tests passed'
for compiler in "${compilers[@]}"; do
    tree=build/$compiler
    version=$(sed -n 's/^set(CMAKE_CXX_COMPILER_VERSION "\(.*\)")$/\1/p' \
        "$tree"/CMakeFiles/*/CMakeCXXCompiler.cmake 2>/dev/null | head -n 1)
    warnings=$(grep -c ': warning: ' "$tree/build.log" || true)
    if [ "${built[$compiler]}" = no ]; then
        tests='not run: the configure or build failed'
    else
        run=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$tree/test.log")
        passed=$(grep -c -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$tree/test.log" || true)
        tests="$passed of ${run:-0}"
        # ctest passes a run whose other tests were skipped.
        if [ "${tested[$compiler]}" = yes ] && [ "$passed" -ne "$run" ]; then
            tests+=" ($((run - passed)) skipped)"
        fi
    fi
    printf '%-10s %-8s %8s  %s\n' "$compiler" "${version:-?}" "$warnings" "$tests"
    if [ "$warnings" -ne 0 ] || [ "${tested[$compiler]}" = no ]; then
        failed=1
    fi
done
# A tool that the packages' list lacks leaves its tests out of the trees.
grep -h '^-- Tests left out: ' "build/${compilers[0]}/build.log" || true
for compiler in "${compilers[@]}"; do
    tree=build/$compiler
    if [ "${built[$compiler]}" = no ]; then
        printf '\n%s: the configure or build failed, the end of %s:\n' "$compiler" "$tree/build.log"
        tail -n 20 "$tree/build.log"
        continue
    fi
    if grep -q ': warning: ' "$tree/build.log"; then
        printf '\n%s warns (%s):\n' "$compiler" "$tree/build.log"
        grep ': warning: ' "$tree/build.log" | sort -u
    fi
    if [ "${tested[$compiler]}" = no ]; then
        printf '\n%s: tests failed (%s):\n' "$compiler" "$tree/test.log"
        sed -n '/^The following tests FAILED:/,$p' "$tree/test.log"
    fi
done
exit $failed
