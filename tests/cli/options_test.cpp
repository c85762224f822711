/*
 * Checks ParseArgs against a table of OptionSpec entries, each naming an option and whether it
 * takes a value. It covers values given as the next argument or after '=', flags, positionals
 * after "--", and a UsageError for malformed input. It then checks the number options that
 * WithNumberOptions adds: their defaults, their parsed values, and ParseIntOption's range and
 * format checks.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace scopra::cli {
namespace {

TEST(Options, ParsesValuesFlagsAndArguments) {
    constexpr OptionSpec specs[] = {{"--out", true}, {"--compare", false}};
    // "-" on its own is positional. After "--" every argument is positional, so that "--compare"
    // and "-h" are not read as options, and HelpRequested stays false.
    std::vector<std::string_view> args{"a",       "--out", "x",         "-", "--compare",
                                       "--out=y", "--",    "--compare", "-h"};
    ParsedArgs parsed = ParseArgs(args, specs);
    EXPECT_EQ(parsed.Value("--out"), "y");  // the last one counts
    EXPECT_TRUE(parsed.Has("--compare"));
    EXPECT_FALSE(parsed.HelpRequested());
    EXPECT_EQ(parsed.Positional(), (std::vector<std::string_view>{"a", "-", "--compare", "-h"}));
    // "--out=" gives an empty value, not an error.
    EXPECT_EQ(ParseArgs(std::vector<std::string_view>{"--out="}, specs).Value("--out"), "");

    // A value on a flag, a value option with nothing after it, and an unknown option each throw.
    EXPECT_THROW(ParseArgs(std::vector<std::string_view>{"--compare=1"}, specs), UsageError);
    EXPECT_THROW(ParseArgs(std::vector<std::string_view>{"--out"}, specs), UsageError);
    EXPECT_THROW(ParseArgs(std::vector<std::string_view>{"-x"}, specs), UsageError);
}

TEST(Options, NumberOptions) {
    const std::vector<OptionSpec> specs = WithNumberOptions({});
    NumberOptions defaults = ReadNumberOptions(ParseArgs({}, specs));
    EXPECT_EQ(defaults.decimal, '.');
    EXPECT_EQ(defaults.precision, 6);
    EXPECT_EQ(defaults.digits, -1);
    EXPECT_EQ(defaults.language, 0);

    // "-6" after "--precision" is taken as its value, not as an option, and "+10" reads as 10.
    std::vector<std::string_view> args{"--decimal", ",",   "--precision", "-6",
                                       "--digits",  "+10", "--language",  "6"};
    NumberOptions set = ReadNumberOptions(ParseArgs(args, specs));
    EXPECT_EQ(set.decimal, ',');
    EXPECT_EQ(set.precision, -6);
    EXPECT_EQ(set.digits, 10);
    EXPECT_EQ(set.language, 6);

    EXPECT_EQ(ParseIntOption("--n", "4", 4, 10), 4);
    // The bounds are inclusive (4 passes). Empty text, values outside 4 to 10, trailing or leading
    // characters, a decimal and a number beyond int all throw.
    for (std::string_view bad : {"", "3", "11", "5x", " 5", "5.0", "99999999999"})
        EXPECT_THROW(ParseIntOption("--n", bad, 4, 10), UsageError) << bad;
}

}  // namespace
}  // namespace scopra::cli
