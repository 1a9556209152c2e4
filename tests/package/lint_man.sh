#!/usr/bin/env bash
# Lints manual pages with groff or mandoc: any message or a non-zero status
# fails. Usage: lint_man.sh GROFF|MANDOC PAGE... (the path of either tool)
set -euo pipefail

tool=$1
shift
case $(basename "$tool") in
    groff) command=("$tool" -man -ww -z) ;;
    mandoc) command=("$tool" -Tlint) ;;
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
