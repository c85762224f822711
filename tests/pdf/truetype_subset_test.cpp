// Font subsets for PDF output: a real font's subset read back by Qt's font loader (outlines
// under the same ids, the rest empty), the file layout checked byte by byte, composites kept
// with their parts, and broken fonts refused without reading past their tables.
#include "pdf/truetype_subset.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace scopra {
namespace {

using Tables = std::map<std::string, std::string, std::less<>>;

// One pixel size serves the source font and every subset, so their outlines compare element by
// element.
constexpr qreal kPixelSize = 64;

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "truetype-subset-test";
    static char* argv[] = {name, nullptr};
    // Without a display the offscreen platform lets QGuiApplication start; a QT_QPA_PLATFORM the
    // caller has set is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Created once and never deleted, so all tests in the binary share one application.
    static auto* app = new QGuiApplication(argc, argv);
    return *app;
}

// Big-endian 16-bit read, as TrueType stores it, through at(), which throws rather than reading
// past the string; the bytes 0x01 0x2C give 300.
uint16_t U16(std::string_view s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s.at(at)) << 8 |
                                 static_cast<uint8_t>(s.at(at + 1)));
}

// Two big-endian halves: the bytes 00 01 00 00 give 0x00010000.
uint32_t U32(std::string_view s, size_t at) {
    return static_cast<uint32_t>(U16(s, at)) << 16 | U16(s, at + 2);
}

// Overwrites two bytes in place, high byte first; the string must already be long enough.
void Put16(std::string& s, size_t at, uint16_t v) {
    s.at(at) = static_cast<char>(v >> 8);
    s.at(at + 1) = static_cast<char>(v);
}

