#!/usr/bin/env bash
# Builds the Debian package's sources and binaries with dpkg-buildpackage, in
# COPY, a throw-away copy of the sources (copy_sources in tests/lib.sh), quietly: the
# output of the build is shown only if it fails. The build's files land beside
# COPY: the source package (.dsc and .tar.xz), the package, its debug symbols'
# package, the .buildinfo and the .changes, and nothing else. Writes the path
# of the package on standard output (dbgsym_of and dsc_of in tests/lib.sh give the
# others).
# Usage: build_deb.sh COPY
set -euo pipefail

copy=$1
# shellcheck source-path=SCRIPTDIR source=../lib.sh
. "$(dirname "$0")/../lib.sh"

out=$(dirname "$copy")
log=$out/dpkg-buildpackage.log
(cd "$copy" && quietly "$log" dpkg-buildpackage -us -uc)
version=$(dpkg-parsechangelog -l "$copy/debian/changelog" -SVersion)
name=consolemenu-tokenecho_${version}_$(dpkg-architecture -qDEB_HOST_ARCH)
find "$out" -mindepth 1 -maxdepth 1 ! -name "$(basename "$copy")" ! -name "$(basename "$log")" \
    | same_paths "what the build left beside the sources" "$(dsc_of "$out/$name.deb")
$out/consolemenu-tokenecho_$version.tar.xz
$out/$name.deb
$(dbgsym_of "$out/$name.deb")
$out/$name.buildinfo
$out/$name.changes"
echo "$out/$name.deb"
