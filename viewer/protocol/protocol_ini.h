// The INI document every reader and writer of protocols and settings files uses.
//
// Reading rules: single-byte text; lines end at CR, LF or CR LF; empty lines and lines
// starting with ";" are ignored; "[name]" (first character "[", last "]") opens a section
// whose name is taken as it stands; every other line belongs to the section opened last and
// is kept exactly as it stands (lines before the first header are ignored). A line's name is
// the text before its first "=", its value the text after it, neither trimmed; a line without
// "=" has an empty name. Section and key names compare without regard to ASCII letter case;
// the first section of a name and the first line of a key win. A section exists for a reader
// when it holds at least one line.
//
// Writing rewrites the whole document: the sections in file order (a repeated section again
// where it stood), then the sections added, each as a header, its lines, and one empty line;
// CR LF line ends; comments, empty lines and lines before the first header are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scopra {

class ProtocolIni {
  public:
    struct Line {
        std::string_view name;
        std::string_view value;
        std::string_view raw;  // the whole line as it stands (name "=" value)
        bool hasEquals = false;
    };
    struct Section {
        std::string_view name;
        std::vector<Line> lines;
    };

    ProtocolIni();
    ProtocolIni(ProtocolIni&&) noexcept;
    ProtocolIni& operator=(ProtocolIni&&) noexcept;
    ~ProtocolIni();

    static ProtocolIni FromBytes(std::string bytes);
    // An unreadable or missing file gives an empty document and false.
    bool LoadFile(const std::string& path, std::string* error = nullptr);

    // The first section of that name, or null.
    const Section* FindSection(std::string_view section) const;
    bool SectionExists(std::string_view section) const;
    bool KeyExists(std::string_view section, std::string_view key) const;
    std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;

    std::string_view ReadView(std::string_view section, std::string_view key,
                              std::string_view fallback) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // The strict integer form: the whole value must be a decimal 32-bit or a hexadecimal
    // number, else `fallback`.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;

    const std::vector<Section>& Sections() const { return sections_; }
    // Names of the keys of the first section of that name, in order (lines with "=" only).
    std::vector<std::string> KeyNames(std::string_view section) const;

    // An existing key keeps its place with the new value; a new key is appended to the first
    // section of that name; a new section is appended at the end. Line breaks in the value
    // become blanks so that a value can never break the file's structure.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    bool Modified() const { return modified_; }

    std::string Serialize() const;
    // Replaces the file through a temporary file in the same folder (SaveFileAtomically); the
    // old file stays as it was when anything fails. A file that other processes may change
    // at the same time is better changed with UpdateFile (util/file_lock.h).
    bool SaveFile(const std::string& path, std::string* error = nullptr) const;

  private:
    struct KeyIndex;
    KeyIndex& Index() const;
    void Parse();
    Section* FindSectionMutable(std::string_view section);
    const Line* FindLine(const Section& section, std::string_view key) const;
    std::string_view Own(std::string text);

    std::unique_ptr<std::string> bytes_;
    // Texts written after loading; each keeps its address (and nothing is allocated for a
    // document that is only read).
    std::vector<std::unique_ptr<std::string>> owned_;
    std::vector<Section> sections_;
    mutable std::unique_ptr<KeyIndex> index_;
    bool modified_ = false;
};

}  // namespace scopra
