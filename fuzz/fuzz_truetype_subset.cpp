// The TrueType subsetter on arbitrary fonts. Input: a count byte n, n big-endian glyph ids,
// then an sfnt file whose table directory supplies the tables (a table running past the file
// is cut at its end). A subset, when there is one, must be a well-formed font that holds every
// glyph asked for with its original bytes and metrics, and subsetting it again gives it back
// unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/truetype_subset.h"

namespace {

using Tables = std::map<std::string, std::string_view, std::less<>>;

uint16_t U16(std::string_view s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) << 8 |
                                 static_cast<uint8_t>(s[at + 1]));
}

uint32_t U32(std::string_view s, size_t at) {
    return static_cast<uint32_t>(U16(s, at)) << 16 | U16(s, at + 2);
}

uint32_t Checksum(std::string_view data) {
    uint32_t sum = 0;
    for (size_t at = 0; at < data.size(); at += 4) {
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i) {
            word = word << 8 | (at + i < data.size() ? static_cast<uint8_t>(data[at + i]) : 0u);
        }
        sum += word;
    }
    return sum;
}

// The tables of any byte string read as an sfnt file.
Tables LenientTables(std::string_view font) {
    Tables tables;
    if (font.size() < 12) {
        return tables;
    }
    const size_t count = U16(font, 4);
    for (size_t i = 0; i < count && 12 + i * 16 + 16 <= font.size(); ++i) {
        const size_t entry = 12 + i * 16;
        const size_t offset = U32(font, entry + 8);
        if (offset <= font.size()) {
            tables.emplace(std::string(font.substr(entry, 4)),
                           font.substr(offset, U32(font, entry + 12)));
        }
    }
    return tables;
}

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The tables of a subset, checking its layout: directory sorted with its search fields
// right, tables aligned, inside the file and with their checksums, the whole file summing to
// the magic number, only the tables the subsetter writes and all the ones it must.
Tables CheckedTables(std::string_view font) {
    Check(font.size() >= 12 && font.size() % 4 == 0 && U32(font, 0) == 0x00010000);
    const size_t count = U16(font, 4);
    size_t pow2 = 1;
    while (pow2 * 2 <= count) {
        pow2 *= 2;
    }
    Check(U16(font, 6) == pow2 * 16 && (size_t{1} << U16(font, 8)) == pow2 &&
          U16(font, 10) == count * 16 - pow2 * 16 && 12 + count * 16 <= font.size());
    Tables tables;
    std::string previous;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 12 + i * 16;
        std::string tag(font.substr(entry, 4));
        const size_t offset = U32(font, entry + 8);
        const size_t length = U32(font, entry + 12);
        Check(previous < tag && offset % 4 == 0 && offset + length <= font.size());
        std::string data(font.substr(offset, length));
        if (tag == "head") {
            Check(length >= 54);
            data.replace(8, 4, 4, '\0');
        }
        Check(U32(font, entry + 4) == Checksum(data));
        tables.emplace(tag, font.substr(offset, length));
        previous = std::move(tag);
    }
    Check(Checksum(font) == 0xB1B0AFBA);
    for (const auto& [tag, data] : tables) {
        Check(tag == "cvt " || tag == "fpgm" || tag == "glyf" || tag == "head" || tag == "hhea" ||
              tag == "hmtx" || tag == "loca" || tag == "maxp" || tag == "prep");
    }
    for (const char* needed : {"glyf", "head", "hhea", "hmtx", "loca", "maxp"}) {
        Check(tables.count(needed) != 0);
    }
    return tables;
}

// A glyph's bytes through loca; no value when loca or glyf do not hold it.
std::optional<std::string_view> Glyph(const Tables& t, uint16_t id) {
    const std::string_view head = t.at("head");
    const std::string_view loca = t.at("loca");
    const bool isLong = U16(head, 50) == 1;
    const size_t entry = isLong ? 4 : 2;
    if ((size_t{id} + 2) * entry > loca.size()) {
        return std::nullopt;
    }
    const auto offset = [&](size_t i) {
        return isLong ? size_t{U32(loca, i * 4)} : size_t{U16(loca, i * 2)} * 2;
    };
    const size_t begin = offset(id);
    const size_t end = offset(id + 1);
    if (begin > end || end > t.at("glyf").size()) {
        return std::nullopt;
    }
    return t.at("glyf").substr(begin, end - begin);
}

// A glyph's advance and side bearing; glyphs after the last of `full` entries share its
// advance. The subsetter has checked that hmtx holds them.
std::pair<uint16_t, uint16_t> Metrics(const Tables& t, size_t full, uint16_t id) {
    const std::string_view hmtx = t.at("hmtx");
    if (id < full) {
        return {U16(hmtx, id * size_t{4}), U16(hmtx, id * size_t{4} + 2)};
    }
    return {U16(hmtx, (full - 1) * 4), U16(hmtx, full * 4 + (id - full) * 2)};
}

scopra::FontTableReader ReaderOf(const Tables& tables) {
    return [&tables](std::string_view tag) {
        const auto found = tables.find(tag);
        return found == tables.end() ? std::string() : std::string(found->second);
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) {
        return 0;
    }
    const size_t count = static_cast<uint8_t>(input[0]);
    if (input.size() < 1 + count * 2) {
        return 0;
    }
    std::vector<uint16_t> used;
    for (size_t i = 0; i < count; ++i) {
        used.push_back(U16(input, 1 + i * 2));
    }
    const Tables font = LenientTables(input.substr(1 + count * 2));
    const std::optional<std::string> subset = scopra::SubsetTrueType(ReaderOf(font), used);
    if (!subset) {
        return 0;
    }
    const Tables tables = CheckedTables(*subset);
    const uint16_t numGlyphs = U16(font.at("maxp"), 4);
    const uint16_t outGlyphs = U16(tables.at("maxp"), 4);
    const bool isLong = U16(tables.at("head"), 50) == 1;
    Check(outGlyphs >= 1 && outGlyphs <= numGlyphs &&
          tables.at("loca").size() == (size_t{outGlyphs} + 1) * (isLong ? 4 : 2));
    const uint16_t hMetrics = U16(tables.at("hhea"), 34);
    Check(hMetrics >= 1 && hMetrics <= outGlyphs &&
          tables.at("hmtx").size() == hMetrics * 4u + (outGlyphs - hMetrics) * 2u);
    const size_t fullMetrics = std::min(U16(font.at("hhea"), 34), numGlyphs);
    used.push_back(0);
    for (const uint16_t id : used) {
        if (id >= numGlyphs) {
            continue;
        }
        // Kept glyphs carry their original bytes, padded with zeros to 4.
        const std::optional<std::string_view> original = Glyph(font, id);
        const std::optional<std::string_view> kept = Glyph(tables, id);
        Check(original && kept && kept->size() == (original->size() + 3) / 4 * 4 &&
              kept->substr(0, original->size()) == *original &&
              kept->find_first_not_of('\0', original->size()) == std::string_view::npos);
        Check(Metrics(tables, hMetrics, id) == Metrics(font, fullMetrics, id));
    }
    used.pop_back();
    // Subsetting the subset changes nothing. Not when every glyph kept is empty: the empty
    // glyf table then written reads as a missing one.
    if (!tables.at("glyf").empty()) {
        Check(scopra::SubsetTrueType(ReaderOf(tables), used) == subset);
    }
    return 0;
}
