#include "pdf/truetype_subset.h"

#include <algorithm>
#include <array>
#include <utility>

namespace scopra {
namespace {

// Places of the fields we read or rewrite, and the smallest tables that hold them.
constexpr size_t kHeadMinSize = 54;
constexpr size_t kHeadChecksumAdjustment = 8;
constexpr size_t kHeadIndexToLocFormat = 50;
constexpr size_t kMaxpMinSize = 6;
constexpr size_t kMaxpNumGlyphs = 4;
constexpr size_t kHheaMinSize = 36;
constexpr size_t kHheaNumberOfHMetrics = 34;
constexpr size_t kGlyphHeaderSize = 10;

// Component record flags that decide a record's size and whether another one follows.
constexpr uint16_t kArgsAreWords = 0x0001;
constexpr uint16_t kHaveScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHaveXYScale = 0x0040;
constexpr uint16_t kHaveTwoByTwo = 0x0080;

// Short loca entries hold offset / 2 in 16 bits.
constexpr size_t kShortLocaLimit = 0x1FFFE;
constexpr uint32_t kChecksumMagic = 0xB1B0AFBA;

// The OS/2 table's embedding permissions (fsType) and their bits.
constexpr size_t kOs2FsType = 8;
constexpr uint16_t kRestrictedLicense = 0x0002;
constexpr uint16_t kPreviewAndPrint = 0x0004;
constexpr uint16_t kEditable = 0x0008;
constexpr uint16_t kNoSubsetting = 0x0100;
constexpr uint16_t kBitmapOnly = 0x0200;

uint16_t Read16(std::string_view s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned>(static_cast<uint8_t>(s[at])) << 8 |
                                 static_cast<uint8_t>(s[at + 1]));
}

uint32_t Read32(std::string_view s, size_t at) {
    return static_cast<uint32_t>(Read16(s, at)) << 16 | Read16(s, at + 2);
}

void Write16(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v >> 8);
    s[at + 1] = static_cast<char>(v & 0xFF);
}

void Write32(std::string& s, size_t at, uint32_t v) {
    Write16(s, at, static_cast<uint16_t>(v >> 16));
    Write16(s, at + 2, static_cast<uint16_t>(v & 0xFFFF));
}

void Append16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v >> 8));
    s.push_back(static_cast<char>(v & 0xFF));
}

void Append32(std::string& s, uint32_t v) {
    Append16(s, static_cast<uint16_t>(v >> 16));
    Append16(s, static_cast<uint16_t>(v & 0xFFFF));
}

void PadTo4(std::string& s) {
    s.append((4 - s.size() % 4) % 4, '\0');
}

// Sum of the big-endian words, the last one filled up with zeros.
uint32_t Checksum(std::string_view data) {
    uint32_t sum = 0;
    size_t at = 0;
    for (; at + 4 <= data.size(); at += 4) {
        sum += Read32(data, at);
    }
    uint32_t rest = 0;
    for (int shift = 24; at < data.size(); ++at, shift -= 8) {
        rest |= static_cast<uint32_t>(static_cast<uint8_t>(data[at])) << shift;
    }
    return sum + rest;
}

// Glyph data by id through loca, checked against glyf; the loca size is checked up front.
class Outlines {
  public:
    Outlines(std::string_view loca, std::string_view glyf, bool longOffsets)
        : loca_(loca), glyf_(glyf), long_(longOffsets) {}

    std::optional<std::string_view> Glyph(uint16_t id) const {
        const size_t begin = Offset(id);
        const size_t end = Offset(id + 1);
        if (begin > end || end > glyf_.size()) {
            return std::nullopt;
        }
        return glyf_.substr(begin, end - begin);
    }

  private:
    size_t Offset(size_t index) const {
        return long_ ? Read32(loca_, index * 4) : size_t{Read16(loca_, index * 2)} * 2;
    }

    std::string_view loca_;
    std::string_view glyf_;
    bool long_;
};

