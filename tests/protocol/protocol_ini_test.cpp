#include "protocol/protocol_ini.h"

#include <gtest/gtest.h>
#include <malloc.h>

namespace scopra {
namespace {

TEST(ProtocolIni, ReadingRules) {
    ProtocolIni ini = ProtocolIni::FromBytes(
        "stray=1\r\n"
        "[BASIC]\r\n"
        "result=0\r\n"
        "Result=5\n"
        "Batch = B1\r"
        "; comment\r\n"
        "\r\n"
        "Component=Ventil=A \r\n"
        "no equals here\r\n"
        "[EMPTY]\r\n"
        "[basic]\r\n"
        "Remark=second\r\n"
        "[BASIC] \r\n");
    EXPECT_EQ(ini.ReadInteger("BASIC", "Result", -1), 0);  // first line of the key wins
    EXPECT_EQ(ini.ReadString("basic", "COMPONENT", ""), "Ventil=A ");
    EXPECT_FALSE(ini.KeyExists("BASIC", "Batch"));  // its name ends with a blank
    EXPECT_TRUE(ini.KeyExists("BASIC", "Batch "));
    EXPECT_FALSE(ini.KeyExists("BASIC", "Remark"));  // only the first section counts
    EXPECT_FALSE(ini.KeyExists("BASIC", "stray"));
    EXPECT_FALSE(ini.SectionExists("EMPTY"));
    EXPECT_TRUE(ini.SectionExists("Basic"));
    // "[BASIC] " is no header: it is a line of the second basic section.
    ASSERT_EQ(ini.Sections().size(), 3u);
    EXPECT_EQ(ini.Sections()[2].lines.size(), 2u);
    EXPECT_EQ(ini.Sections()[0].lines.size(), 5u);
}

TEST(ProtocolIni, IntegerFormOrDefault) {
    ProtocolIni ini =
        ProtocolIni::FromBytes("[S]\nA=12\nB=$1F\nC=0x10\nD=12 \nE=\nF=abc\nG=99999999999\nH=-7\n");
    struct Case {
        const char* key;
        int32_t value;
    };
    for (Case c : {Case{"A", 12}, Case{"B", 31}, Case{"C", 16}, Case{"D", -1}, Case{"E", -1},
                   Case{"F", -1}, Case{"G", -1}, Case{"H", -7}, Case{"missing", -1}}) {
        EXPECT_EQ(ini.ReadInteger("S", c.key, -1), c.value) << c.key;
    }
}

TEST(ProtocolIni, LongSectionsAreIndexedWithTheSameRules) {
    std::string text = "[CHART]\r\n";
    for (int i = 1; i <= 200; ++i)
        text += "Row" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    text += "ROW7=duplicate\r\n";
    ProtocolIni ini = ProtocolIni::FromBytes(text);
    EXPECT_EQ(ini.ReadString("CHART", "row7", ""), "7");
    EXPECT_EQ(ini.ReadString("CHART", "Row200", ""), "200");
    EXPECT_FALSE(ini.KeyExists("CHART", "Row201"));
    // The first lookups search the section; after them it is indexed: same answers, the first
    // of a repeated key included.
    for (int i = 100; i < 120; ++i)
        EXPECT_EQ(ini.ReadString("CHART", "Row" + std::to_string(i), ""), std::to_string(i));
    EXPECT_EQ(ini.ReadString("CHART", "row7", ""), "7");

    // Many sections are indexed by name as well: the first of a repeated section wins.
    std::string sections;
    for (int i = 0; i < 50; ++i)
        sections += "[S" + std::to_string(i) + "]\nKey=" + std::to_string(i) + "\n";
    sections += "[s7]\nKey=again\n";
    const ProtocolIni many = ProtocolIni::FromBytes(sections);
    EXPECT_EQ(many.ReadString("S7", "Key", ""), "7");
    EXPECT_EQ(many.ReadString("S49", "Key", ""), "49");
}

TEST(ProtocolIni, WritingRewritesTheWholeDocument) {
    ProtocolIni ini = ProtocolIni::FromBytes(
        "; header comment\n[BASIC]\nRESULT=0\nPlugins=1\n\n[X]\na=1\n[BASIC]\nResult=9\n");
    ini.WriteInteger("BASIC", "Result", 2);  // existing key keeps its place and spelling
    ini.WriteString("BASIC", "Remark", "two\r\nlines");
    ini.WriteString("PLUGIN2", "Result", "0 Integral");
    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(ini.Serialize(),
              "[BASIC]\r\nRESULT=2\r\nPlugins=1\r\nRemark=two  lines\r\n\r\n"
              "[X]\r\na=1\r\n\r\n"
              "[BASIC]\r\nResult=9\r\n\r\n"
              "[PLUGIN2]\r\nResult=0 Integral\r\n\r\n");
    // Reading back what was written gives the same values.
    ProtocolIni again = ProtocolIni::FromBytes(ini.Serialize());
    EXPECT_EQ(again.ReadInteger("BASIC", "Result", -1), 2);
    EXPECT_EQ(again.ReadString("PLUGIN2", "Result", ""), "0 Integral");
}

// A damaged file of nothing but headers, or of one-line sections, costs memory in proportion
// to its bytes, not a line table per header.
TEST(ProtocolIni, MemoryFollowsTheBytes) {
    for (const std::string_view unit : {std::string_view("[]\n"), std::string_view("[]\nA=1\n")}) {
        std::string text;
        for (int i = 0; i < 200000; ++i)
            text += unit;
        const size_t before = mallinfo2().uordblks;
        const ProtocolIni ini = ProtocolIni::FromBytes(text);
        const size_t used = mallinfo2().uordblks - before;
        EXPECT_LT(used, 40 * text.size()) << unit;
        EXPECT_FALSE(ini.SectionExists("X"));
    }
}

TEST(ProtocolIni, ManySectionsAndHugeLinesStayCorrect) {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "[S" + std::to_string(i % 5000) + "]\nk=" + std::to_string(i) + "\n";
    text += "[BIG]\nv=" + std::string(1 << 20, 'x') + "\n";
    ProtocolIni ini = ProtocolIni::FromBytes(text);
    EXPECT_EQ(ini.ReadString("s4999", "K", ""), "4999");
    EXPECT_EQ(ini.ReadView("BIG", "v", "").size(), size_t{1} << 20);
}

}  // namespace
}  // namespace scopra
