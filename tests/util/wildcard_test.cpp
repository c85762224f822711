#include "util/wildcard.h"

#include <gtest/gtest.h>

namespace scopra {
namespace {

TEST(WildcardMatch, Table) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        // The examples of the rule.
        {"abcdef", "ABC*", true},
        {"abc", "a?c", true},
        {"abd", "abc", false},
        {"123123", "*123", false},  // the first 123 is not the ending
        {"ab123", "*123", true},
        {"123", "*123", true},
        {"anything", "*", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"ab", "abc", false},
        {"abcd", "abc", false},
        // "?" needs a character, also at the end.
        {"AB", "AB?", false},
        {"ABC", "AB?", true},
        {"A", "?", true},
        {"", "?", false},
        {"axc123", "a?c*3", true},
        {"xyz", "x*z", true},
        {"xz", "x*z", true},
        {"xzz", "x*z", false},  // the first z after x is not the ending
        {"x", "x*z", false},
        {"abab", "*ab", false},
        // Several "*" or a "?" after a "*": any run, one character.
        {"123123", "*123*", true},
        {"a1b2c", "a*b*c", true},
        {"acb", "a*b*c", false},
        {"abab", "*a?", true},
        {"aXXab", "a*?b", true},
        {"ab", "a*?b", false},
        {"Teil_0815_A", "*08*", true},
        {"Teil_0815_A", "**", true},
        {"x", "**?", true},
        {"", "**?", false},
        // A last "*" still unused when the text ends matches the empty rest.
        {"ab", "a*b*", true},
        {"", "**", true},
        {"ab", "ab**", true},
        // Letter case does not count, including the accented letters of Windows-1252.
        {"GEH\xC4USE", "geh\xE4use", true},
        {"\x8A", "\x9A", true},
        {"ss", "\xDF", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardMatch(c.text, c.pattern), c.match)
            << "text \"" << c.text << "\", pattern \"" << c.pattern << "\"";
    }
}

}  // namespace
}  // namespace scopra