// Adds the glyphs a composite glyph is built from to `pending`; false when its records run
// past the glyph's data. Simple and empty glyphs add nothing.
bool AddComponents(std::string_view glyph, std::vector<uint16_t>& pending) {
    if (glyph.empty()) {
        return true;
    }
    if (glyph.size() < kGlyphHeaderSize) {
        return false;
    }
    if (static_cast<int16_t>(Read16(glyph, 0)) >= 0) {
        return true;
    }
    size_t at = kGlyphHeaderSize;
    uint16_t flags = 0;
    do {
        if (at + 4 > glyph.size()) {
            return false;
        }
        flags = Read16(glyph, at);
        pending.push_back(Read16(glyph, at + 2));
        at += 4 + ((flags & kArgsAreWords) != 0 ? 4 : 2);
        if ((flags & kHaveScale) != 0) {
            at += 2;
        } else if ((flags & kHaveXYScale) != 0) {
            at += 4;
        } else if ((flags & kHaveTwoByTwo) != 0) {
            at += 8;
        }
        if (at > glyph.size()) {
            return false;
        }
    } while ((flags & kMoreComponents) != 0);
    return true;
}

struct Table {
    std::array<char, 4> tag;
    std::string data;
};

std::string Assemble(std::vector<Table> tables) {
    std::sort(tables.begin(), tables.end(),
              [](const Table& a, const Table& b) { return a.tag < b.tag; });
    const auto count = static_cast<uint16_t>(tables.size());
    uint16_t entrySelector = 0;
    while ((2u << entrySelector) <= count) {
        ++entrySelector;
    }
    const auto searchRange = static_cast<uint16_t>((1u << entrySelector) * 16);

    std::string out;
    Append32(out, 0x00010000);
    Append16(out, count);
    Append16(out, searchRange);
    Append16(out, entrySelector);
    Append16(out, static_cast<uint16_t>(count * 16 - searchRange));
    size_t offset = out.size() + tables.size() * 16;
    for (const Table& t : tables) {
        out.append(t.tag.data(), t.tag.size());
        Append32(out, Checksum(t.data));
        Append32(out, static_cast<uint32_t>(offset));
        Append32(out, static_cast<uint32_t>(t.data.size()));
        offset += (t.data.size() + 3) / 4 * 4;
    }
    size_t headAt = 0;
    for (const Table& t : tables) {
        if (std::string_view(t.tag.data(), t.tag.size()) == "head") {
            headAt = out.size();
        }
        out += t.data;
        PadTo4(out);
    }
    // The head table went in with a zero adjustment, so its own checksum stays right.
    Write32(out, headAt + kHeadChecksumAdjustment, kChecksumMagic - Checksum(out));
    return out;
}

std::array<char, 4> Tag(std::string_view tag) {
    return {tag[0], tag[1], tag[2], tag[3]};
}

}  // namespace

