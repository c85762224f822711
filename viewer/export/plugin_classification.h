// What kind of plug-in a file is, decided from its extension and marker section without
// loading or running it.
//
//   ".bat", ".cmd", ".sh"          script, flags 9 (export, output directory)
//   ".dcp"                         library without marker, flags 1 (export)
//   ".dll", ".so"                  library, flags from the marker; no marker: not a plug-in
//   ".exe", an executable file
//   without extension              program, flags from the marker; no marker: not a plug-in
//   anything else, a missing file  not a plug-in
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scopra {

enum class PluginKind : uint8_t { None = 0, BatchFile = 1, Program = 2, Library = 3 };

struct PluginClass {
    PluginKind kind = PluginKind::None;
    uint16_t flags = 0;
    bool operator==(const PluginClass&) const = default;
};

// The path in upper case (letters of UTF-8 paths included), for the extension test and the
// name shown to the user; the file itself is always reached by its path as given.
std::string UpperCasePath(std::string_view path);

// The extension of the file name with its dot, in upper case; empty when there is none.
std::string UpperExtension(std::string_view path);

// The capability word of the "TARVEX" marker section of an ELF file; no value without one.
std::optional<uint16_t> ReadPluginMarker(const std::string& path);

PluginClass ClassifyPluginFile(const std::string& path);

}  // namespace scopra
