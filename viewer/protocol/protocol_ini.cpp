/*
 * Parses a document's bytes once into sections of lines that are views into one owned buffer,
 * answers case-insensitive lookups, and writes the document back out. FindSection and FindLine
 * either search directly or use a KeyIndex that is built lazily, and every read helper goes
 * through FindValue. WriteString stores each new text in owned_ so that its views stay valid,
 * replaces or appends a line, and drops the index. Serialize then rebuilds the whole file from
 * sections_ in order.
 */
#include "protocol_ini.h"

#include "util/atomic_file.h"
#include "util/file_io.h"
#include "util/line_end.h"
#include "util/numbers.h"
#include "util/text.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace scopra {
namespace {

// Hashes each upper-cased byte with an xor followed by a multiply, so names that differ only in
// ASCII case land in the same bucket, as NoCaseEqual requires.
struct NoCaseHash {
    size_t operator()(std::string_view text) const {
        uint64_t hash = 1469598103934665603ull;
        for (char c : text) {
            hash ^= static_cast<unsigned char>(ToUpperAscii(c));
            hash *= 1099511628211ull;
        }
        return static_cast<size_t>(hash);
    }
};

struct NoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
};

using NameMap = std::unordered_map<std::string_view, size_t, NoCaseHash, NoCaseEqual>;

// Sections with few lines are searched directly; an index pays off for long ones (curve rows).
constexpr size_t kIndexThreshold = 32;
// A long section is searched directly for its first few lookups too: a reader that takes a
// handful of keys from it (Param and the units beside the curve rows) is faster without.
constexpr uint32_t kLookupsBeforeIndex = 8;

}  // namespace

// sections maps each name to its first section. keys and lookups hold one slot per section, in the
// order of sections_.
struct ProtocolIni::KeyIndex {
    NameMap sections;                            // name -> first section
    std::vector<std::unique_ptr<NameMap>> keys;  // per section, built on demand
    std::vector<uint32_t> lookups;               // per section, lookups so far without index
};

// Built once per parse or write. emplace keeps the first entry of a name, so a repeated section
// resolves to its first occurrence, just as the direct search does.
ProtocolIni::KeyIndex& ProtocolIni::Index() const {
    if (!index_) {
        index_ = std::make_unique<KeyIndex>();
        index_->sections.reserve(sections_.size());
        for (size_t i = 0; i < sections_.size(); ++i)
            index_->sections.emplace(sections_[i].name, i);
        index_->keys.resize(sections_.size());
        index_->lookups.resize(sections_.size());
    }
    return *index_;
}

// bytes_ sits behind a pointer, so a move hands over only the pointer and every view in sections_
// still points into the same buffer.
ProtocolIni::ProtocolIni() : bytes_(std::make_unique<std::string>()) {}
ProtocolIni::ProtocolIni(ProtocolIni&&) noexcept = default;
ProtocolIni& ProtocolIni::operator=(ProtocolIni&&) noexcept = default;
ProtocolIni::~ProtocolIni() = default;

ProtocolIni ProtocolIni::FromBytes(std::string bytes) {
    ProtocolIni ini;
    *ini.bytes_ = std::move(bytes);
    ini.Parse();
    return ini;
}

// Assigning a fresh document discards the old sections, the written texts and the modified flag.
// An unreadable file is parsed as empty text.
bool ProtocolIni::LoadFile(const std::string& path, std::string* error) {
    std::optional<std::string> bytes = ReadFileBytes(path, error);
    *this = FromBytes(bytes ? std::move(*bytes) : std::string());
    return bytes.has_value();
}

// Example: the bytes x, CR LF, [A], CR, k=1, LF, ;c give section A with the single line k=1. The x
// comes before any header and the comment is skipped, and a CR directly followed by LF counts as
// one line end.
void ProtocolIni::Parse() {
    sections_.clear();
    index_.reset();
    std::string_view text = *bytes_;
    Section* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = FindLineEnd(text, pos);
        std::string_view line = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size()) {
            bool carriageReturn = text[pos] == '\r';
            ++pos;
            if (carriageReturn && pos < text.size() && text[pos] == '\n')
                ++pos;
        }
        if (line.empty() || line.front() == ';')
            continue;
        // Only a whole bracketed line opens a section: "[A] x" stays an ordinary line, and "[]"
        // opens a section with an empty name.
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            sections_.push_back(Section{line.substr(1, line.size() - 2), {}});
            current = &sections_.back();
            continue;
        }
        if (current == nullptr)
            continue;
        Line entry;
        entry.raw = line;
        // Only the first "=" splits the line, so "a=b=c" has name a and value b=c. A line without
        // "=" is skipped by key lookups but is still written by Serialize.
        size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            entry.name = line.substr(0, equals);
            entry.value = line.substr(equals + 1);
            entry.hasEquals = true;
        }
        current->lines.push_back(entry);
    }
}

const ProtocolIni::Section* ProtocolIni::FindSection(std::string_view section) const {
    if (sections_.size() <= kIndexThreshold) {
        for (const Section& s : sections_) {
            if (EqualsNoCase(s.name, section))
                return &s;
        }
        return nullptr;
    }
    const KeyIndex& index = Index();
    auto found = index.sections.find(section);
    return found == index.sections.end() ? nullptr : &sections_[found->second];
}

ProtocolIni::Section* ProtocolIni::FindSectionMutable(std::string_view section) {
    return const_cast<Section*>(FindSection(section));
}

