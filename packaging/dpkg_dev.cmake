# Included by the configure of the package's tree and by the package's layout
# script: finds the programs of dpkg-dev that the package build runs, or stops
# with the one line that names the Debian package.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_PARSECHANGELOG OR NOT DPKG_SHLIBDEPS)
    message(FATAL_ERROR "The package build needs the Debian package dpkg-dev.")
endif()