std::optional<std::string> SubsetTrueType(const FontTableReader& table,
                                          const std::vector<uint16_t>& used) {
    std::string head = table("head");
    std::string maxp = table("maxp");
    std::string hhea = table("hhea");
    std::string hmtx = table("hmtx");
    const std::string loca = table("loca");
    const std::string glyf = table("glyf");
    if (head.size() < kHeadMinSize || maxp.size() < kMaxpMinSize || hhea.size() < kHheaMinSize ||
        hmtx.empty() || loca.empty() || glyf.empty()) {
        return std::nullopt;
    }
    const uint16_t locaFormat = Read16(head, kHeadIndexToLocFormat);
    const uint16_t numGlyphs = Read16(maxp, kMaxpNumGlyphs);
    // Fonts whose hhea counts more metrics than glyphs exist; the extra ones are never read.
    const uint16_t numberOfHMetrics = std::min(Read16(hhea, kHheaNumberOfHMetrics), numGlyphs);
    const size_t locaEntry = locaFormat == 0 ? 2 : 4;
    if (locaFormat > 1 || numGlyphs == 0 || numberOfHMetrics == 0 ||
        loca.size() < (size_t{numGlyphs} + 1) * locaEntry ||
        hmtx.size() < size_t{numberOfHMetrics} * 4 + (size_t{numGlyphs} - numberOfHMetrics) * 2) {
        return std::nullopt;
    }
    const Outlines outlines(loca, glyf, locaFormat == 1);

    // Each glyph is taken once, so the walk ends on composites that refer to themselves.
    std::vector<bool> keep(numGlyphs, false);
    std::vector<std::string_view> data(numGlyphs);
    std::vector<uint16_t> pending(used.rbegin(), used.rend());
    pending.push_back(0);
    uint16_t last = 0;
    while (!pending.empty()) {
        const uint16_t id = pending.back();
        pending.pop_back();
        if (id >= numGlyphs || keep[id]) {
            continue;
        }
        const std::optional<std::string_view> glyph = outlines.Glyph(id);
        if (!glyph || !AddComponents(*glyph, pending)) {
            return std::nullopt;
        }
        keep[id] = true;
        data[id] = *glyph;
        last = std::max(last, id);
    }

    // Glyphs past the last one kept are left out; the ids before it stay as they were.
    const auto outGlyphs = static_cast<uint16_t>(last + 1);
    std::vector<size_t> offsets(size_t{outGlyphs} + 1);
    std::string newGlyf;
    for (size_t id = 0; id < outGlyphs; ++id) {
        offsets[id] = newGlyf.size();
        if (keep[id]) {
            newGlyf += data[id];
            PadTo4(newGlyf);
        }
    }
    offsets[outGlyphs] = newGlyf.size();

    const bool shortLoca = newGlyf.size() <= kShortLocaLimit;
    std::string newLoca;
    newLoca.reserve(offsets.size() * (shortLoca ? 2 : 4));
    for (const size_t offset : offsets) {
        if (shortLoca) {
            Append16(newLoca, static_cast<uint16_t>(offset / 2));
        } else {
            Append32(newLoca, static_cast<uint32_t>(offset));
        }
    }

    Write16(head, kHeadIndexToLocFormat, shortLoca ? 0 : 1);
    Write32(head, kHeadChecksumAdjustment, 0);
    Write16(maxp, kMaxpNumGlyphs, outGlyphs);
    const uint16_t outHMetrics = std::min(numberOfHMetrics, outGlyphs);
    Write16(hhea, kHheaNumberOfHMetrics, outHMetrics);
    hmtx.resize(size_t{outHMetrics} * 4 + (size_t{outGlyphs} - outHMetrics) * 2);
    // Glyphs left out get zero metrics, which compress to nearly nothing, as their outlines
    // do. The advance of the last full entry also serves every glyph after it, so it stays.
    for (size_t id = 0; id < outGlyphs; ++id) {
        if (keep[id]) {
            continue;
        }
        if (id < outHMetrics) {
            if (id + 1 < outHMetrics) {
                Write16(hmtx, id * 4, 0);
            }
            Write16(hmtx, id * 4 + 2, 0);
        } else {
            Write16(hmtx, size_t{outHMetrics} * 4 + (id - outHMetrics) * 2, 0);
        }
    }

    std::vector<Table> tables;
    tables.push_back({Tag("head"), std::move(head)});
    tables.push_back({Tag("hhea"), std::move(hhea)});
    tables.push_back({Tag("hmtx"), std::move(hmtx)});
    tables.push_back({Tag("maxp"), std::move(maxp)});
    tables.push_back({Tag("loca"), std::move(newLoca)});
    tables.push_back({Tag("glyf"), std::move(newGlyf)});
    for (const std::string_view tag : {"cvt ", "fpgm", "prep"}) {
        std::string copied = table(tag);
        if (!copied.empty()) {
            tables.push_back({Tag(tag), std::move(copied)});
        }
    }
    return Assemble(std::move(tables));
}

bool SubsetMayBeEmbedded(std::string_view os2) {
    if (os2.size() < kOs2FsType + 2) {
        return true;
    }
    const uint16_t fsType = Read16(os2, kOs2FsType);
    // Old fonts may set several of the usage bits: the least restrictive one counts.
    const bool restricted =
        (fsType & kRestrictedLicense) != 0 && (fsType & (kPreviewAndPrint | kEditable)) == 0;
    return !restricted && (fsType & (kNoSubsetting | kBitmapOnly)) == 0;
}

}  // namespace scopra
