#!/usr/bin/env bash
# The project's test command. Installs the Debian packages of
# tests/debian-packages.txt that the machine lacks (as root, or through sudo),
# and only those, then builds and runs every test with g++, and again with
# clang++ and the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

. tests/install-packages.sh
mapfile -t packages <tests/debian-packages.txt
install_missing_packages "${packages[@]}"

cmake --workflow --preset dev && cmake --workflow --preset sanitize
