# The INTERFACE library hardening: the compile and link options that harden
# the programs and the benchmarks' C baselines, Debian's own and full RELRO
# beside them. Empty when HARDENING is off.
include(CheckCompilerFlag)

add_library(hardening INTERFACE)

# Stack protector, stack-clash protection and, where the compiler has it,
# control-flow protection, for the sources of LANGUAGE; called once for each
# language that links the library, as each may have a compiler of its own.
# The last two protect nothing on Debian 12: no frame of the programs is large
# enough to probe, and its start files lack the property that switches the
# control-flow marks on; they are kept for a toolchain that has it.
function(harden_language language)
    if(NOT HARDENING)
        return()
    endif()
    # A flag that the compiler lacks is no failure worth a line of the configure.
    set(CMAKE_REQUIRED_QUIET ON)
    foreach(flag IN ITEMS -fstack-protector-strong -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "HAS_${language}${flag}" has_flag)
        check_compiler_flag(${language} ${flag} ${has_flag})
        if(${has_flag})
            target_compile_options(hardening INTERFACE $<$<COMPILE_LANGUAGE:${language}>:${flag}>)
        endif()
    endforeach()
endfunction()

if(NOT HARDENING)
    return()
endif()
harden_language(CXX)

# _FORTIFY_SOURCE works only in optimised code, and the build path kept out of
# the programs is what makes two builds from different directories alike;
# a debug build keeps both for the debugger.
set(optimised $<CONFIG:Release,MinSizeRel,RelWithDebInfo>)
target_compile_options(hardening INTERFACE
    $<${optimised}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>)

# Position-independent executables (the flags themselves: CMake would compile
# consolemenu's object library as -fPIC), and the whole relocation table
# read-only once the program has started (full RELRO: every symbol bound at
# load time).
target_compile_options(hardening INTERFACE -fPIE)
target_link_options(hardening INTERFACE -pie LINKER:-z,relro LINKER:-z,now)
