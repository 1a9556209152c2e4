# Sourced by the package tests: the steps that several of them take.
# shellcheck shell=bash

# Runs COMMAND with its output in LOG; if it fails, shows the command and LOG on
# standard error (standard output may be the caller's result) and ends the test.
# Usage: quietly LOG COMMAND...
quietly() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        echo "failed: $*" >&2
        cat "$log" >&2
        exit 1
    fi
}

# Keeps the temporary files of every tool that the test runs (lintian leaves
# one behind at each run) in DIR, a directory of the build tree.
keep_temporaries_in() {
    mkdir -p "$1"
    export TMPDIR=$1
}

# Ends the test unless the paths read on standard input are, sorted, those of
# EXPECTED (separated by blanks or line feeds); WHAT names the tree they list.
# Usage: same_paths WHAT EXPECTED
same_paths() {
    local actual expected
    actual=$(LC_ALL=C sort)
    expected=$(tr ' ' '\n' <<<"$2")
    if [ "$actual" != "$expected" ]; then
        echo "$1 differs from the expected one:"
        diff <(echo "$expected") <(echo "$actual") || true
        exit 1
    fi
}

# Ends the test unless the English and Italian pages below MANDIR (man1 and
# it/man1), compressed if SUFFIX is .gz, are those of SOURCE/man.
# Usage: same_pages SOURCE MANDIR [SUFFIX]
same_pages() {
    local source=$1 mandir=$2 suffix=${3-} page language installed read=(cat)
    [ "$suffix" != .gz ] || read=(gzip -dc)
    for page in consolemenu.1 tokenecho.1; do
        for language in "" it/; do
            installed=$mandir/${language}man1/$page$suffix
            if ! "${read[@]}" "$installed" | cmp -s "$source/man/$language$page" -; then
                echo "$installed is not $source/man/$language$page"
                exit 1
            fi
        done
    done
}

# Ends the test if lintian finds anything in the package DEB, down to the
# informational and pedantic tags; classification tags are no findings, nor is
# lintian's remark on running as root. LOG keeps its report.
# Usage: lint_package LINTIAN DEB LOG
lint_package() {
    local lintian=$1 deb=$2 log=$3
    if ! "$lintian" --display-info --pedantic --fail-on error,warning,info,pedantic "$deb" >"$log" 2>&1 \
        || grep -qv '^C: \|running with root privileges' "$log"; then
        echo "lintian on $(basename "$deb"):"
        cat "$log"
        exit 1
    fi
}
