#!/usr/bin/env bash
# The project's test command. Installs the Debian packages of
# tests/debian-packages.txt that the machine lacks (as root, or through sudo),
# and only those, then builds and runs every test with g++, and again with
# clang++ and the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t packages <tests/debian-packages.txt
missing=()
for package in "${packages[@]}"; do
    # grep reads all of the output: under pipefail, -q could kill dpkg-query.
    dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -x installed >/dev/null \
        || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    # Only the missing names: apt-get upgrades none of the packages already
    # installed, unless a missing one needs a later version of it.
    install=(apt-get install -y --no-install-recommends "${missing[@]}")
    if [ "$(id -u)" -eq 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null; then
        as_root=(sudo)
    else
        echo "The tests need Debian packages that this machine lacks; as root, run:" >&2
        echo "    apt-get update && ${install[*]}" >&2
        exit 1
    fi
    echo "Installing the Debian packages that the tests need: ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
fi

cmake --workflow --preset dev && cmake --workflow --preset sanitize
