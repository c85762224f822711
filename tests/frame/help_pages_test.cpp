// The help pages in help/<language>/NNNN.html: every help language holds the same topics,
// each page starts with its topic's anchor, and every topic the program opens (each
// ShowHelpTopic call under viewer/) has its page in every language. A window that brings a
// help topic thus brings it in all languages, or this test names what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "display/protocol_view.h"
#include "source_scan.h"

namespace scopra {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WithoutComments;

// Root of the source tree, given at build time; the help pages, the help build file and the viewer
// sources are all read from here.
const fs::path kSourceDir = SCOPRA_SOURCE_DIR;

// Call sites that compute their topic, with every topic they can open.
std::map<std::string, std::set<int>> ComputedTopics() {
    // The viewer's pages 0 to 5, each mapped to its topic by the same function the viewer uses.
    std::set<int> viewerPages;
    for (int page = 0; page < 6; ++page) {
        viewerPages.insert(HelpTopicForPage(page));
    }
    // Keyed by the path relative to the source root with forward slashes, the same form
    // TopicsTheProgramOpens builds; a key that differs leaves that file's calls unresolved. The
    // setup pages 0 to 3 give 1201 to 1204.
    return {
        {"viewer/app/setup_form.cpp", {1201, 1202, 1203, 1204}},  // 1200 + page + 1
        {"viewer/display/browser_form.cpp", viewerPages},
    };
}

// The help languages in the order of their index, as the build joins them.
std::vector<std::string> HelpLanguages() {
    // Matches the whole list inside one set(...) call; only lower-case letters and blanks are
    // taken, so a list spread over several lines finds no match and the vector stays empty.
    static const std::regex kList(R"(set\(scopra_help_languages\s+([a-z ]+)\))");
    std::string build = ReadAll(kSourceDir / "help" / "CMakeLists.txt");
    std::smatch match;
    std::vector<std::string> languages;
    if (std::regex_search(build, match, kList)) {
        // Blanks separate the names, e.g. "de en" gives de, then en.
        std::istringstream words(match[1].str());
        for (std::string word; words >> word;) {
            languages.push_back(word);
        }
    }
    return languages;
}

// Topic numbers of the pages of one language folder.
std::set<int> TopicsIn(const fs::path& folder) {
    // The whole file name must be digits then .html, so head.html and foot.html are not topics;
    // e.g. 2301.html gives 2301.
    static const std::regex kTopicFile(R"((\d+)\.html)");
    std::set<int> topics;
    // A missing folder yields no topics instead of letting directory_iterator throw, so the tests
    // report what is missing rather than stop.
    if (!fs::is_directory(folder)) {
        return topics;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::smatch match;
        std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, kTopicFile)) {
            topics.insert(std::stoi(match[1].str()));
        }
    }
    return topics;
}

struct OpenedTopics {
    std::set<int> topics;
    std::vector<std::string> unresolved;  // calls whose topic this test cannot tell
};

// The argument text of every ShowHelpTopic(...) call in `code` (declarations skipped).
std::vector<std::string> HelpCallArguments(const std::string& code) {
    // Scans the text for the name followed, after optional blanks, by an opening parenthesis; any
    // other next character, as in a longer name, is skipped.
    static const std::string kName = "ShowHelpTopic";
    std::vector<std::string> arguments;
    for (std::size_t at = code.find(kName); at != std::string::npos;
         at = code.find(kName, at + kName.size())) {
        std::size_t open = code.find_first_not_of(" \t\n", at + kName.size());
        if (open == std::string::npos || code[open] != '(') {
            continue;
        }
        // Counts parentheses from the opening one until they balance, so nested calls stay whole,
        // e.g. ShowHelpTopic(Topic(page)) gives Topic(page). Without a balancing one the argument
        // runs to the end of the text.
        int depth = 0;
        std::size_t close = open;
        for (; close < code.size(); ++close) {
            depth += code[close] == '(' ? 1 : code[close] == ')' ? -1 : 0;
            if (depth == 0) {
                break;
            }
        }
        std::string argument = code.substr(open + 1, close - open - 1);
        // Trims blanks and line breaks at both ends.
        argument.erase(0, argument.find_first_not_of(" \t\n"));
        argument.erase(argument.find_last_not_of(" \t\n") + 1);
        // An argument starting with "int " is a parameter list, so a declaration or definition,
        // not a call.
        if (!argument.starts_with("int ")) {
            arguments.push_back(argument);
        }
    }
    return arguments;
}