std::string Be16(uint16_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Be32(uint32_t v) {
    return Be16(static_cast<uint16_t>(v >> 16)) + Be16(static_cast<uint16_t>(v));
}

// TrueType table checksum: the data is padded with zeros to a multiple of 4 and summed as
// big-endian 32-bit words, wrapping modulo 2^32. For 5 bytes, 3 zeros are added and two words are
// summed.
uint32_t Checksum(std::string_view data) {
    std::string padded(data);
    padded.append((4 - padded.size() % 4) % 4, '\0');
    uint32_t sum = 0;
    for (size_t at = 0; at < padded.size(); at += 4) {
        sum += U32(padded, at);
    }
    return sum;
}

// Serves tables by tag as the subsetter asks for them, and an empty string for a missing tag; the
// lambda holds a reference, so the tables must outlive the reader.
FontTableReader ReaderOf(const Tables& tables) {
    return [&tables](std::string_view tag) {
        const auto it = tables.find(tag);
        return it == tables.end() ? std::string() : it->second;
    };
}

// A glyph's advance and left side bearing: glyphs after the last full hmtx entry share its
// advance.
std::pair<uint16_t, uint16_t> Metrics(const Tables& t, uint16_t id) {
    // numberOfHMetrics sits at offset 34 of hhea.
    const uint16_t full = U16(t.at("hhea"), 34);
    const std::string& hmtx = t.at("hmtx");
    if (id < full) {
        return {U16(hmtx, id * 4u), U16(hmtx, id * 4u + 2)};
    }
    // Example: with 2 full entries, glyph 5 takes its advance from entry 1 at byte 4 and its side
    // bearing from byte 8 + (5 - 2) * 2 = 14.
    return {U16(hmtx, (full - 1u) * 4), U16(hmtx, full * 4u + (id - full) * 2u)};
}

// A glyph's bytes through the font's own loca; empty when out of range.
std::string GlyphData(const Tables& t, uint16_t id) {
    const std::string& loca = t.at("loca");
    // indexToLocFormat at offset 50 of head: 1 means 32-bit offsets, anything else 16-bit offsets
    // stored halved.
    const bool isLong = U16(t.at("head"), 50) == 1;
    const size_t entry = isLong ? 4 : 2;
    // A glyph needs entries id and id + 1; with short offsets, glyph 3 needs 10 bytes of loca.
    if ((size_t{id} + 2) * entry > loca.size()) {
        return {};
    }
    const auto offset = [&](size_t i) {
        // Short entries hold half the byte offset, so they are doubled.
        return isLong ? size_t{U32(loca, i * 4)} : size_t{U16(loca, i * 2)} * 2;
    };
    return t.at("glyf").substr(offset(id), offset(id + 1) - offset(id));
}

// The tables of a subset, after checking the file's layout: directory sorted with its search
// fields right, tables aligned and inside the file, every checksum and the head's adjustment
// right, only the tables we write, every glyph starting on 4 bytes.
Tables CheckedTables(std::string_view font) {
    Tables tables;
    // A written subset is padded to whole 32-bit words, which the whole-file checksum below relies
    // on.
    if (font.size() < 12 || font.size() % 4 != 0) {
        ADD_FAILURE() << "file size " << font.size();
        return tables;
    }
    // sfnt version 1.0, the tag for TrueType outlines.
    EXPECT_EQ(U32(font, 0), 0x00010000u);
    const uint16_t count = U16(font, 4);
    // searchRange, entrySelector and rangeShift follow from the largest power of two not above the
    // table count; for 9 tables pow2 is 8, which gives 128, 3 and 16.
    uint16_t pow2 = 1;
    while (pow2 * 2 <= count) {
        pow2 *= 2;
    }
    EXPECT_EQ(U16(font, 6), pow2 * 16);
    EXPECT_EQ(1 << U16(font, 8), pow2);
    EXPECT_EQ(U16(font, 10), count * 16 - pow2 * 16);
    std::string previous;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 12 + i * 16;
        const std::string tag(font.substr(entry, 4));
        const uint32_t offset = U32(font, entry + 8);
        const uint32_t length = U32(font, entry + 12);
        // Tags must rise strictly, so the directory is sorted and holds no duplicates.
        EXPECT_LT(previous, tag);
        previous = tag;
        // A table that is not on 4 bytes or runs past the file is reported and skipped, so the
        // substr calls below stay in range.
        if (offset % 4 != 0 || offset + size_t{length} > font.size()) {
            ADD_FAILURE() << tag << " at " << offset << " length " << length;
            continue;
        }
        std::string data(font.substr(offset, length));
        // head's checkSumAdjustment at offset 8 counts as zero in head's own checksum.
        if (tag == "head") {
            data.replace(8, 4, 4, '\0');
        }
        EXPECT_EQ(U32(font, entry + 4), Checksum(data)) << tag;
        // Stored as written, with head's adjustment left in place.
        tables[tag] = font.substr(offset, length);
    }
    // With the adjustment set, the whole file sums to the constant the TrueType format fixes.
    EXPECT_EQ(Checksum(font), 0xB1B0AFBAu);
    std::set<std::string> tags;
    for (const auto& [tag, data] : tables) {
        tags.insert(tag);
    }
    const std::set<std::string> allowed = {"cvt ", "fpgm", "glyf", "head", "hhea",
                                           "hmtx", "loca", "maxp", "prep"};
    // Each tag present must be an allowed one; which of them are required is checked next.
    EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), tags.begin(), tags.end()));
    for (const char* needed : {"glyf", "head", "hhea", "hmtx", "loca", "maxp"}) {
        if (tables.count(needed) == 0) {
            ADD_FAILURE() << "no " << needed;
            // Returning early keeps the at() calls below from throwing on a missing table.
            return tables;
        }
    }
    const uint16_t numGlyphs = U16(tables.at("maxp"), 4);
    const bool isLong = U16(tables.at("head"), 50) == 1;
    // loca needs numGlyphs + 1 entries; the last one marks where the final glyph ends.
    EXPECT_GE(tables.at("loca").size(), (size_t{numGlyphs} + 1) * (isLong ? 4 : 2));
    for (size_t i = 0; i + (isLong ? 4 : 2) <= tables.at("loca").size(); i += isLong ? 4 : 2) {
        const size_t offset = isLong ? U32(tables.at("loca"), i) : U16(tables.at("loca"), i) * 2u;
        // Every glyph start, and the end of glyf, lies on a 4-byte boundary.
        EXPECT_EQ(offset % 4, 0u) << "loca entry " << i;
    }
    const uint16_t hMetrics = U16(tables.at("hhea"), 34);
    // hmtx holds hMetrics full 4-byte entries and then one 2-byte side bearing for each remaining
    // glyph; 2 full entries among 5 glyphs give 8 + 6 = 14 bytes.
    EXPECT_EQ(tables.at("hmtx").size(), hMetrics * 4u + (numGlyphs - hMetrics) * 2u);
    return tables;
}

