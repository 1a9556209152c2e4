# Sourced by the test scripts (tests/run-all.sh, tests/run-compilers.sh), not
# run on its own: installs the Debian packages that a script needs.

# Installs those of the Debian packages named in the arguments that the machine
# lacks, and only those, as root or through sudo. Where neither can serve, it
# prints the one line to run as root and exits 1, before anything is built.
install_missing_packages() {
    local package missing=()
    for package in "$@"; do
        # grep reads all of the output: under pipefail, -q could kill dpkg-query.
        dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -x installed >/dev/null \
            || missing+=("$package")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    # Only the missing names: apt-get upgrades none of the packages already
    # installed, unless a missing one needs a later version of it.
    local install=(apt-get install -y --no-install-recommends "${missing[@]}")
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        # sudo serves if it runs without a password, or at a terminal, where it
        # may ask for one; with no terminal (as in CI) it could only fail. A
        # user without sudo rights is refused either way, before any install.
        if ! command -v sudo >/dev/null || ! {
            sudo -n true 2>/dev/null || {
                [ -t 0 ] && sudo -v -p "Password of %u for sudo, to install ${missing[*]}: "
            }
        }; then
            echo "The tests need Debian packages that this machine lacks; as root, run:" >&2
            echo "    apt-get update && ${install[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing the Debian packages that the tests need: ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
}
