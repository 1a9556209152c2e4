# Read by cpack (CPACK_PROJECT_CONFIG_FILE) before it packs: the directory it
# packs in. CMake 3.25's cpack takes the paths of its own directories as glob
# patterns, so that in a directory whose path holds [ ] * or ? it finds no
# file to pack and writes an empty package; and outside a UTF-8 locale its tar
# cannot read a file whose path holds a letter outside ASCII. Such a directory
# is reached through a link in /tmp named after it, whose path holds neither;
# the package is still written into the directory itself.
if(CPACK_PACKAGE_DIRECTORY MATCHES "[][*?]|[^ -~]")
    string(SHA256 name "${CPACK_PACKAGE_DIRECTORY}")
    set(link /tmp/cpack-${name})
    file(MAKE_DIRECTORY "${CPACK_PACKAGE_DIRECTORY}")
    file(CREATE_LINK "${CPACK_PACKAGE_DIRECTORY}" ${link} SYMBOLIC)
    set(CPACK_PACKAGE_DIRECTORY ${link})
endif()
