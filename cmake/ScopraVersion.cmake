# Every program and plug-in of the suite carries its version in an ELF section "VERSIONINFO":
# four little-endian 16-bit numbers (major, minor, release, build), read without running the
# file. scopra_add_version_info(target) adds that section from the project version.
function(scopra_add_version_info target)
    set(out "${CMAKE_BINARY_DIR}/versioninfo/${target}_versioninfo.c")
    # Target names may hold characters a C name cannot ("scopra-cli").
    string(MAKE_C_IDENTIFIER "${target}" symbol)
    set(major ${PROJECT_VERSION_MAJOR})
    set(minor ${PROJECT_VERSION_MINOR})
    set(release ${PROJECT_VERSION_PATCH})
    set(build ${PROJECT_VERSION_TWEAK})
    if(build STREQUAL "")
        set(build 0)
    endif()
    file(CONFIGURE OUTPUT "${out}" CONTENT
"/* generated: version of @target@ */
#include <stdint.h>
__attribute__((section(\"VERSIONINFO\"), used, aligned(2)))
const uint16_t scopra_versioninfo_@symbol@[4] = {@major@, @minor@, @release@, @build@};
" @ONLY)
    target_sources(${target} PRIVATE "${out}")
endfunction()
