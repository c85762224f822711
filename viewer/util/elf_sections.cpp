/*
 * Finds a named section in an ELF image through a read callback, so the same parser serves a file
 * read with pread and a byte span already in memory. ElfReader::Find first calls ReadHeader to
 * learn the word size, byte order, section table position and the index of the section-name table.
 * It then walks the section headers and compares each stored name against the requested one. Every
 * read goes through ReadAt, which refuses any range outside the image, and offsets and sizes taken
 * from the header are checked against the file size before use. ReadHeader must run before
 * SectionAt, which depends on the fields it sets.
 */
#include "elf_sections.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace scopra {
namespace {

// Reads `size` bytes at `offset` into `out`; false when they do not all lie inside the file.
using ReadAt = std::function<bool(uint64_t offset, size_t size, uint8_t* out)>;

constexpr uint8_t kClass32 = 1;
constexpr uint8_t kClass64 = 2;
constexpr uint8_t kLittleEndian = 1;
constexpr uint8_t kBigEndian = 2;
constexpr uint32_t kNoBits = 8;              // SHT_NOBITS: occupies no space in the file
constexpr uint16_t kExtendedIndex = 0xFFFF;  // SHN_XINDEX
constexpr uint64_t kMaxSections = 1u << 20;  // more than any real file; bounds the loop

// Only the section-header fields this search needs; link matters only when the name-table index is
// stored in section zero.
struct Section {
    uint32_t nameOffset = 0;
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t link = 0;
};

class ElfReader {
  public:
    ElfReader(ReadAt read, uint64_t fileSize) : read_(std::move(read)), fileSize_(fileSize) {}

    // Returns the first match in table order; a match without bytes in the file ends the search
    // with no value rather than looking at later sections.
    std::optional<std::vector<uint8_t>> Find(std::string_view name) {
        if (!ReadHeader())
            return std::nullopt;
        std::optional<Section> names = SectionAt(namesIndex_);
        if (!names || names->type == kNoBits || !InFile(names->offset, names->size)) {
            return std::nullopt;
        }
        for (uint64_t i = 0; i < count_; ++i) {
            std::optional<Section> section = SectionAt(i);
            if (!section || !NameIs(*names, section->nameOffset, name))
                continue;
            if (section->type == kNoBits || !InFile(section->offset, section->size)) {
                return std::nullopt;
            }
            std::vector<uint8_t> bytes(static_cast<size_t>(section->size));
            if (!read_(section->offset, bytes.size(), bytes.data()))
                return std::nullopt;
            return bytes;
        }
        return std::nullopt;
    }

  private:
    bool InFile(uint64_t offset, uint64_t size) const {
        // Written as a subtraction so that offset + size cannot wrap: with a file size of 100 and
        // offset 10, any size above 90 fails, including one near 2^64.
        return offset <= fileSize_ && size <= fileSize_ - offset;
    }

    // Assembles 1 to 8 bytes in the file's byte order: bytes 01 02 give 0x0102 when big-endian and
    // 0x0201 when little-endian.
    uint64_t Number(const uint8_t* p, int width) const {
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            int index = bigEndian_ ? i : width - 1 - i;
            value = (value << 8) | p[index];
        }
        return value;
    }

    // Only the 16 identification bytes are read first, because the class decides whether the full
    // header is 52 or 64 bytes long.
    bool ReadHeader() {
        uint8_t header[64];
        if (!read_(0, 16, header))
            return false;
        if (std::memcmp(header,
                        "\x7f"
                        "ELF",
                        4) != 0)
            return false;
        if (header[4] != kClass32 && header[4] != kClass64)
            return false;
        if (header[5] != kLittleEndian && header[5] != kBigEndian)
            return false;
        wide_ = header[4] == kClass64;
        bigEndian_ = header[5] == kBigEndian;
        size_t headerSize = wide_ ? 64 : 52;
        if (!read_(0, headerSize, header))
            return false;
        // e_shoff lies at 0x28 in 64-bit headers and at 0x20 in 32-bit ones.
        const uint8_t* fields = header + (wide_ ? 0x28 : 0x20);
        tableOffset_ = Number(fields, wide_ ? 8 : 4);
        fields += wide_ ? 8 : 4;
        // e_flags, e_ehsize, e_phentsize, e_phnum lie between the offset and e_shentsize.
        entrySize_ = Number(fields + 10, 2);
        count_ = Number(fields + 12, 2);
        namesIndex_ = Number(fields + 14, 2);
        // The minimum entry size matches what SectionAt reads from each entry, so a smaller
        // declared size would make entries overlap.
        if (tableOffset_ == 0 || entrySize_ < (wide_ ? 64u : 40u))
            return false;
        if (count_ == 0 || namesIndex_ == kExtendedIndex) {
            // Many sections: the real numbers stand in the first section header.
            std::optional<Section> first = SectionAt(0, true);
            if (!first)
                return false;
            if (count_ == 0)
                count_ = first->size;
            if (namesIndex_ == kExtendedIndex)
                namesIndex_ = first->link;
        }
        if (count_ == 0 || count_ > kMaxSections)
            return false;
        // The whole table must lie inside the file (the product stays below 2^36).
        return InFile(tableOffset_, count_ * entrySize_) && namesIndex_ < count_;
    }

