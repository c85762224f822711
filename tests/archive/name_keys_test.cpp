// The name keys narrow a pattern down and never leave out a name the pattern matches.
#include <gtest/gtest.h>

#include "archive/name_keys.h"
#include "util/wildcard.h"

namespace scopra {
namespace {

// An absent range means the pattern is not narrowed, so every key is in it; otherwise the range is
// half-open, and an empty `to` leaves it open above.
bool InRange(const std::optional<KeyRange>& range, const std::string& key) {
    return !range || (key >= range->from && (range->to.empty() || key < range->to));
}

// Checks only soundness: for each name a pattern matches, the name's key must lie in the prefix
// range and its reversed key in the suffix range.
TEST(NameKeysTest, EveryMatchLiesInTheRange) {
    const std::vector<std::string> names = {"",      "0049",   "004906",    "a7",
                                            "A7",    "b~7",    "\xe4x",     "\xc4x",
                                            "x\xff", "123123", "1\xff\xff", "7"};
    const std::vector<std::string> patterns = {"*",    "0049*",  "004906", "a*",     "A?",
                                               "*7",   "?",      "\xc4*",  "*\xe4x", "1*23",
                                               "*123", "1\xff*", "*1*2",   "x\xff"};
    for (const std::string& pattern : patterns) {
        const auto prefix = PrefixKeyRange(pattern);
        const auto suffix = ReversedSuffixKeyRange(pattern);
        for (const std::string& name : names) {
            // Names the pattern does not match may fall inside the ranges too, so they are
            // skipped.
            if (!WildcardMatch(name, pattern))
                continue;
            EXPECT_TRUE(InRange(prefix, NameKey(name))) << pattern << " " << name;
            EXPECT_TRUE(InRange(suffix, ReversedNameKey(name))) << pattern << " " << name;
        }
    }
}

TEST(NameKeysTest, WhatNarrows) {
    EXPECT_FALSE(PrefixKeyRange("*"));
    EXPECT_FALSE(PrefixKeyRange("?12"));
    EXPECT_FALSE(PrefixKeyRange("\xe4*"));  // beyond ASCII: no key
    // Keys are upper-cased, and the upper bound raises the last character of the prefix: "ab"
    // gives "AB" up to "AC".
    EXPECT_EQ(PrefixKeyRange("ab*")->from, "AB");
    EXPECT_EQ(PrefixKeyRange("ab*")->to, "AC");
    // A byte beyond ASCII ends the usable prefix at "A", so the bound is the next key "B".
    EXPECT_EQ(PrefixKeyRange("a\xff")->to, "B");
    EXPECT_FALSE(ReversedSuffixKeyRange("123"));  // no wildcard: the prefix does it
    // The literal suffix "12x" is reversed and upper-cased to "X21".
    EXPECT_EQ(ReversedSuffixKeyRange("*12x")->from, "X21");
}

}  // namespace
}  // namespace scopra
