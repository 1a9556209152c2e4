#!/usr/bin/env bash
# Runs the installed consolemenu and tokenecho of BINDIR on one short input
# each and compares standard output, standard error and exit status exactly.
# Usage: check_sessions.sh BINDIR
set -euo pipefail

bindir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs PROGRAM on INPUT and compares with EXPECTED_OUT, an empty standard
# error and EXPECTED_STATUS.
check() {
    local program=$1 input=$2 expected_out=$3 expected_status=$4 status=0
    printf '%s' "$input" | "$bindir/$program" >"$work/out" 2>"$work/err" || status=$?
    printf '%s' "$expected_out" >"$work/expected"
    if ! cmp -s "$work/expected" "$work/out" || [ -s "$work/err" ] \
        || [ "$status" -ne "$expected_status" ]; then
        echo "$program: unexpected run (status $status, expected $expected_status)"
        diff <(od -c "$work/expected") <(od -c "$work/out") || true
        cat "$work/err"
        return 1
    fi
}

banner="programma per familiarizzare nell'interazione con l'utente, tramite console,
e per effettuare l'input/output di dati su file
"
menu="selezione una delle seguenti opzioni
0 - esci
1 - leggi un numero (intero)
2 - leggi una stringa (alfanumerica)
3 - leggi una sequenza di <n> numeri
4 - scrivi una sequenza di numeri e sul file <name.txt>
5 - leggi una sequenza di numeri e dal file <name.txt>
> "
check consolemenu $'0\n' "${banner}${menu}fine!" 0
check tokenecho $';\n' "scrivi una espressione aritmentica terminante con ;
> l'espressione che hai scritto e'
; " 0