// Walks every .h and .cpp under viewer/, with comments removed so commented-out calls do not
// count.
OpenedTopics TopicsTheProgramOpens() {
    static const std::regex kNumber(R"(\d+)");
    static const std::regex kIdentifier(R"([A-Za-z_]\w*)");
    const std::map<std::string, std::set<int>> computed = ComputedTopics();
    OpenedTopics opened;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(kSourceDir / "viewer")) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
            continue;
        }
        std::string code = WithoutComments(ReadAll(entry.path()));
        std::string where = fs::relative(entry.path(), kSourceDir).generic_string();
        // Each argument is resolved in turn: a literal number; an identifier assigned a number in
        // the same file, e.g. kPage with kPage = 2301; gives 2301; else the whole set listed for
        // the file in ComputedTopics; else it is reported.
        for (const std::string& argument : HelpCallArguments(code)) {
            std::smatch match;
            if (std::regex_match(argument, kNumber)) {
                opened.topics.insert(std::stoi(argument));
            } else if (std::regex_match(argument, kIdentifier) &&
                       std::regex_search(code, match,
                                         std::regex("\\b" + argument + R"(\s*=\s*(\d+)\s*;)"))) {
                opened.topics.insert(std::stoi(match[1].str()));
            } else if (auto known = computed.find(where); known != computed.end()) {
                opened.topics.insert(known->second.begin(), known->second.end());
            } else {
                opened.unresolved.push_back(where + ": ShowHelpTopic(" + argument + ")");
            }
        }
    }
    return opened;
}

TEST(HelpPages, EveryLanguageHoldsEveryTopic) {
    const std::vector<std::string> languages = HelpLanguages();
    // The build's list names seven languages; an empty or changed list stops this test here.
    ASSERT_EQ(languages.size(), 7u);
    std::set<int> all;
    for (const std::string& language : languages) {
        const fs::path folder = kSourceDir / "help" / language;
        EXPECT_TRUE(fs::exists(folder / "head.html")) << "help/" << language << "/head.html";
        EXPECT_TRUE(fs::exists(folder / "foot.html")) << "help/" << language << "/foot.html";
        std::set<int> topics = TopicsIn(folder);
        // The union of all languages' topics, so a page present in only one language shows up as
        // missing in the others.
        all.insert(topics.begin(), topics.end());
    }
    for (const std::string& language : languages) {
        for (int topic : all) {
            fs::path page = kSourceDir / "help" / language / (std::to_string(topic) + ".html");
            EXPECT_TRUE(fs::exists(page)) << "missing help/" << language << "/" << topic << ".html";
        }
    }
}

TEST(HelpPages, EachPageStartsWithItsAnchor) {
    for (const std::string& language : HelpLanguages()) {
        for (int topic : TopicsIn(kSourceDir / "help" / language)) {
            std::string name = std::to_string(topic);
            std::string text = ReadAll(kSourceDir / "help" / language / (name + ".html"));
            // The anchor must be the very first bytes of the page; anything before it fails.
            EXPECT_TRUE(text.starts_with("<a name=\"" + name + "\"></a>"))
                << "help/" << language << "/" << name << ".html";
        }
    }
}

TEST(HelpPages, EveryTopicTheProgramOpensHasItsPageInEveryLanguage) {
    OpenedTopics opened = TopicsTheProgramOpens();
    // Every call the scan could not resolve is a failure of its own, naming the file and argument.
    for (const std::string& call : opened.unresolved) {
        ADD_FAILURE() << call << " computes its topic: list the topics it can open in "
                      << "ComputedTopics()";
    }
    // The main window's F1 and the open dialog's pages are found, so the scan works.
    for (int topic : {1000, 2301, 2302, 1203, 2406}) {
        EXPECT_TRUE(opened.topics.contains(topic)) << topic;
    }
    for (const std::string& language : HelpLanguages()) {
        std::set<int> pages = TopicsIn(kSourceDir / "help" / language);
        for (int topic : opened.topics) {
            EXPECT_TRUE(pages.contains(topic))
                << "the program opens help topic " << topic << ", but help/" << language << "/"
                << topic << ".html is missing";
        }
    }
}

}  // namespace
}  // namespace scopra
