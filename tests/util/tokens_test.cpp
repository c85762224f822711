/*
 * Tests TokenReader, which reads blank-separated tokens from a list, along with a few text
 * helpers. As the expectations show, an underscore stands for a blank inside a token, underscores
 * at a token's ends are dropped, and a lone "_" is an empty token. Once the list is used up, Next
 * gives "" and the number readers give 0.
 */
#include "util/tokens.h"
#include "util/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scopra {
namespace {

// Reads twelve tokens and then drops trailing empty ones, so a list must hold at most twelve
// tokens, and trailing lone "_" tokens vanish as well.
std::vector<std::string> AllTokens(std::string_view list) {
    TokenReader reader(list);
    std::vector<std::string> tokens;
    // The list is exhausted when every further token is empty; read a fixed number more.
    for (int i = 0; i < 12; ++i)
        tokens.push_back(reader.Next());
    while (!tokens.empty() && tokens.back().empty())
        tokens.pop_back();
    return tokens;
}

TEST(TokenReader, SplitsAtRunsOfBlanks) {
    using V = std::vector<std::string>;
    EXPECT_EQ(AllTokens("1  2 3 "), (V{"1", "2", "3"}));
    // Only spaces split: the tab inside "a_b\tc" stays in the token, while tabs and "\r" at a
    // token's edge are trimmed, as "1 \t 2\r" shows.
    EXPECT_EQ(AllTokens("  a_b\tc"), (V{"a b\tc"}));
    EXPECT_EQ(AllTokens("N_mm Curve_area_"), (V{"N mm", "Curve area"}));
    EXPECT_EQ(AllTokens("1 \t 2\r"), (V{"1", "2"}));
    EXPECT_EQ(AllTokens(""), V{});
}

TEST(TokenReader, LoneUnderscoreIsAnEmptyTokenWhereverItStands) {
    TokenReader reader("3 1.5 _ Name");
    EXPECT_EQ(reader.NextInt(), 3);
    EXPECT_DOUBLE_EQ(reader.NextFloat(), 1.5);
    EXPECT_EQ(reader.Next(), "");
    EXPECT_EQ(reader.Next(), "Name");

    TokenReader first("_ mm");
    EXPECT_EQ(first.Next(), "");
    EXPECT_EQ(first.Next(), "mm");
}

TEST(TokenReader, ExhaustedListGivesZeros) {
    TokenReader reader("5");
    EXPECT_EQ(reader.NextInt(), 5);
    EXPECT_EQ(reader.NextInt(), 0);
    EXPECT_DOUBLE_EQ(reader.NextFloat(), 0.0);
    EXPECT_EQ(reader.Next(), "");
}

TEST(TextHelpers, TrimAndTokenText) {
    // Underscores, blanks, the control character and "\r" are stripped from both ends, and the
    // inner blank is kept.
    EXPECT_EQ(TrimFiller("_ \x01x y_\r"), "x y");
    EXPECT_EQ(TokenText("_a_b_"), "a b");
    // With true as the third argument even differing texts match; with false the comparison is
    // exact, letter case included.
    EXPECT_TRUE(SameOrAny("a", "b", true));
    EXPECT_FALSE(SameOrAny("a", "A", false));
    EXPECT_TRUE(EqualsNoCase("Result", "rESULT"));
    // Case is ignored, but a trailing blank still makes the texts differ.
    EXPECT_FALSE(EqualsNoCase("Result ", "Result"));
}

}  // namespace
}  // namespace scopra
