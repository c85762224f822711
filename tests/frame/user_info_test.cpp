/*
 * Checks that a name and a company survive EncodeUserInfo followed by DecodeUserInfo. The encoded
 * value must stay within 255 characters, be a multiple of four long, and hold no blank, semicolon,
 * equals sign or line break. Overlong multi-byte text comes back shortened to a prefix rather than
 * lost. Changed, truncated, empty or foreign values decode to nothing, and only a record of
 * exactly four comma-separated items is accepted. The comma text that JoinCommaText and
 * SplitCommaText build is checked on its own at the end.
 */
#include "frame/user_info.h"

#include <gtest/gtest.h>

namespace scopra {
namespace {

// Concatenates `piece` `count` times; a count of zero or less gives an empty string. For example,
// Repeat(",", 63) is 63 commas, an item that the comma text has to quote.
std::string Repeat(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST(UserInfo, NamesAndCompaniesReadBack) {
    // Covers empty fields, a comma inside the name, quotes in the company, non-ASCII letters,
    // leading blanks, a tab, and 63-character fields made only of the separator.
    const UserInfo cases[] = {
        {"", ""},
        {"Hans Meier", "Ostrak"},
        {"Meier, Hans", "Firma \"Präzision\" GmbH"},
        {"a", ""},
        {"", "only company"},
        {Repeat("x", 63), Repeat(",", 63)},
        {"Jiří Dvořák", "Škoda, a.s."},
        {"  leading blank", "tab\there"},
    };
    for (const UserInfo& info : cases) {
        SCOPED_TRACE(info.name + " / " + info.company);
        std::string value = EncodeUserInfo(info);
        // These three checks are the rules the encoded value has to keep whatever the input.
        EXPECT_LE(value.size(), 255u);
        EXPECT_EQ(value.size() % 4, 0u);
        EXPECT_EQ(value.find_first_of(" ;=\r\n"), std::string::npos);
        std::optional<UserInfo> back = DecodeUserInfo(value);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, info);
    }
}

TEST(UserInfo, VeryLongMultiByteNamesAreShortenedNotLost) {
    // In UTF-8, "ř" takes two bytes and "€" takes three, so these fields are 126 and 189 bytes
    // long. Both must come back non-empty, and each must be a byte prefix of what went in (rfind
    // at position 0).
    UserInfo info{Repeat("ř", 63), Repeat("€", 63)};
    std::optional<UserInfo> back = DecodeUserInfo(EncodeUserInfo(info));
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->name.empty());
    EXPECT_FALSE(back->company.empty());
    EXPECT_EQ(info.name.rfind(back->name, 0), 0u);  // a prefix, cut between characters
    EXPECT_EQ(info.company.rfind(back->company, 0), 0u);
}

TEST(UserInfo, DamagedValuesDoNotDecode) {
    std::string value = EncodeUserInfo({"Hans Meier", "Ostrak"});
    std::string changed = value;
    // A single changed character must make decoding fail, not produce a different name.
    changed[6] = changed[6] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(DecodeUserInfo(changed).has_value());
    // Dropping the last four-character group must fail too, as must the empty value and text with
    // no character of the alphabet.
    EXPECT_FALSE(DecodeUserInfo(value.substr(0, value.size() - 4)).has_value());
    EXPECT_FALSE(DecodeUserInfo("").has_value());
    EXPECT_FALSE(DecodeUserInfo("!!!!****").has_value());  // nothing of the alphabet
    EXPECT_FALSE(DecodeUserInfo("Hans Meier,Ostrak").has_value());
    // A valid record with other than four items.
    EXPECT_FALSE(DecodeUserInfo(ScrambleUserText("a,b,c")).has_value());
    EXPECT_EQ(DecodeUserInfo(ScrambleUserText("a,b,c,d"))->company, "b");
}

TEST(UserInfo, CharactersOutsideTheAlphabetAreIgnored) {
    std::string value = EncodeUserInfo({"Hans", "Ostrak"});
    std::string spaced;
    // A blank after every character must not change the result, because characters outside the
    // alphabet are skipped while decoding.
    for (char c : value) {
        spaced += c;
        spaced += ' ';
    }
    EXPECT_EQ(DecodeUserInfo(spaced)->name, "Hans");
}

TEST(UserInfo, CommaText) {
    // An item with a comma, quote or blank is quoted, and an inner quote is doubled. An empty item
    // leaves two commas side by side.
    EXPECT_EQ(JoinCommaText({"Meier, Hans", "", "a\"b", "x y", "plain"}),
              "\"Meier, Hans\",,\"a\"\"b\",\"x y\",plain");
    std::vector<std::string> items = SplitCommaText("\"Meier, Hans\",,\"a\"\"b\",\"x y\",plain");
    EXPECT_EQ(items, (std::vector<std::string>{"Meier, Hans", "", "a\"b", "x y", "plain"}));
    // Three commas split into four empty items, but the empty string gives no item at all.
    EXPECT_EQ(SplitCommaText(",,,").size(), 4u);
    EXPECT_TRUE(SplitCommaText("").empty());
}

}  // namespace
}  // namespace scopra