// Kept glyphs carry their original bytes, padded with zeros to 4.
::testing::AssertionResult SameGlyph(const std::string& original, const std::string& kept) {
    // The kept size is the original rounded up to 4 (31 bytes become 32), the prefix must match
    // and the padding must be zero; two empty glyphs also match.
    if (kept.size() != (original.size() + 3) / 4 * 4 ||
        kept.compare(0, original.size(), original) != 0 ||
        kept.find_first_not_of('\0', original.size()) != std::string::npos) {
        return ::testing::AssertionFailure()
               << "original " << original.size() << " bytes, kept " << kept.size();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SamePath(const QPainterPath& expected, const QPainterPath& actual) {
    if (expected.elementCount() != actual.elementCount()) {
        return ::testing::AssertionFailure() << expected.elementCount() << " elements expected, "
                                             << actual.elementCount() << " found";
    }
    for (int i = 0; i < expected.elementCount(); ++i) {
        const QPainterPath::Element e = expected.elementAt(i);
        const QPainterPath::Element a = actual.elementAt(i);
        // Coordinates compare exactly, since both paths come from one pixel size.
        if (e.type != a.type || e.x != a.x || e.y != a.y) {
            return ::testing::AssertionFailure()
                   << "element " << i << ": (" << e.x << ", " << e.y << ") expected, (" << a.x
                   << ", " << a.y << ") found";
        }
    }
    return ::testing::AssertionSuccess();
}

// Liberation Sans as Qt reads it; tests skip where it is not installed.
class RealFontTest : public ::testing::Test {
  protected:
    // Runs once for the suite; if the file cannot be opened, font_ stays invalid and SetUp skips
    // each test.
    static void SetUpTestSuite() {
        App();
        const QString path =
            QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        // Each subset must come out smaller than this whole file.
        fileSize_ = file.size();
        font_ = QRawFont(path, kPixelSize);
        // Only tables a subset may hold are read; ones the font lacks are left out of tables_ and
        // read back as empty.
        for (const char* tag :
             {"head", "hhea", "hmtx", "maxp", "loca", "glyf", "cvt ", "fpgm", "prep"}) {
            const QByteArray data = font_.fontTable(tag);
            if (!data.isEmpty()) {
                tables_[tag] = data.toStdString();
            }
        }
    }

    // Qt's font engines are gone by the time statics are destroyed.
    static void TearDownTestSuite() { font_ = QRawFont(); }

    void SetUp() override {
        if (!font_.isValid()) {
            GTEST_SKIP() << "Liberation Sans not installed";
        }
    }

    static std::vector<uint16_t> GlyphsOf(const QString& text) {
        std::vector<uint16_t> ids;
        // TrueType glyph ids fit in 16 bits, so the narrowing keeps any valid id.
        for (const quint32 id : font_.glyphIndexesForString(text)) {
            ids.push_back(static_cast<uint16_t>(id));
        }
        return ids;
    }

    // The subset read back by Qt, with its layout checked.
    static QRawFont Subset(const std::vector<uint16_t>& used, Tables* subsetTables = nullptr) {
        // Subsets the same tables that font_ draws from, so outlines and bytes can be compared
        // with the original.
        const std::optional<std::string> subset = SubsetTrueType(ReaderOf(tables_), used);
        if (!subset) {
            ADD_FAILURE() << "no subset";
            return {};
        }
        EXPECT_LT(static_cast<qint64>(subset->size()), fileSize_);
        Tables tables = CheckedTables(*subset);
        if (subsetTables != nullptr) {
            *subsetTables = std::move(tables);
        }
        // Qt loads the subset's bytes, so a file it rejects shows up as an invalid font.
        QRawFont raw(QByteArray(subset->data(), static_cast<qsizetype>(subset->size())),
                     kPixelSize);
        EXPECT_TRUE(raw.isValid());
        return raw;
    }

    // Shared by all tests in the suite and filled once by SetUpTestSuite.
    static inline QRawFont font_;
    static inline Tables tables_;
    static inline qint64 fileSize_ = 0;
};

TEST_F(RealFontTest, TextGlyphsKeepTheirOutlinesAndIdsAndTheRestIsEmpty) {
    // The used text shares no letter with the unused one below.
    std::vector<uint16_t> used = GlyphsOf(QStringLiteral("Kraft 12,5 kN / Weg 3.0 mm"));
    const std::vector<uint16_t> unused = GlyphsOf(QStringLiteral("QXZjqz"));
    used.push_back(used.front());  // duplicates and ids past the font's glyphs are harmless
    used.push_back(60000);
    Tables tables;
    const QRawFont subset = Subset(used, &tables);
    ASSERT_TRUE(subset.isValid());
    for (const uint16_t id : used) {
        // 60000 names no glyph in either font, so only real ids are compared.
        if (id < 60000) {
            EXPECT_TRUE(SamePath(font_.pathForGlyph(id), subset.pathForGlyph(id)))
                << "glyph " << id;
            // GlyphData walks each font's own loca, so this checks that the kept bytes sit under
            // the same id.
            EXPECT_TRUE(SameGlyph(GlyphData(tables_, id), GlyphData(tables, id))) << "glyph " << id;
            // Also holds for ids past numberOfHMetrics, which read the shared advance.
            EXPECT_EQ(Metrics(tables, id), Metrics(tables_, id)) << "glyph " << id;
        }
    }
    for (const uint16_t id : unused) {
        EXPECT_FALSE(font_.pathForGlyph(id).isEmpty());
        EXPECT_TRUE(subset.pathForGlyph(id).isEmpty()) << "glyph " << id;
    }
    // Glyphs left out have zero metrics, so that their part of hmtx packs away like their
    // outlines.
    const uint16_t subsetGlyphs = U16(tables.at("maxp"), 4);
    // The bound stops before the last full hmtx entry, whose advance later glyphs share and which
    // may therefore stay; glyph 0 is always kept.
    for (uint16_t id = 1; id + 1 < std::min(subsetGlyphs, U16(tables.at("hhea"), 34)); ++id) {
        if (std::find(used.begin(), used.end(), id) == used.end()) {
            EXPECT_EQ(Metrics(tables, id), std::make_pair(uint16_t{0}, uint16_t{0})) << id;
        }
    }
    // Glyph 0 is kept although the text never asked for it.
    EXPECT_TRUE(SameGlyph(GlyphData(tables_, 0), GlyphData(tables, 0)));
    // Hinting programs go along unchanged, since kept glyphs' instructions call into them.
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        if (tables_.count(tag) != 0) {
            // A missing copy compares as empty and fails against the original's bytes.
            EXPECT_EQ(tables.count(tag) != 0 ? tables.at(tag) : std::string(), tables_.at(tag))
                << tag;
        }
    }
    EXPECT_EQ(U16(tables.at("head"), 50), 0) << "a small subset fits short loca offsets";
    // The subset's glyf is under a tenth of the original's.
    EXPECT_LT(tables.at("glyf").size() * 10, tables_.at("glyf").size());
}

// All glyphs make a glyf too large for short loca offsets: the long form must be written.
TEST_F(RealFontTest, EveryGlyphKeptNeedsLongOffsets) {
    // Every id from 0 to numGlyphs - 1, each once and in order.
    const uint16_t numGlyphs = U16(tables_.at("maxp"), 4);
    std::vector<uint16_t> used(numGlyphs);
    for (uint16_t id = 0; id < numGlyphs; ++id) {
        used[id] = id;
    }
    Tables tables;
    const QRawFont subset = Subset(used, &tables);
    ASSERT_TRUE(subset.isValid());
    // indexToLocFormat 1 marks long offsets.
    EXPECT_EQ(U16(tables.at("head"), 50), 1);
    EXPECT_EQ(U16(tables.at("maxp"), 4), numGlyphs);
    for (uint16_t id = 0; id < numGlyphs; ++id) {
        EXPECT_TRUE(SamePath(font_.pathForGlyph(id), subset.pathForGlyph(id))) << "glyph " << id;
    }
}

TEST_F(RealFontTest, AccentedLetterKeepsTheGlyphsItIsBuiltFrom) {
    std::optional<uint16_t> composite;
    for (const uint16_t id : GlyphsOf(QStringLiteral("ÄÖÜäöüéèàçñ"))) {
        const std::string data = GlyphData(tables_, id);
        // A negative numberOfContours marks a composite; its 10-byte header is followed by the
        // first record, with the flags at 10 and the part's glyph id at 12.
        if (data.size() >= 10 && static_cast<int16_t>(U16(data, 0)) < 0) {
            composite = id;
            break;
        }
    }
    if (!composite) {
        GTEST_SKIP() << "no composite accented letter in this font";
    }
    const uint16_t firstPart = U16(GlyphData(tables_, *composite), 12);
    // Only the composite is asked for; its part has to come along by itself.
    const QRawFont subset = Subset({*composite});
    ASSERT_TRUE(subset.isValid());
    EXPECT_FALSE(font_.pathForGlyph(*composite).isEmpty());
    EXPECT_TRUE(SamePath(font_.pathForGlyph(*composite), subset.pathForGlyph(*composite)));
    EXPECT_TRUE(SamePath(font_.pathForGlyph(firstPart), subset.pathForGlyph(firstPart)));
    // This rules out both paths being empty and so comparing equal.
    EXPECT_FALSE(subset.pathForGlyph(firstPart).isEmpty());
}

// Hand-made fonts: glyph 0 and 1..4 are simple squares, composites follow.
constexpr uint16_t kWords = 0x0001;
// Component flag bits: arguments as words, one scale, separate x and y scales, a 2x2 matrix, and
// kMore for a record that has another after it.
constexpr uint16_t kScale = 0x0008;
constexpr uint16_t kMore = 0x0020;
constexpr uint16_t kXYScale = 0x0040;
constexpr uint16_t kTwoByTwo = 0x0080;

std::string Square() {
    // The four on-curve points, from 16-bit deltas, are (0,0), (100,0), (100,100) and (0,100).
    std::string g = Be16(1) + Be16(0) + Be16(0) + Be16(100) + Be16(100);  // contours, bbox
    g += Be16(3) + Be16(0);                                               // end point, no code
    g += std::string(4, '\x01');                                          // on-curve, 16-bit
    for (const int16_t d : {0, 100, 0, -100, 0, 0, 100, 0}) {
        g += Be16(static_cast<uint16_t>(d));
    }
    return g;  // 31 bytes: the next glyph starts unaligned in the source font
}

struct Part {
    uint16_t flags;
    uint16_t glyph;
};

// Argument and transform bytes are 0x7F so that a record read with the wrong size shows up
// as a glyph id nowhere in the font.
std::string Composite(const std::vector<Part>& parts) {
    // numberOfContours -1 and a zero bounding box head the composite.
    std::string g = Be16(0xFFFF) + std::string(8, '\0');
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto flags =
            static_cast<uint16_t>(parts[i].flags | (i + 1 < parts.size() ? kMore : 0));
        g += Be16(flags) + Be16(parts[i].glyph);
        // Arguments take 2 bytes, or 4 with kWords; a transform adds 2, 4 or 8, and the first flag
        // that matches decides. kWords with kTwoByTwo gives 4 + 8 = 12 bytes.
        size_t extra = (flags & kWords) != 0 ? 4 : 2;
        extra += (flags & kScale) != 0      ? 2
                 : (flags & kXYScale) != 0  ? 4
                 : (flags & kTwoByTwo) != 0 ? 8
                                            : 0;
        g.append(extra, '\x7F');
    }
    return g;
}

