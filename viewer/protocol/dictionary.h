// The translation dictionary: every German text the suite shows, with its translations into
// the six other user-interface languages. Qt-free, so the program and scopra-cli share it.
//
// File format (the sources are translations/*.tsv; the build joins them into Scopra.mld
// beside the program): UTF-8 text, one row per German text, seven cells separated by TAB in
// the order of the language indices below. Lines starting with "#" and empty lines are
// ignored. Inside a cell "\t", "\n" and "\\" stand for a tab, a line break and a backslash.
// An empty or missing cell means "no translation": the German text is shown. When a German
// text has several rows, the first wins.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace scopra {

// Language indices: the order of the language lists of the preferences dialog and the value
// of the settings key INTERNATIONAL Language.
enum LanguageIndex : int {
    kGerman = 0,
    kEnglish = 1,
    kFrench = 2,
    kSpanish = 3,
    kItalian = 4,
    kPortuguese = 5,
    kCzech = 6,
};
constexpr int kLanguageCount = 7;

class Dictionary {
  public:
    using Row = std::array<std::string, kLanguageCount>;

    // Replaces the content by the file's rows; false (and an empty dictionary) when the file
    // cannot be read.
    bool LoadFile(const std::string& path);
    // Replaces the content by the rows of `text` (the file format above).
    void LoadText(std::string_view text);
    void Clear() { rows_.clear(); }

    // The text in language `language`; the German text itself for German, for an empty text,
    // for a text without a row or an empty cell, and for a language index out of range.
    std::string Lookup(std::string_view german, int language) const;
    // The row of a German text, or null.
    const Row* Find(std::string_view german) const;
    std::size_t size() const { return rows_.size(); }

    // Splits one line of the file format into its unescaped cells (at most kLanguageCount;
    // missing cells are empty). Used by the loader and by the dictionary check.
    static Row ParseLine(std::string_view line);
    static std::string Unescape(std::string_view cell);

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, Row, Hash, std::equal_to<>> rows_;
};

// The program path with its extension (if any) replaced by ".mld": /opt/x/Scopra gives
// /opt/x/Scopra.mld, /opt/x/Scopra.bin gives /opt/x/Scopra.mld.
std::string DictionaryPathFor(std::string_view programPath);

// The process-wide dictionary and language. Translate (util/translate.h) looks texts up here
// once InstallDictionary has run.
Dictionary& AppDictionary();
// Sets the current language (0..6; other values show German texts).
void SetDictionaryLanguage(int language);
int DictionaryLanguage();
// Makes Translate use the process-wide dictionary in the current language.
void InstallDictionary();

// For programs beside Scopra (scopra-cli): loads "<folder of this program>/Scopra.mld",
// installs it and selects `language`. False when the file cannot be read (texts stay German).
bool LoadDictionaryBesideProgram(int language, std::string_view dictionaryBaseName = "Scopra");

}  // namespace scopra