    // Reads a fixed 40 or 64 bytes per entry; because the stride is entrySize_, any extra bytes in
    // larger entries are skipped.
    std::optional<Section> SectionAt(uint64_t index, bool ignoreCount = false) const {
        if (!ignoreCount && index >= count_)
            return std::nullopt;
        // index < 2^20 and entrySize_ < 2^16, so the product cannot overflow.
        uint64_t offset = tableOffset_ + index * entrySize_;
        // Catches a sum that wraps past 2^64 when tableOffset_ is close to the top of the range.
        if (offset < tableOffset_)
            return std::nullopt;
        uint8_t entry[64];
        size_t size = wide_ ? 64 : 40;
        if (!read_(offset, size, entry))
            return std::nullopt;
        Section section;
        section.nameOffset = static_cast<uint32_t>(Number(entry, 4));
        section.type = static_cast<uint32_t>(Number(entry + 4, 4));
        // Field offsets differ by class: 0x18, 0x20 and 0x28 in 64-bit entries, 0x10, 0x14 and
        // 0x18 in 32-bit ones.
        if (wide_) {
            section.offset = Number(entry + 0x18, 8);
            section.size = Number(entry + 0x20, 8);
            section.link = static_cast<uint32_t>(Number(entry + 0x28, 4));
        } else {
            section.offset = Number(entry + 0x10, 4);
            section.size = Number(entry + 0x14, 4);
            section.link = static_cast<uint32_t>(Number(entry + 0x18, 4));
        }
        return section;
    }

    // Compares the zero-terminated name at `nameOffset` of the name table with `name`.
    bool NameIs(const Section& names, uint32_t nameOffset, std::string_view name) const {
        // The name plus its terminating zero must lie inside the name table.
        if (nameOffset >= names.size || name.size() >= names.size - nameOffset)
            return false;
        // One byte more than the name is read so the terminator can be checked: a stored "textx"
        // does not match "text".
        std::vector<uint8_t> stored(name.size() + 1);
        if (!read_(names.offset + nameOffset, stored.size(), stored.data()))
            return false;
        return std::memcmp(stored.data(), name.data(), name.size()) == 0 &&
               stored[name.size()] == 0;
    }

    ReadAt read_;
    uint64_t fileSize_;
    bool wide_ = false;
    bool bigEndian_ = false;
    // Set by ReadHeader, with the counts from section zero already substituted when the header
    // holds the escape values.
    uint64_t tableOffset_ = 0;
    uint64_t entrySize_ = 0;
    uint64_t count_ = 0;
    uint64_t namesIndex_ = 0;
};

// Closes the descriptor on every return path of ReadElfSection; copying is deleted so that only
// one object closes it. A failed open leaves fd -1, which the caller checks.
class FileHandle {
  public:
    explicit FileHandle(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FileHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::optional<std::vector<uint8_t>> ReadElfSectionFromBytes(std::span<const uint8_t> image,
                                                            std::string_view name) {
    // Captures the span by value, which is only a view; the image must outlive the call, and it
    // does because Find runs before the function returns.
    ReadAt read = [image](uint64_t offset, size_t size, uint8_t* out) {
        if (offset > image.size() || size > image.size() - offset)
            return false;
        if (size > 0)
            std::memcpy(out, image.data() + offset, size);
        return true;
    };
    return ElfReader(std::move(read), image.size()).Find(name);
}

std::optional<std::vector<uint8_t>> ReadElfSection(const std::string& path, std::string_view name) {
    FileHandle file(path);
    struct stat info {};
    // Only regular files are accepted, and their size is taken once from fstat and used as the
    // bound for every read.
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    uint64_t fileSize = static_cast<uint64_t>(info.st_size);
    int fd = file.fd();
    ReadAt read = [fd, fileSize](uint64_t offset, size_t size, uint8_t* out) {
        if (offset > fileSize || size > fileSize - offset)
            return false;
        size_t done = 0;
        while (done < size) {
            // pread reads at an absolute offset and moves no shared file position; a result of
            // zero means the file ended before the requested range.
            ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;  // the file shrank or cannot be read
            done += static_cast<size_t>(n);
        }
        return true;
    };
    return ElfReader(std::move(read), fileSize).Find(name);
}

}  // namespace scopra