Tables MakeFont(const std::vector<std::string>& glyphs) {
    const auto count = static_cast<uint16_t>(glyphs.size());
    Tables t;
    std::string& head = t["head"];
    // Version, revision, checkSumAdjustment 0, magic number, flags, unitsPerEm 1000, zeroed dates
    // and bounding box, macStyle, lowestRecPPEM 8, direction hint 2, then indexToLocFormat 0 at
    // offset 50 and glyphDataFormat.
    head = Be32(0x00010000) + Be32(0x00010000) + Be32(0) + Be32(0x5F0F3CF5) + Be16(0) + Be16(1000) +
           std::string(16, '\0') + std::string(8, '\0') + Be16(0) + Be16(8) + Be16(2) + Be16(0) +
           Be16(0);  // short loca
    // numGlyphs at offset 4, the rest zero.
    t["maxp"] = Be32(0x00010000) + Be16(count) + std::string(26, '\0');
    // numberOfHMetrics at offset 34 equals the glyph count, so every glyph has a full hmtx entry.
    t["hhea"] = Be32(0x00010000) + std::string(30, '\0') + Be16(count);
    std::string& loca = t["loca"];
    std::string& glyf = t["glyf"];
    for (const std::string& g : glyphs) {
        // Short loca stores half offsets, so each glyph is padded to an even length below.
        loca += Be16(static_cast<uint16_t>(glyf.size() / 2));
        glyf += g;
        glyf.append(glyf.size() % 2, '\0');
        t["hmtx"] += Be16(500) + Be16(0);
    }
    // The closing entry marks the end of the last glyph.
    loca += Be16(static_cast<uint16_t>(glyf.size() / 2));
    return t;
}

