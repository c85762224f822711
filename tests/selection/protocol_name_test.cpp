/*
 * Tests splitting protocol file names into batch and number, and matching the two parts against
 * wildcard patterns.
 */
#include "selection/protocol_name.h"

#include <string_view>

#include <gtest/gtest.h>

namespace scopra {
namespace {

TEST(ProtocolNameTest, SplitsBatchAndNumber) {
    struct Case {
        std::string_view name, batch, number;
    };
    // The batch is the text before the first "~", and the number runs on to "#" if there is one;
    // otherwise "@" ends it. A "." before any "~" ends the name early, so "x.y~1.txt" has no
    // batch.
    const Case cases[] = {
        {"A17~0042#3.txt", "A17", "0042"},
        {"A17~0042.txt", "A17", "0042"},
        {"A17~0042@2#1.txt", "A17", "0042@2"},  // "#" is looked for first
        {"0042@1.txt", "", "0042"},
        {"x.y~1.txt", "", "x"},  // cut at the first "."
        {"B~1~2.txt", "B", "1~2"},
        {"~7.txt", "", "7"},
        {"noext", "", "noext"},
        {"#.txt", "", ""},
    };
    for (const Case& c : cases) {
        ProtocolNameParts parts = SplitProtocolName(c.name);
        EXPECT_EQ(parts.batch, c.batch) << c.name;
        EXPECT_EQ(parts.number, c.number) << c.name;
    }
}

TEST(ProtocolNameTest, MatchesBatchAndNumberPatterns) {
    // The batch pattern ignores case, and "?" stands for exactly one character.
    EXPECT_TRUE(MatchProtocolName("A17~0042#3.txt", "a17", "00??"));
    EXPECT_TRUE(MatchProtocolName("A17~0042#3.txt", "A*", "*42"));
    EXPECT_FALSE(MatchProtocolName("A17~0042#3.txt", "A18", "*"));
    // The number pattern is matched against "0042" only, without the "#3" tail.
    EXPECT_FALSE(MatchProtocolName("A17~0042#3.txt", "*", "0042#3"));
    // The default patterns find names without "~": "*" matches the empty batch.
    EXPECT_TRUE(MatchProtocolName("0042.txt", "*", "*"));
    // "?*" needs at least one character, so it fails on the empty batch.
    EXPECT_FALSE(MatchProtocolName("0042.txt", "?*", "*"));
}

}  // namespace
}  // namespace scopra
