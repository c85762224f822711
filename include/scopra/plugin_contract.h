// The contract between Scopra and an export plug-in, included by the host and by every
// plug-in library: the three entry points, the capability flags and the marker section.
//
// A plug-in library or program declares itself with an ELF section named "TARVEX": a
// little-endian 16-bit capability word, six zero bytes and a zero-terminated Windows-1252
// text naming the maker. The host reads the section from the file without loading it.
// Strings passed to the entry points are zero-terminated single-byte texts that belong to the
// host and are valid only during the call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#define SCOPRA_PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))

// Exports one protocol (full path). Called when TarvexExportEx is not exported.
SCOPRA_PLUGIN_ENTRY void TarvexExport(const char* protocolPath);
// Exports one protocol; `outputDirectory` is null when the user chose none; `reserved` is 0.
SCOPRA_PLUGIN_ENTRY int32_t TarvexExportEx(const char* protocolPath, const char* outputDirectory,
                                           int32_t reserved);
// Starts the plug-in's setup.
SCOPRA_PLUGIN_ENTRY int32_t TarvexSetup();

namespace scopra {

using TarvexExportFunction = void (*)(const char*);
using TarvexExportExFunction = int32_t (*)(const char*, const char*, int32_t);
using TarvexSetupFunction = int32_t (*)();

inline constexpr const char* kTarvexExportName = "TarvexExport";
inline constexpr const char* kTarvexExportExName = "TarvexExportEx";
inline constexpr const char* kTarvexSetupName = "TarvexSetup";

// Capability flags of the marker (bits 4 to 15 are zero).
enum PluginCapability : uint16_t {
    kCanExport = 1,               // without it the file is not a plug-in
    kHasSetup = 2,                // the user can start its setup
    kChangesProtocols = 4,        // it writes into protocols (their checksum no longer holds)
    kAcceptsOutputDirectory = 8,  // it uses an output directory
};

inline constexpr std::string_view kMarkerSectionName = "TARVEX";
inline constexpr size_t kMarkerHeaderSize = 8;  // flag word and six reserved bytes

// The maker named in markers and the web address that plug-in results carry as their origin.
inline constexpr char kMakerName[] = "Ostrak Industrial Measurement Co.";
inline constexpr std::string_view kMakerWebAddress = "www.ostrak.example";

// The bytes of a marker section: flags (little-endian), six zero bytes, the text and its zero.
template <size_t N>
constexpr std::array<unsigned char, kMarkerHeaderSize + N> MakePluginMarker(uint16_t flags,
                                                                            const char (&text)[N]) {
    std::array<unsigned char, kMarkerHeaderSize + N> bytes{};
    bytes[0] = static_cast<unsigned char>(flags & 0xFF);
    bytes[1] = static_cast<unsigned char>(flags >> 8);
    for (size_t i = 0; i < N; ++i)
        bytes[kMarkerHeaderSize + i] = static_cast<unsigned char>(text[i]);
    return bytes;
}

// Puts a marker with `flags` into the "TARVEX" section of the file being built.
#define SCOPRA_PLUGIN_MARKER(flags)                                                \
    __attribute__((section("TARVEX"), used)) constexpr auto scopra_plugin_marker = \
        ::scopra::MakePluginMarker(flags, ::scopra::kMakerName)

}  // namespace scopra
