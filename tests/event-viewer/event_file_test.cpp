#include "event-viewer/event_file.h"

#include <gtest/gtest.h>

#include "../plugins/plugin_test_support.h"
#include "event-viewer/event_file_shortening.h"
#include "event_generator.h"

namespace scopra::events {
namespace {

std::string Record(const std::string& prefix) {
    std::string fields[9];
    for (int i = 0; i < 9; ++i)
        fields[i] = prefix + std::to_string(i + 1);
    return EventRecord(fields);
}

// Records filling exactly `size` bytes after `head`.
std::string TextOfSize(size_t size, const std::string& head) {
    std::string text = head;
    while (text.size() + 100 < size)
        text += Record("f");
    text += '\x02';
    text.append(size - text.size(), 'x');
    text.back() = '\x03';
    return text;
}

TEST(EventFile, ScramblingRoundTripsAndZeroBytesAreBlanks) {
    std::string text = Record("Ä");
    EXPECT_EQ(Unscramble(Scramble(text)), text);
    EXPECT_NE(Scramble(text), text);
    // A stored byte that unscrambles to zero reads as a blank.
    EXPECT_EQ(Unscramble(Scramble(std::string("a\0b", 3))), "a b");
}

TEST(EventFile, ShortenedAbove20000BytesToTheRecordsThatStartInTheLastPart) {
    EXPECT_FALSE(ShortenedText(TextOfSize(20000, "x\x02")));
    const std::string longer = TextOfSize(20001, "x\x02");
    ASSERT_EQ(longer.size(), 20001u);
    std::optional<std::string> shortened = ShortenedText(longer);
    ASSERT_TRUE(shortened);
    EXPECT_EQ(*shortened, longer.substr(1));  // the record starting at the second byte
    // The cut lands inside a record: the file keeps the records that start after it.
    const std::string record = Record("g");
    std::string text = record + record;
    while (text.size() <= 20000)
        text += record;
    const size_t from = text.size() - 20000;
    shortened = ShortenedText(text);
    ASSERT_TRUE(shortened);
    EXPECT_EQ(*shortened, text.substr(text.find('\x02', from)));
    EXPECT_EQ(shortened->front(), '\x02');
    // No record start in the last 20000 bytes: the file is left as it is.
    EXPECT_FALSE(ShortenedText("\x02" + std::string(20001, 'y')));
}

TEST(EventFile, CompleteRecordsEndBeforeARecordWithoutItsEnd) {
    const std::string a = Record("a");
    EXPECT_EQ(CompleteRecordsEnd(a + a), 2 * a.size());
    EXPECT_EQ(CompleteRecordsEnd(a + "\x02half\t"), a.size());
    EXPECT_EQ(CompleteRecordsEnd(a + "noise"), a.size() + 5);  // no record is being written
    EXPECT_EQ(CompleteRecordsEnd("\x02x"), 0u);
    EXPECT_EQ(CompleteRecordsEnd(""), 0u);
}

// Shortening the file itself: the kept records, zero bytes as blanks, and a record the plug-in
// is still writing taken over whole once it has let go of the file.
TEST(EventFile, ShorteningTheFileKeepsTheLastRecordsAndOneStillBeingWritten) {
    test::TempFolder folder;
    const std::string path = folder / kEventFileName;
    std::string text;
    while (text.size() <= kMaximumFileSize)
        text += Record("r");
    const std::string beingWritten("\x02with\0zero\t", 11);
    text += beingWritten;
    test::WriteFile(path, Scramble(text));
    std::string error;
    std::optional<std::string> kept = ShortenEventFile(path, &error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(test::ReadFile(path), *kept);
    const std::string shortened = *ShortenedText(text);
    EXPECT_EQ(Unscramble(*kept), shortened.substr(0, shortened.size() - 11) + "\x02with zero\t");
    EXPECT_EQ(kept->find(Scramble(std::string(1, '\0'))), std::string::npos);
}

TEST(EventFile, EachRecordShowsAsThreeLinesWithDashesBetweenRecords) {
    const std::string dashes(103, '-');
    const std::string one =
        "a1    a2    a3    a4    a5    a6    \n"
        "a7    a8    \n"
        "a9    ";
    const std::string two =
        "b1    b2    b3    b4    b5    b6    \n"
        "b7    b8    \n"
        "b9    ";
    EXPECT_EQ(ComposeEventList(Record("a")), one + "\n\n");
    // Also the second record starts its lines anew; no dashed line after the last one.
    EXPECT_EQ(ComposeEventList(Record("a") + Record("b") + Record("a")),
              one + "\n" + dashes + "\n" + two + "\n" + dashes + "\n" + one + "\n\n");
    // A record without its end shows what there is.
    EXPECT_EQ(ComposeEventList("\x02x1\tx2"), "x1    x2\n\n");
    EXPECT_EQ(ComposeEventList(""), "\n\n");
}

TEST(EventFile, ProgressFollowsTheRecordEnds) {
    const std::string text = Record("a") + Record("b");
    std::vector<int> seen;
    ComposeEventList(text, [&](int percent) { seen.push_back(percent); });
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), static_cast<int>((text.size() - 1) * 100 / text.size()));
}

TEST(EventGenerator, NineFieldRecordsTheSameForTheSameSeed) {
    const std::string text = GenerateEventText({50, 7});
    EXPECT_EQ(text, GenerateEventText({50, 7}));
    EXPECT_NE(text, GenerateEventText({50, 8}));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\x02'), 50);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\x03'), 50);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 50 * 9);
    EXPECT_EQ(text.front(), '\x02');
    EXPECT_EQ(text.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace scopra::events
