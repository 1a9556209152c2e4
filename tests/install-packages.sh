# Sourced by the test scripts (tests/run-all.sh, tests/run-compilers.sh and
# tests/skipped-tests.sh), not run on its own: checks the places that a script
# uses, and installs the Debian packages that it needs.
if [ -z "${BASH_VERSION-}" ] || [ "${BASH_SOURCE[0]}" = "$0" ]; then
    echo "install-packages.sh is sourced by the test scripts, not run: run tests/run-all.sh" >&2
    # return, if sourced by hand into an interactive sh, which exit would end.
    return 1 2>/dev/null || exit 1
fi

# Stops the script with one line if build/, where the build trees go, is in
# the way: CMake and mkdir would only fail deep inside.
require_build_directory() {
    if { [ -e build ] || [ -L build ]; } && [ ! -d build ]; then
        echo "$PWD/build is not a directory: the build trees go there; move it away and run again" >&2
        exit 1
    fi
}

# Stops the script with one line, before anything is installed or built, if
# the temporary directory (TMPDIR, or /tmp where it is unset or empty, as for
# mktemp and the tests' scratch directories) cannot hold a new directory. A
# directory that looks writable may still refuse one (/proc, even to root), so
# one is made and removed.
require_temporary_directory() {
    local probe
    if ! probe=$(mktemp -d 2>/dev/null); then
        if [ -n "${TMPDIR:-}" ]; then
            echo "TMPDIR=\"$TMPDIR\" is not a writable directory: set TMPDIR to one, or unset it to use /tmp" >&2
        else
            echo "/tmp is not a writable directory (TMPDIR is unset): set TMPDIR to one that is" >&2
        fi
        exit 1
    fi
    rmdir -- "$probe"
}

# Installs those of the Debian packages named in the arguments that the machine
# lacks, and only those, and the build dependencies of the Debian package
# that it lacks (debian/control's Build-Depends, with build-essential), as
# root or through sudo. Where neither can serve, it prints the one line to
# run as root and exits 1, before anything is built. Where apt fails, it says
# which packages it could not install and exits with apt's status.
install_missing_packages() {
    local package missing=()
    for package in "$@"; do
        # grep reads all of the output: under pipefail, -q could kill dpkg-query.
        dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -x installed >/dev/null \
            || missing+=("$package")
    done
    # dpkg-checkbuilddeps names the build dependencies that are missing; without
    # it (dpkg-dev, which build-essential brings) they are all to install.
    local unmet=
    if ! command -v dpkg-checkbuilddeps >/dev/null; then
        unmet="those of debian/control"
    elif ! unmet=$(dpkg-checkbuilddeps 2>&1); then
        unmet=${unmet#*Unmet build dependencies: }
    else
        unmet=
    fi
    if [ ${#missing[@]} -eq 0 ] && [ -z "$unmet" ]; then
        return 0
    fi
    # Only the missing names: apt-get upgrades none of the packages already
    # installed, unless a missing one needs a later version of it. apt-get
    # build-dep reads the build dependencies from debian/control in ./, the
    # checkout.
    local steps=() install=(apt-get install -y --no-install-recommends "${missing[@]}")
    local build_dep=(apt-get build-dep -y --no-install-recommends ./)
    [ -z "$unmet" ] || steps+=("${build_dep[*]}")
    [ ${#missing[@]} -eq 0 ] || steps+=("${install[*]}")
    local what=${missing[*]}
    [ -z "$unmet" ] || what="${what:+$what, and }the package build's dependencies: $unmet"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        # sudo serves if it runs without a password, or at a terminal, where it
        # may ask for one; with no terminal (as in CI) it could only fail. A
        # user without sudo rights is refused either way, before any install.
        if ! command -v sudo >/dev/null || ! {
            sudo -n true 2>/dev/null || {
                [ -t 0 ] && sudo -v -p "Password of %u for sudo, to install $what: "
            }
        }; then
            echo "The tests need Debian packages that this machine lacks; as root, in $PWD, run:" >&2
            echo "    apt-get update$(printf ' && %s' "${steps[@]}")" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing the Debian packages that the tests need: $what"
    local status=0
    "${as_root[@]}" apt-get update || status=$?
    if [ $status -eq 0 ] && [ -n "$unmet" ]; then
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${build_dep[@]}" || status=$?
    fi
    if [ $status -eq 0 ] && [ ${#missing[@]} -ne 0 ]; then
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}" || status=$?
    fi
    if [ $status -ne 0 ]; then
        echo "Could not install $what (apt-get exit status $status): check apt's sources (/etc/apt/sources.list, /etc/apt/sources.list.d/) and the network, then run again" >&2
        exit $status
    fi
}
