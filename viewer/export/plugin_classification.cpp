/*
 * Decides what kind of plug-in a file is, and which capability flags it has, without loading or
 * running it. The upper-cased extension alone settles scripts and ".DCP" libraries. Other
 * libraries and programs count only when their ELF file carries the marker section, whose first
 * two bytes give the flags. Upper-casing decodes UTF-8 itself and maps code points through a fixed
 * UTF-8 locale, so the process locale has no effect.
 */
#include "export/plugin_classification.h"

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cwchar>
#include <cwctype>

#include <scopra/plugin_contract.h>
#include "util/elf_sections.h"
#include "util/text.h"

namespace scopra {
namespace {

// A UTF-8 locale for upper-casing letters beyond ASCII, independent of the process locale.
locale_t Utf8Locale() {
    // Created once, on the first call; when "C.UTF-8" is not available the plain "C" locale is
    // used instead.
    static locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        return l != nullptr ? l : newlocale(LC_CTYPE_MASK, "C", nullptr);
    }();
    return locale;
}

// Picks 1 to 4 bytes by the code point's range; e.g. U+00DC is below 0x800 and becomes 0xC3 0x9C.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point of a well-formed UTF-8 sequence at text[pos] and its length; length 0 for a
// byte that starts no such sequence.
std::pair<char32_t, size_t> DecodeUtf8(std::string_view text, size_t pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    unsigned char lead = byte(0);
    // Continuation bytes and the lead bytes 0xC0 and 0xC1 give length 0, as does a sequence cut
    // off by the end of the text.
    size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || pos + length > text.size())
        return {0, 0};
    // Keeps only the lead byte's payload bits: 0x7F>>2 is 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // Rejects overlong forms, values above U+10FFFF and surrogates; e.g. E0 80 80 decodes to 0,
    // below 0x800, so it gives length 0.
    const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < minimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, length};
}

// A regular file with any execute bit, for its owner, group or others; stat follows symbolic
// links.
bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

bool IsExistingFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// Bytes that are not UTF-8 are copied unchanged. Because each mapped letter is re-encoded, the
// result can differ in byte length from the input.
std::string UpperCasePath(std::string_view path) {
    std::string upper;
    upper.reserve(path.size());
    for (size_t pos = 0; pos < path.size();) {
        auto c = static_cast<unsigned char>(path[pos]);
        if (c < 0x80) {
            upper += ToUpperAscii(static_cast<char>(c));
            ++pos;
            continue;
        }
        auto [point, length] = DecodeUtf8(path, pos);
        if (length == 0) {
            upper += static_cast<char>(c);  // not UTF-8: the byte stays as it is
            ++pos;
            continue;
        }
        wint_t mapped = towupper_l(static_cast<wint_t>(point), Utf8Locale());
        AppendUtf8(upper, static_cast<char32_t>(mapped));
        pos += length;
    }
    return upper;
}

// Only a dot inside the last path component counts: "/opt/a.b/tool" gives no extension, "lib.so"
// gives ".SO".
std::string UpperExtension(std::string_view path) {
    size_t nameStart = path.rfind('/');
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart)
        return {};
    return ToUpperAscii(path.substr(dot));
}

// The flags are the section's first two bytes, low byte first: 0x09 0x00 gives 9. A section
// shorter than two bytes counts as no marker.
std::optional<uint16_t> ReadPluginMarker(const std::string& path) {
    std::optional<std::vector<uint8_t>> marker = ReadElfSection(path, kMarkerSectionName);
    if (!marker || marker->size() < 2)
        return std::nullopt;
    return static_cast<uint16_t>((*marker)[0] | ((*marker)[1] << 8));
}

// Scripts and ".DCP" files get fixed flags without reading the file. A file without an extension
// is a program only when it is executable.
PluginClass ClassifyPluginFile(const std::string& path) {
    if (!IsExistingFile(path))
        return {};
    const std::string extension = UpperExtension(path);
    if (extension == ".BAT" || extension == ".CMD" || extension == ".SH")
        return {PluginKind::BatchFile, kCanExport | kAcceptsOutputDirectory};
    if (extension == ".DCP")
        return {PluginKind::Library, kCanExport};
    PluginKind kind = PluginKind::None;
    if (extension == ".DLL" || extension == ".SO") {
        kind = PluginKind::Library;
    } else if (extension == ".EXE" || (extension.empty() && IsExecutableFile(path))) {
        kind = PluginKind::Program;
    }
    if (kind == PluginKind::None)
        return {};
    // A library or program without a readable marker is no plug-in at all, not one with flags 0.
    std::optional<uint16_t> flags = ReadPluginMarker(path);
    if (!flags)
        return {};
    return {kind, *flags};
}

}  // namespace scopra
