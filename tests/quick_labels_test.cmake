# The package's build runs the quick tests as the preset quick does: it
# excludes the labels that the preset's tree leaves out, no more, no fewer.
# Usage: cmake -DSOURCE=DIR -P quick_labels_test.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE}/CMakePresets.json" presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
set(preset "")
foreach(at RANGE ${last})
    string(JSON name GET "${presets}" configurePresets ${at} name)
    if(name STREQUAL quick)
        string(JSON preset GET "${presets}" configurePresets ${at} cacheVariables TEST_LABELS_LEFT_OUT)
    endif()
endforeach()
if(preset STREQUAL "")
    message(FATAL_ERROR "CMakePresets.json: the configure preset quick sets no TEST_LABELS_LEFT_OUT")
endif()

file(STRINGS "${SOURCE}/debian/rules" excludes REGEX "--label-exclude")
list(LENGTH excludes found)
if(NOT found EQUAL 1 OR NOT excludes MATCHES "--label-exclude '([^']*)'")
    message(FATAL_ERROR "debian/rules: not one ctest --label-exclude 'A|B' (${excludes})")
endif()
string(REPLACE "|" ";" rules "${CMAKE_MATCH_1}")

list(SORT preset)
list(SORT rules)
if(NOT preset STREQUAL rules)
    message(FATAL_ERROR "the preset quick leaves out the labels ${preset}, "
        "but debian/rules excludes ${rules}: change both together")
endif()