struct CompositeCase {
    const char* name;
    std::vector<std::string> composites;  // glyphs 5, 6, ...
    std::vector<uint16_t> used;
    std::set<uint16_t> kept;  // besides glyph 0
};

TEST(TrueTypeSubsetComposite, PartsAreFoundBehindEveryRecordForm) {
    // Each kept set is the used ids plus every part reached through composites. Cycles and
    // self-references must end, parts and used ids past the font's glyphs are dropped, and in the
    // last case glyph 5 goes unused, so its part 1 is not kept.
    const std::vector<CompositeCase> cases = {
        {"byte offsets", {Composite({{0, 1}, {0, 2}})}, {5}, {1, 2, 5}},
        {"word offsets", {Composite({{kWords, 1}, {0, 3}})}, {5}, {1, 3, 5}},
        {"scale", {Composite({{kScale, 1}, {0, 4}})}, {5}, {1, 4, 5}},
        {"x and y scale", {Composite({{kXYScale, 2}, {kWords, 3}, {0, 4}})}, {5}, {2, 3, 4, 5}},
        {"two by two", {Composite({{kWords | kTwoByTwo, 1}, {0, 2}})}, {5}, {1, 2, 5}},
        {"nested", {Composite({{0, 6}}), Composite({{kScale, 3}})}, {5}, {3, 5, 6}},
        {"cycle", {Composite({{0, 6}}), Composite({{0, 5}, {0, 1}})}, {5}, {1, 5, 6}},
        {"refers to itself", {Composite({{0, 5}, {0, 2}})}, {5}, {2, 5}},
        {"part past the glyphs", {Composite({{0, 6}, {0, 999}, {0, 2}})}, {5}, {2, 5}},
        {"only simple glyphs", {Composite({{0, 1}})}, {4, 2, 4, 6, 700}, {2, 4}},
    };
    for (const CompositeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> glyphs(5, Square());
        glyphs.insert(glyphs.end(), c.composites.begin(), c.composites.end());
        const Tables font = MakeFont(glyphs);
        const std::optional<std::string> subset = SubsetTrueType(ReaderOf(font), c.used);
        ASSERT_TRUE(subset.has_value());
        const Tables tables = CheckedTables(*subset);
        ASSERT_EQ(tables.count("loca"), 1u);
        const uint16_t numGlyphs = U16(tables.at("maxp"), 4);
        // Glyphs after the highest kept id are dropped, so maxp ends there; in the nested case 6
        // is the highest, which gives 7.
        EXPECT_EQ(numGlyphs, *c.kept.rbegin() + 1) << "glyph count ends after the last kept";
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const auto id = static_cast<uint16_t>(i);
            const bool kept = id == 0 || c.kept.count(id) != 0;
            // Ids past the subset's end count as empty.
            const std::string data = id < numGlyphs ? GlyphData(tables, id) : std::string();
            if (id < numGlyphs) {
                // Dropped glyphs get advance 0; kept ones keep the 500 MakeFont gave them.
                EXPECT_EQ(Metrics(tables, id).first, kept ? 500 : 0) << "glyph " << id;
            }
            if (kept) {
                EXPECT_TRUE(SameGlyph(GlyphData(font, id), data)) << "glyph " << id;
            } else {
                EXPECT_TRUE(data.empty()) << "glyph " << id;
            }
        }
    }
}

