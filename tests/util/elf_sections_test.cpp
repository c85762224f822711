/*
 * Tests ReadElfSection and ReadElfSectionFromBytes, which return the contents of a named ELF
 * section or nothing. ElfBuilder writes small images of both classes and both byte orders so that
 * each combination of lookups is checked. The running test binary serves as a real file.
 * Corrupted, truncated and random images check that malformed headers yield nothing instead of
 * reads beyond the data.
 */
#include "util/elf_sections.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace scopra {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes a minimal ELF image: header, the named sections' contents, a name table and the
// section table (a null section first, the name table last).
class ElfBuilder {
  public:
    // wide selects the 64-bit layout, and bigEndian sets the byte order of every value Put writes.
    ElfBuilder(bool wide, bool bigEndian) : wide_(wide), bigEndian_(bigEndian) {}

    // Sections are laid out in the order added, and a name may be added twice.
    void Add(const std::string& name, const std::string& content) {
        sections_.push_back({name, content});
    }

    Bytes Build() const {
        // The header is 64 bytes for the 64-bit class and 52 bytes for the 32-bit class; section
        // entries are 64 or 40 bytes.
        const size_t headerSize = wide_ ? 64 : 52;
        const size_t entrySize = wide_ ? 64 : 40;
        Bytes image(headerSize, 0);
        std::memcpy(image.data(),
                    "\x7f"
                    "ELF",
                    4);
        // Identification bytes: class 2 or 1, byte order 2 for big-endian or 1 for little-endian,
        // and version 1.
        image[4] = wide_ ? 2 : 1;
        image[5] = bigEndian_ ? 2 : 1;
        image[6] = 1;

        // The name table begins with a zero byte, so name offset 0 is the empty name of the null
        // section.
        std::string names(1, '\0');
        std::vector<std::pair<size_t, size_t>> placed;  // offset, name offset
        for (const auto& [name, content] : sections_) {
            // Each content is placed directly after the header or the previous content, and its
            // content offset and name offset are recorded.
            placed.push_back({image.size(), names.size()});
            image.insert(image.end(), content.begin(), content.end());
            names += name;
            names += '\0';
        }
        size_t namesNameOffset = names.size();
        names += ".shstrtab";
        names += '\0';
        size_t namesOffset = image.size();
        image.insert(image.end(), names.begin(), names.end());

        size_t tableOffset = image.size();
        // The count is the added sections plus the null entry and the name table entry.
        size_t count = sections_.size() + 2;
        // resize fills with zeros, so entry 0 stays the null section and unset entry fields stay
        // zero.
        image.resize(tableOffset + count * entrySize, 0);
        for (size_t i = 0; i < sections_.size(); ++i) {
            Entry(image, tableOffset + (i + 1) * entrySize, placed[i].second, placed[i].first,
                  sections_[i].second.size());
        }
        Entry(image, tableOffset + (count - 1) * entrySize, namesNameOffset, namesOffset,
              names.size());

        // The section table offset lies at 0x28 in the 64-bit header and at 0x20 in the 32-bit
        // header.
        size_t fields = wide_ ? 0x28 : 0x20;
        Put(image, fields, wide_ ? 8 : 4, tableOffset);
        fields += wide_ ? 8 : 4;
        // After the table offset and the 4-byte flags come the header size and the program table
        // fields; the entry size lies 10 bytes on, the count at 12 and the name table index at 14.
        Put(image, fields + 10, 2, entrySize);
        Put(image, fields + 12, 2, count);
        Put(image, fields + 14, 2, count - 1);
        return image;
    }

    // Writes past the end of the image are silently skipped; the method is public so that tests
    // can corrupt a built image.
    void Put(Bytes& image, size_t at, int width, uint64_t value) const {
        if (at + static_cast<size_t>(width) > image.size())
            return;
        for (int i = 0; i < width; ++i) {
            int shift = bigEndian_ ? 8 * (width - 1 - i) : 8 * i;
            image[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> shift);
        }
    }

  private:
    // Fills the name offset, the type at +4, and the offset and size of the contents at 0x18 and
    // 0x20 in the 64-bit layout or at 0x10 and 0x14 in the 32-bit layout.
    void Entry(Bytes& image, size_t at, uint64_t name, uint64_t offset, uint64_t size) const {
        Put(image, at, 4, name);
        Put(image, at + 4, 4, 1);  // PROGBITS
        Put(image, at + (wide_ ? 0x18 : 0x10), wide_ ? 8 : 4, offset);
        Put(image, at + (wide_ ? 0x20 : 0x14), wide_ ? 8 : 4, size);
    }

    bool wide_;
    bool bigEndian_;
    std::vector<std::pair<std::string, std::string>> sections_;
};