// section must be an element of sections_, because its position there selects its slots in the
// index.
const ProtocolIni::Line* ProtocolIni::FindLine(const Section& section, std::string_view key) const {
    auto linear = [&]() -> const Line* {
        for (const Line& line : section.lines) {
            if (line.hasEquals && EqualsNoCase(line.name, key))
                return &line;
        }
        return nullptr;
    };
    // A section longer than kIndexThreshold is searched directly for its first kLookupsBeforeIndex
    // lookups and gets a key map on the next one. A 500-line curve section that is read for three
    // keys never builds a map, while reading its rows builds one on the ninth lookup.
    if (section.lines.size() <= kIndexThreshold)
        return linear();
    KeyIndex& index = Index();
    size_t sectionIndex = static_cast<size_t>(&section - sections_.data());
    std::unique_ptr<NameMap>& keys = index.keys[sectionIndex];
    if (!keys) {
        if (++index.lookups[sectionIndex] <= kLookupsBeforeIndex)
            return linear();
        keys = std::make_unique<NameMap>();
        keys->reserve(section.lines.size());
        for (size_t i = 0; i < section.lines.size(); ++i) {
            if (section.lines[i].hasEquals)
                keys->emplace(section.lines[i].name, i);
        }
    }
    auto found = keys->find(key);
    return found == keys->end() ? nullptr : &section.lines[found->second];
}

// A header followed only by comments, empty lines or nothing counts as missing.
bool ProtocolIni::SectionExists(std::string_view section) const {
    const Section* found = FindSection(section);
    return found != nullptr && !found->lines.empty();
}

// nullopt means there is no such section or key. A key with nothing after its "=" gives an empty
// value, not nullopt.
std::optional<std::string_view> ProtocolIni::FindValue(std::string_view section,
                                                       std::string_view key) const {
    const Section* found = FindSection(section);
    if (found == nullptr)
        return std::nullopt;
    const Line* line = FindLine(*found, key);
    if (line == nullptr)
        return std::nullopt;
    return line->value;
}

bool ProtocolIni::KeyExists(std::string_view section, std::string_view key) const {
    return FindValue(section, key).has_value();
}

std::string_view ProtocolIni::ReadView(std::string_view section, std::string_view key,
                                       std::string_view fallback) const {
    return FindValue(section, key).value_or(fallback);
}

std::string ProtocolIni::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    return std::string(ReadView(section, key, fallback));
}

int32_t ProtocolIni::ReadInteger(std::string_view section, std::string_view key,
                                 int32_t fallback) const {
    // A missing key and a value that ParseIniInt rejects both give fallback; KeyExists tells the
    // two apart.
    std::optional<std::string_view> value = FindValue(section, key);
    if (!value)
        return fallback;
    return ParseIniInt(*value).value_or(fallback);
}

std::vector<std::string> ProtocolIni::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* found = FindSection(section)) {
        for (const Line& line : found->lines) {
            if (line.hasEquals)
                names.emplace_back(line.name);
        }
    }
    return names;
}

// Each text gets its own heap string, so growing owned_ never moves the characters that earlier
// views point at.
std::string_view ProtocolIni::Own(std::string text) {
    owned_.push_back(std::make_unique<std::string>(std::move(text)));
    return *owned_.back();
}

void ProtocolIni::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    // CR or LF would split the line when the file is read again. modified_ is set even when the
    // value does not change.
    std::string cleanValue(value);
    std::replace(cleanValue.begin(), cleanValue.end(), '\r', ' ');
    std::replace(cleanValue.begin(), cleanValue.end(), '\n', ' ');
    modified_ = true;

    Section* target = FindSectionMutable(section);
    if (target == nullptr) {
        // The name is copied through Own, because the caller's view need not outlive the call.
        sections_.push_back(Section{Own(std::string(section)), {}});
        target = &sections_.back();
    }
    const Line* existing = FindLine(*target, key);
    // An existing key keeps the spelling it had in the file.
    std::string_view name = existing ? existing->name : key;
    // name and value are views into the one owned raw text: for key k and value 5, raw is "k=5",
    // name is its first character and value is what follows the "=".
    std::string_view raw = Own(std::string(name) + "=" + cleanValue);
    Line line{raw.substr(0, name.size()), raw.substr(name.size() + 1), raw, true};
    if (existing) {
        target->lines[static_cast<size_t>(existing - target->lines.data())] = line;
    } else {
        target->lines.push_back(line);
    }
    // The maps hold views and positions of the old lines and sections, so the index is rebuilt on
    // the next lookup that needs it.
    index_.reset();
}

void ProtocolIni::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

std::string ProtocolIni::Serialize() const {
    std::string out;
    size_t size = 0;
    for (const Section& section : sections_) {
        // The reserve counts exactly what is written: for each section its name plus the brackets
        // and two CR LF pairs (6 bytes), and for each line its raw text plus CR LF.
        size += section.name.size() + 6;
        for (const Line& line : section.lines)
            size += line.raw.size() + 2;
    }
    out.reserve(size);
    for (const Section& section : sections_) {
        out += '[';
        out += section.name;
        out += "]\r\n";
        for (const Line& line : section.lines) {
            out += line.raw;
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

bool ProtocolIni::SaveFile(const std::string& path, std::string* error) const {
    return SaveFileAtomically(path, Serialize(), error);
}

}  // namespace scopra