// A way to damage the font, and whether a subset should still come out.
struct BrokenCase {
    const char* name;
    std::function<void(Tables&)> breakFont;
    bool subsetExpected;
};

// Glyphs past the last full metrics entry take its advance, which therefore stays when the
// glyph of that entry is left out; its side bearing and every other glyph's metrics go.
TEST(TrueTypeSubsetMetrics, SharedAdvanceStaysWhenItsGlyphIsLeftOut) {
    Tables font = MakeFont(std::vector<std::string>(5, Square()));
    // Only glyphs 0 and 1 keep full entries; glyphs 2 to 4 keep only the side bearings 3, 4 and 5.
    Put16(font["hhea"], 34, 2);
    font["hmtx"] = Be16(600) + Be16(1) + Be16(700) + Be16(2) + Be16(3) + Be16(4) + Be16(5);
    // With only glyph 4 used, glyph 1's advance 700 stays because glyph 4 shares it, while its
    // bearing 2 and the bearings of glyphs 2 and 3 become 0.
    const std::optional<std::string> subset = SubsetTrueType(ReaderOf(font), {4});
    ASSERT_TRUE(subset.has_value());
    const Tables tables = CheckedTables(*subset);
    ASSERT_EQ(tables.count("hmtx"), 1u);
    EXPECT_EQ(tables.at("hmtx"),
              Be16(600) + Be16(1) + Be16(700) + Be16(0) + Be16(0) + Be16(0) + Be16(5));
}

