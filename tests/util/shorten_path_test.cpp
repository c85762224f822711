/*
 * Tests ShortenPath, which swaps leading folders for "..." one at a time until the measured text
 * fits the width, keeping the root and the file name. CharacterCount makes the width a character
 * count. Example: the 28-character path fits at 28; at 27, dropping "Daten" gives
 * "/.../2005/0508/Teil/p1.txt" with 26 characters.
 */
#include "util/shorten_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace scopra {
namespace {

double CharacterCount(std::string_view text) {
    return static_cast<double>(text.size());
}

TEST(ShortenPath, DropsLeadingFoldersStepByStep) {
    const std::string path = "/Daten/2005/0508/Teil/p1.txt";
    struct Case {
        double width;
        const char* shown;
    };
    const Case cases[] = {
        {100, "/Daten/2005/0508/Teil/p1.txt"},
        {28, "/Daten/2005/0508/Teil/p1.txt"},
        {27, "/.../2005/0508/Teil/p1.txt"},
        {25, "/.../0508/Teil/p1.txt"},
        {20, "/.../Teil/p1.txt"},
        {15, "/.../p1.txt"},
        {1, "/.../p1.txt"},  // the last form stays even when it is still too wide
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenPath(path, CharacterCount, c.width), c.shown) << c.width;
}

TEST(ShortenPath, NetworkRootStays) {
    // "//server/share/" counts as the root. The 28-character path is too wide at 27, and dropping
    // "alpha" gives 26 characters.
    EXPECT_EQ(ShortenPath("//server/share/alpha/b/p.txt", CharacterCount, 27),
              "//server/share/.../b/p.txt");
    EXPECT_EQ(ShortenPath("//server/share/alpha/b/p.txt", CharacterCount, 0),
              "//server/share/.../p.txt");
    // Only the server and the file remain, so there is no folder to drop.
    EXPECT_EQ(ShortenPath("//server/p.txt", CharacterCount, 0), "//server/p.txt");
}

TEST(ShortenPath, RelativeAndBareNames) {
    // The 9 characters fit at 9. At 8, ".../b/p.txt" would be 11 characters, wider still, so
    // dropping goes on to the last form.
    EXPECT_EQ(ShortenPath("a/b/p.txt", CharacterCount, 8), ".../p.txt");
    EXPECT_EQ(ShortenPath("a/b/p.txt", CharacterCount, 9), "a/b/p.txt");
    // A name without a folder lies in the current directory.
    std::string current = std::filesystem::current_path().string();
    // At width 0 every folder of the current directory is dropped, leaving "/.../p.txt".
    EXPECT_EQ(ShortenPath("p.txt", CharacterCount, 1000), current + "/p.txt");
    EXPECT_EQ(ShortenPath("p.txt", CharacterCount, 0), "/.../p.txt");
}

TEST(ShortenPath, WithoutMeasureNothingIsDropped) {
    // A default TextMeasure returns the path whole, even at width 0.
    EXPECT_EQ(ShortenPath("/a/b/c.txt", TextMeasure(), 0), "/a/b/c.txt");
}

}  // namespace
}  // namespace scopra