std::string Text(const std::optional<Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

TEST(ReadElfSection, BothClassesAndByteOrders) {
    for (bool wide : {false, true}) {
        for (bool bigEndian : {false, true}) {
            ElfBuilder builder(wide, bigEndian);
            builder.Add("TARVEX", "marker");
            builder.Add("TARVEX2", "other");
            builder.Add("VERSIONINFO", std::string("\x01\x00\x02\x00\x03\x00\x04\x00", 8));
            builder.Add("TARVEX", "second");
            builder.Add("EMPTY", "");
            Bytes image = builder.Build();
            SCOPED_TRACE(std::string(wide ? "64" : "32") + (bigEndian ? " big" : " little"));
            EXPECT_EQ(Text(ReadElfSectionFromBytes(image, "TARVEX")), "marker");  // the first
            EXPECT_EQ(Text(ReadElfSectionFromBytes(image, "TARVEX2")), "other");
            EXPECT_EQ(ReadElfSectionFromBytes(image, "VERSIONINFO")->size(), 8u);
            EXPECT_EQ(Text(ReadElfSectionFromBytes(image, "EMPTY")), "");
            // A prefix of an existing name must not match.
            EXPECT_FALSE(ReadElfSectionFromBytes(image, "TARVE"));
            EXPECT_FALSE(ReadElfSectionFromBytes(image, "MISSING"));
        }
    }
}

TEST(ReadElfSection, RealBinary) {
    // /proc/self/exe is the running test binary itself.
    std::optional<Bytes> text = ReadElfSection("/proc/self/exe", ".text");
    ASSERT_TRUE(text);
    EXPECT_GT(text->size(), 1000u);
    EXPECT_TRUE(ReadElfSection("/proc/self/exe", ".shstrtab"));
    EXPECT_FALSE(ReadElfSection("/proc/self/exe", "NO-SUCH-SECTION"));
    EXPECT_FALSE(ReadElfSection("/nonexistent/file", ".text"));
    EXPECT_FALSE(ReadElfSection("/proc/self", ".text"));  // a folder
}

TEST(ReadElfSection, HostileHeadersStayInBounds) {
    ElfBuilder builder(true, false);
    builder.Add("A", "content");
    const Bytes good = builder.Build();
    ASSERT_EQ(Text(ReadElfSectionFromBytes(good, "A")), "content");
    // The section table is the last three 64-byte entries: the null section, A and the name table.
    const size_t table = good.size() - 3 * 64;
    const size_t entryA = table + 64;
    const size_t entryNames = table + 128;

    auto broken = [&](size_t at, int width, uint64_t value) {
        Bytes image = good;
        // Corrupts a copy, so each case changes one field of the good image.
        builder.Put(image, at, width, value);
        return image;
    };
    // Section contents beyond the end, offsets that wrap round, a name beyond the name table,
    // a table that does not fit, entry sizes too small, absurd counts.
    const Bytes cases[] = {
        broken(entryA + 0x20, 8, good.size()),
        broken(entryA + 0x18, 8, ~uint64_t{0} - 2),
        broken(entryA + 0x20, 8, ~uint64_t{0}),
        broken(entryA, 4, 0xFFFFFFFF),
        broken(entryNames + 0x20, 8, 2),  // the name "A" would lack its terminating zero
        broken(entryNames + 0x18, 8, good.size() + 100),
        broken(0x28, 8, good.size() - 10),
        broken(0x28, 8, ~uint64_t{0} - 63),
        broken(0x3A, 2, 16),
        broken(0x3C, 2, 0xFFFF),
        broken(0x3E, 2, 0xFFFF),
        broken(0x3C, 2, 0),  // extended count from the null section: 0
    };
    // In entry A the cases break the size at 0x20, the offset at 0x18 or the name at 0; in the
    // name table entry they break the size or the offset. In the header they break the table
    // offset at 0x28, the entry size at 0x3A, the count at 0x3C or the name table index at 0x3E.
    for (const Bytes& image : cases)
        EXPECT_FALSE(ReadElfSectionFromBytes(image, "A"));

    // Every truncation of a valid image either finds the section whole or finds nothing.
    for (size_t length = 0; length < good.size(); ++length) {
        // Any prefix may give no result, but if A is found its content must be complete.
        std::optional<Bytes> found =
            ReadElfSectionFromBytes(std::span<const uint8_t>(good.data(), length), "A");
        if (found) {
            EXPECT_EQ(Text(found), "content");
        }
    }
}

TEST(ReadElfSection, GarbageIsNoElf) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Between 0 and 299 random bytes.
        Bytes image(static_cast<size_t>(random() % 300));
        for (uint8_t& b : image)
            b = static_cast<uint8_t>(random());
        // In half the rounds the image starts with the 64-bit little-endian identification, so the
        // parse gets past the magic check.
        if (image.size() >= 6 && round % 2 == 0) {
            std::memcpy(image.data(),
                        "\x7f"
                        "ELF\x02\x01",
                        6);
        }
        EXPECT_FALSE(ReadElfSectionFromBytes(image, "TARVEX"));
    }
    // An empty image must give nothing as well.
    EXPECT_FALSE(ReadElfSectionFromBytes({}, "TARVEX"));
}

}  // namespace
}  // namespace scopra