// A font of glyph 0, a square and a composite of it, broken one way at a time.
TEST(TrueTypeSubsetBroken, MalformedFontsGiveNoSubsetOrAValidOne) {
    // loca entries are short, so halfOffset is the byte offset divided by 2.
    const auto setLoca = [](Tables& t, size_t index, uint16_t halfOffset) {
        Put16(t["loca"], index * 2, halfOffset);
    };
    // MakeFont gives squares as glyphs 0 and 1 and a composite of glyph 1 as glyph 2, with loca
    // entries 0 to 3; each case below moves one of those entries, one table or one count.
    const std::vector<BrokenCase> cases = {
        {"no head", [](Tables& t) { t.erase("head"); }, false},
        {"no maxp", [](Tables& t) { t.erase("maxp"); }, false},
        {"no hhea", [](Tables& t) { t.erase("hhea"); }, false},
        {"no hmtx", [](Tables& t) { t.erase("hmtx"); }, false},
        {"no loca", [](Tables& t) { t.erase("loca"); }, false},
        {"no glyf", [](Tables& t) { t.erase("glyf"); }, false},
        {"short head", [](Tables& t) { t["head"].resize(51); }, false},
        {"short maxp", [](Tables& t) { t["maxp"].resize(5); }, false},
        {"short hhea", [](Tables& t) { t["hhea"].resize(35); }, false},
        {"unknown loca format", [](Tables& t) { Put16(t["head"], 50, 2); }, false},
        {"no glyphs", [](Tables& t) { Put16(t["maxp"], 4, 0); }, false},
        {"truncated loca", [](Tables& t) { t["loca"].resize(t["loca"].size() - 1); }, false},
        {"more glyphs than loca holds",
         [](Tables& t) {
             // A glyph count of 4 with an hmtx entry for it, so that only loca, still three glyphs
             // long, falls short.
             t["hmtx"] += Be16(500) + Be16(0);
             Put16(t["maxp"], 4, 4);
         },
         false},
        {"glyph past the end of glyf",
         [&](Tables& t) { setLoca(t, 3, static_cast<uint16_t>(t["glyf"].size() / 2 + 2)); }, false},
        {"glyph ending before it starts", [&](Tables& t) { setLoca(t, 2, 0); }, false},
        {"glyph shorter than its header",
         [&](Tables& t) { setLoca(t, 3, static_cast<uint16_t>(U16(t["loca"], 4) + 2)); }, false},
        {"composite record cut off",
         [&](Tables& t) { setLoca(t, 3, static_cast<uint16_t>(U16(t["loca"], 6) - 1)); }, false},
        {"no horizontal metrics", [](Tables& t) { Put16(t["hhea"], 34, 0); }, false},
        {"hmtx too short", [](Tables& t) { t["hmtx"].resize(10); }, false},
        {"more metrics than glyphs", [](Tables& t) { Put16(t["hhea"], 34, 40); }, true},
        {"broken glyph nobody uses",
         [&](Tables& t) {
             // Copying the end entry makes a glyph 3 that starts at the end of glyf; its end is
             // then set far past glyf, while only glyphs 1 and 2 are asked for.
             t["loca"] += t["loca"].substr(t["loca"].size() - 2);
             t["hmtx"] += Be16(500) + Be16(0);
             Put16(t["maxp"], 4, 4);
             setLoca(t, 4, 0xFFFF);
         },
         true},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tables font = MakeFont({Square(), Square(), Composite({{kWords, 1}})});
        c.breakFont(font);
        // Asking for the composite makes the subsetter parse its record in every case.
        const std::optional<std::string> subset = SubsetTrueType(ReaderOf(font), {1, 2});
        EXPECT_EQ(subset.has_value(), c.subsetExpected);
        if (subset) {
            const Tables tables = CheckedTables(*subset);
            ASSERT_EQ(tables.count("glyf"), 1u);
            // When a subset comes out, the composite must still be in it.
            EXPECT_FALSE(GlyphData(tables, 2).empty());
        }
    }
}

TEST(SubsetMayBeEmbedded, FollowsTheLicenceBitsOfTheOs2Table) {
    const struct {
        const char* name;
        int fsType;  // -1: no OS/2 table
        bool allowed;
    } cases[] = {
        {"no OS/2 table", -1, true},
        {"installable", 0x0000, true},
        {"restricted", 0x0002, false},
        {"preview and print", 0x0004, true},
        {"editable", 0x0008, true},
        {"restricted beside preview and print (old fonts)", 0x0006, true},
        {"no subsetting", 0x0100, false},
        {"bitmaps only", 0x0204, false},
    };
    for (const auto& c : cases) {
        std::string os2;
        // fsType is written big-endian at offset 8, after version, xAvgCharWidth, usWeightClass
        // and usWidthClass.
        if (c.fsType >= 0) {
            os2.assign(8, '\0');
            os2 += Be16(static_cast<uint16_t>(c.fsType));
            os2.append(84, '\0');
        }
        EXPECT_EQ(SubsetMayBeEmbedded(os2), c.allowed) << c.name;
    }
}

}  // namespace
}  // namespace scopra
