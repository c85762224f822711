// Every German text the program shows must have a complete row in translations/*.tsv: all
// seven cells filled, and every translation keeping the placeholders of the German text.
//
// Where the texts come from:
//  1. String literals written directly inside Translate("..."), TranslateQ("..."),
//     TranslateArgs("...", ...) and GermanText("...") in every .h/.cpp file under viewer/,
//     and TranslateIn("context", "...") as its row "context|...",
//     plugins/ and cli/ (comments are skipped; adjacent literals are not joined, so write a
//     text as one literal). A text kept in a table is marked with GermanText("...").
//  2. The protocol's code tables (result, window, parameter, error code and checksum texts),
//     collected by calling their functions over every code with a recording Translate hook.
// Composed texts that pass through Translate as a whole (a window definition line) need no
// row: without one they are shown as composed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "protocol/dictionary.h"
#include "protocol/result_texts.h"
#include "source_scan.h"
#include "util/translate.h"

namespace scopra {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WithoutComments;

const fs::path kSourceDir = SCOPRA_SOURCE_DIR;

std::string UnescapeCpp(const std::string& literal) {
    std::string out;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\' || i + 1 >= literal.size()) {
            out += literal[i];
            continue;
        }
        char c = literal[++i];
        switch (c) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                out += c;
                break;  // \" \\ \'
        }
    }
    return out;
}

struct Use {
    std::string text;
    std::string where;
};

std::vector<Use> TextsInSources() {
    static const std::regex kCall(
        R"re(\b(?:Translate|TranslateQ|TranslateArgs|GermanText)\s*\(\s*"((?:[^"\\\n]|\\.)*)")re");
    static const std::regex kInContext(
        R"re(\bTranslateIn\s*\(\s*"((?:[^"\\\n]|\\.)*)"\s*,\s*"((?:[^"\\\n]|\\.)*)")re");
    std::vector<Use> uses;
    for (const char* folder : {"viewer", "plugins", "cli"}) {
        fs::path root = kSourceDir / folder;
        if (!fs::exists(root)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
                continue;
            }
            std::string code = WithoutComments(ReadAll(entry.path()));
            for (std::sregex_iterator it(code.begin(), code.end(), kCall), end; it != end; ++it) {
                std::string where = fs::relative(entry.path(), kSourceDir).string();
                uses.push_back({UnescapeCpp((*it)[1].str()), where});
            }
            for (std::sregex_iterator it(code.begin(), code.end(), kInContext), end; it != end;
                 ++it) {
                std::string where = fs::relative(entry.path(), kSourceDir).string();
                uses.push_back(
                    {UnescapeCpp((*it)[1].str()) + "|" + UnescapeCpp((*it)[2].str()), where});
            }
        }
    }
    return uses;
}

std::vector<Use> TextsOfTheProtocolTables() {
    std::set<std::string> seen;
    SetTranslateHook([&seen](std::string_view german) {
        seen.insert(std::string(german));
        return std::string(german);
    });
    for (int32_t value : {-1, 0, 1})
        ResultText(value);
    for (int32_t style = -1; style <= 12; ++style) {
        WindowStyleName(style);
        WindowStyleCode(style);
        for (int which = 0; which < 3; ++which)
            WindowOptionName(style, which);
        for (int32_t value = -1; value <= 5; ++value) {
            WindowSideName(style, value);
            WindowDirectionName(style, value);
        }
    }
    for (int32_t code = 0; code <= 147; ++code)
        ParameterName(code);
    ErrorCodeTexts(false, 0);
    ErrorCodeTexts(true, 0);
    ErrorCodeTexts(true, -1);
    ErrorCodeTexts(true, 0x03FFFFFF);
    for (ChecksumState state :
         {ChecksumState::Equal, ChecksumState::Changed, ChecksumState::Missing}) {
        ChecksumStateText(state);
    }
    SetTranslateHook({});
    std::vector<Use> uses;
    for (const std::string& text : seen) {
        if (!text.empty()) {
            uses.push_back({text, "protocol text tables"});
        }
    }
    return uses;
}

struct Row {
    Dictionary::Row cells;
    std::string where;
};

std::multimap<std::string, Row> DictionaryRows() {
    std::multimap<std::string, Row> rows;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSourceDir / "translations")) {
        if (entry.path().extension() != ".tsv") {
            continue;
        }
        std::istringstream lines(ReadAll(entry.path()));
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            if (line.empty() || line == "\r" || line.front() == '#') {
                continue;
            }
            Dictionary::Row cells = Dictionary::ParseLine(line);
            rows.insert({cells[kGerman],
                         {cells, entry.path().filename().string() + ":" + std::to_string(number)}});
        }
    }
    return rows;
}

// The placeholders of a format text: %1, %s, %d, %0:d, %5.2f, {0}, {} ...
std::multiset<std::string> Placeholders(const std::string& text) {
    static const std::regex kPlaceholder(R"re(%(?:\d+:)?[-+0-9.]*[sdfgxXu]|%\d+|\{\d*\})re");
    std::multiset<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), kPlaceholder), end; it != end; ++it) {
        found.insert(it->str());
    }
    return found;
}

TEST(DictionaryCoverage, EveryShownTextHasACompleteRow) {
    std::multimap<std::string, Row> rows = DictionaryRows();
    std::vector<Use> uses = TextsInSources();
    std::vector<Use> tables = TextsOfTheProtocolTables();
    uses.insert(uses.end(), tables.begin(), tables.end());
    ASSERT_GT(uses.size(), 100u) << "the scan found too few texts; is SCOPRA_SOURCE_DIR right?";

    std::set<std::string> reported;
    for (const Use& use : uses) {
        if (use.text.empty() || !reported.insert(use.text).second) {
            continue;
        }
        auto row = rows.find(use.text);
        if (row == rows.end()) {
            ADD_FAILURE() << "no dictionary row for \"" << use.text << "\" (" << use.where << ")";
            continue;
        }
        for (int language = 1; language < kLanguageCount; ++language) {
            EXPECT_FALSE(row->second.cells[language].empty())
                << row->second.where << ": \"" << use.text << "\" has no text for language "
                << language;
        }
    }
}

TEST(DictionaryCoverage, RowsAreCompleteConsistentAndKeepTheirPlaceholders) {
    std::multimap<std::string, Row> rows = DictionaryRows();
    ASSERT_FALSE(rows.empty());
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        const Row& row = it->second;
        EXPECT_FALSE(it->first.empty()) << row.where << ": a row without its German text";
        std::multiset<std::string> german = Placeholders(it->first);
        for (int language = 1; language < kLanguageCount; ++language) {
            const std::string& text = row.cells[language];
            EXPECT_FALSE(text.empty()) << row.where << ": language " << language << " missing";
            EXPECT_EQ(Placeholders(text), german)
                << row.where << ": language " << language << " changes the placeholders of \""
                << it->first << "\"";
        }
        // A German text written twice must be translated the same way (the first row wins,
        // so a differing second row would be ignored silently).
        auto next = std::next(it);
        if (next != rows.end() && next->first == it->first) {
            EXPECT_EQ(next->second.cells, row.cells)
                << row.where << " and " << next->second.where << " translate \"" << it->first
                << "\" differently";
        }
    }
}

}  // namespace
}  // namespace scopra
