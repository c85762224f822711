// The ELF section reader on arbitrary images: never reads outside the image.
#include <cstddef>
#include <cstdint>
#include <span>

#include "util/elf_sections.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> image(data, size);
    for (const char* name : {"VERSIONINFO", "TARVEX", ""}) {
        auto section = scopra::ReadElfSectionFromBytes(image, name);
        if (section && section->size() > size)
            __builtin_trap();
    }
    return 0;
}
