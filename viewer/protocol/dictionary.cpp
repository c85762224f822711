/*
 * Loads the tab-separated translation rows into a map keyed by the German text and answers lookups
 * from it, falling back to the German text itself. One function-static dictionary and one atomic
 * language index are shared by the whole process. InstallDictionary points Translate at them.
 * LoadDictionaryBesideProgram reads the file next to the running executable, installs that hook
 * and sets the language, in that order.
 */
#include "protocol/dictionary.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "util/file_io.h"
#include "util/translate.h"

namespace scopra {

std::string Dictionary::Unescape(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    // Only the three escapes are decoded; any other backslash pair, such as "\x", keeps both
    // characters, and a lone backslash at the end of the cell stays as it is.
    for (std::size_t i = 0; i < cell.size(); ++i) {
        char c = cell[i];
        if (c == '\\' && i + 1 < cell.size()) {
            char next = cell[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

Dictionary::Row Dictionary::ParseLine(std::string_view line) {
    // Dropping one trailing carriage return lets files with CRLF line ends give the same last cell
    // as LF files.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    Row row;
    std::size_t cell = 0;
    // Stops after kLanguageCount cells, so anything after the seventh tab is dropped; a line with
    // fewer tabs leaves the remaining cells empty. "Ja\tYes" fills cells 0 and 1 only.
    while (cell < row.size()) {
        std::size_t tab = line.find('\t');
        row[cell++] = Unescape(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            break;
        }
        line.remove_prefix(tab + 1);
    }
    return row;
}

void Dictionary::LoadText(std::string_view text) {
    rows_.clear();
    // A UTF-8 byte order mark at the start is not part of the first text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a newline the whole rest is consumed, which ends the loop after this line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The "\r" test catches empty lines of CRLF files; only a "#" in the very first column
        // marks a comment.
        if (line.empty() || line == "\r" || line.front() == '#') {
            continue;
        }
        Row row = ParseLine(line);
        if (row[kGerman].empty()) {
            continue;
        }
        // The key is copied because the row itself is moved into the map.
        std::string german = row[kGerman];
        rows_.try_emplace(std::move(german), std::move(row));  // the first row wins
    }
}

bool Dictionary::LoadFile(const std::string& path) {
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        rows_.clear();
        return false;
    }
    LoadText(*bytes);
    return true;
}

const Dictionary::Row* Dictionary::Find(std::string_view german) const {
    // The transparent Hash and std::equal_to<> let the map be searched with a string_view
    // directly, without building a std::string key.
    auto it = rows_.find(german);
    return it == rows_.end() ? nullptr : &it->second;
}

std::string Dictionary::Lookup(std::string_view german, int language) const {
    // The test kGerman and below also covers negative indices, so only 1 to 6 ever reach the map.
    if (language <= kGerman || language >= kLanguageCount || german.empty()) {
        return std::string(german);
    }
    const Row* row = Find(german);
    if (row == nullptr || (*row)[language].empty()) {
        return std::string(german);
    }
    return (*row)[language];
}

std::string DictionaryPathFor(std::string_view programPath) {
    std::filesystem::path path{std::string(programPath)};
    path.replace_extension(".mld");
    return path.string();
}

namespace {

// Atomic so that the language can be set on one thread while Translate reads it on another.
std::atomic<int>& LanguageSlot() {
    static std::atomic<int> language{kGerman};
    return language;
}

}  // namespace

Dictionary& AppDictionary() {
    static Dictionary dictionary;
    return dictionary;
}

void SetDictionaryLanguage(int language) {
    LanguageSlot().store(language);
}

int DictionaryLanguage() {
    return LanguageSlot().load();
}

void InstallDictionary() {
    // The hook reads AppDictionary and DictionaryLanguage on every call, so a later reload or
    // language change takes effect without installing again.
    SetTranslateHook([](std::string_view german) {
        return AppDictionary().Lookup(german, DictionaryLanguage());
    });
}

bool LoadDictionaryBesideProgram(int language, std::string_view dictionaryBaseName) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // A failed read of the executable path returns before the hook is installed and before the
    // language is set.
    if (error) {
        return false;
    }
    std::filesystem::path file = self.parent_path() / std::string(dictionaryBaseName);
    file += ".mld";
    bool loaded = AppDictionary().LoadFile(file.string());
    // Installed even when loading failed; LoadFile has then emptied the dictionary, so every
    // lookup gives back the German text.
    InstallDictionary();
    SetDictionaryLanguage(language);
    return loaded;
}

}  // namespace scopra
