#!/usr/bin/env bash
# Lints manual pages with groff or mandoc: any message or a non-zero status
# fails. Usage: lint_man.sh groff|mandoc PAGE...
set -euo pipefail

tool=$1
shift
case $tool in
    groff) command=(groff -man -ww -z) ;;
    # mandoc is optional: without it the test is reported as skipped.
    mandoc) command -v mandoc >/dev/null || { echo "mandoc is not installed"; exit 77; }
            command=(mandoc -Tlint) ;;
    *) echo "unknown tool $tool" >&2; exit 2 ;;
esac

status=0
for page in "$@"; do
    if ! messages=$("${command[@]}" "$page" 2>&1) || [ -n "$messages" ]; then
        echo "$tool on $page:"
        echo "${messages:-(non-zero status, no message)}"
        status=1
    fi
done
exit $status
