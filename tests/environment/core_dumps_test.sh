#!/usr/bin/env bash
# Under `ulimit -c unlimited`, a row whose program a signal kills (past its
# file-size limit) leaves no core in its directory, nor does valgrind's
# memcheck (WRAPPER) leave a vgcore, and so passes.
# Usage: core_dumps_test.sh PROGRAMS_E2E LOG [WRAPPER]
set -euo pipefail

programs=$1 log=$2 wrapper=${3-}
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$here/../lib.sh"

if [ "$(ulimit -H -c)" = 0 ]; then
    skip_test "The hard limit on core files is 0: no program can dump a core here."
fi
ulimit -c "$(ulimit -H -c)"
# GoogleTest's report, not its console, says whether the row ran and passed.
if ! E2E_WRAPPER=$wrapper "$programs" --gtest_filter='*/SaveKilledAtSizeLimit' --gtest_output="xml:$log.xml" \
    >"$log" 2>&1 || ! python3 "$here/../reports.py" passed "$log.xml" >>"$log" 2>&1; then
    echo "SaveKilledAtSizeLimit${wrapper:+ under $wrapper} failed under ulimit -c $(ulimit -c):"
    cat "$log"
    exit 1
fi
