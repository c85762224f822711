/*
 * Checks two things. StatisticsTable takes protocols one at a time, sorts them into groups by a
 * Grouping and yields, per group, one row per characteristic key with count, mean, spread, limit
 * counts, limits and capability. ParseLimits reads tab-separated limits text into a key-to-Limits
 * map, or reports the first line it cannot parse. Protocols are built from text, and their NUMERIC
 * idents, component, caption and time choose the keys and groups. The table's catalog also records
 * the unit each key was met in.
 */
#include "analytics/statistics_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <variant>

#include "analytics/limits_file.h"
#include "protocol/load_protocol.h"
#include "util/dates.h"

namespace scopra {
namespace {

// The caption is "S" plus the component and serves as the station name. When `numeric` is
// non-empty, idents 1 and 2 give numeric.1 and numeric.2.
MeasurementProtocol Protocol(const std::string& component, int day, std::string numeric) {
    const int32_t time = DateRecordToSeconds(DateRecord{2025, 6, static_cast<int16_t>(day), 8});
    std::string text = "[BASIC]\nComponent=" + component + "\nTime=" + std::to_string(time) +
                       "\nCaption=S" + component + "\n";
    if (!numeric.empty())
        text += "[NUMERIC]\nIdent4=1 2\nValue4=" + numeric + "\n";
    return LoadProtocolFromBytes(text, "p");
}

TEST(StatisticsTable, CountsOnlyProtocolsHoldingTheCharacteristic) {
    // Limits are given per key when the table is constructed; keys not listed get none.
    StatisticsTable table(Grouping::None, {{"numeric.1", Limits{0, 10}}});
    table.Add(Protocol("A", 2, "8 1"));
    // This protocol adds no value, so n stays 2 and the mean is not pulled towards zero.
    table.Add(Protocol("A", 2, ""));  // no NUMERIC section: no zeros
    table.Add(Protocol("A", 2, "12 3"));
    const std::vector<StatisticsGroup> result = table.Result();
    ASSERT_EQ(result.size(), 1U);
    ASSERT_EQ(result[0].rows.size(), 2U);
    const StatisticsRow& row = result[0].rows[0];
    EXPECT_EQ(row.key, "numeric.1");
    EXPECT_EQ(row.n, 2U);
    EXPECT_EQ(row.mean, 10);
    // Values 8 and 12 deviate by ±2, so the sum of squares is 8 over n − 1 = 1, giving sd = sqrt
    // 8.
    EXPECT_DOUBLE_EQ(*row.sd, std::sqrt(8.0));
    EXPECT_EQ(row.above, 1U);
    EXPECT_EQ(row.limits, (Limits{0, 10}));
    // Cp = (10 − 0) / (6·sqrt 8). The mean 10 sits on the upper limit, so Cpk = (10 − 10) / (3·sd)
    // = 0.
    EXPECT_DOUBLE_EQ(*row.capability.cp, 10 / (6 * std::sqrt(8.0)));
    EXPECT_DOUBLE_EQ(*row.capability.cpk, 0.0);
    EXPECT_EQ(result[0].rows[1].key, "numeric.2");
    // numeric.2 was given no limits, so it has no Cpk.
    EXPECT_FALSE(result[0].rows[1].capability.cpk);
}

TEST(StatisticsTable, GroupsInAscendingOrder) {
    struct Case {
        Grouping grouping;
        std::vector<std::string> names;
    };
    // Stations come from the captions SA and SB, days are written as year-month-day, and with no
    // batch in any protocol, all three fall into one group named "".
    const Case cases[] = {
        {Grouping::Component, {"A", "B"}},
        {Grouping::Station, {"SA", "SB"}},
        {Grouping::Day, {"2025-06-02", "2025-06-10"}},
        {Grouping::Batch, {""}},
    };
    for (const Case& c : cases) {
        StatisticsTable table(c.grouping);
        table.Add(Protocol("B", 10, "1"));
        table.Add(Protocol("A", 2, "2"));
        table.Add(Protocol("B", 10, "3"));
        std::vector<std::string> names;
        for (const StatisticsGroup& group : table.Result())
            names.push_back(group.name);
        EXPECT_EQ(names, c.names);
    }
    StatisticsTable byComponent(Grouping::Component);
    byComponent.Add(Protocol("B", 10, "1"));
    byComponent.Add(Protocol("A", 2, "2"));
    byComponent.Add(Protocol("B", 10, "3"));
    const std::vector<StatisticsGroup> groups = byComponent.Result();
    // A has one protocol; B has two, with values 1 and 3, averaging 2.
    EXPECT_EQ(groups[0].rows[0].n, 1U);
    EXPECT_EQ(groups[1].rows[0].n, 2U);
    EXPECT_EQ(groups[1].rows[0].mean, 2);
}

TEST(StatisticsTable, NotesKeysMetInSeveralUnits) {
    StatisticsTable table;
    // Y units N, kN, N: N is reported as the unit and kN as the other one; X is always mm, so it
    // has no others.
    for (const char* unit : {"N", "kN", "N"}) {
        table.Add(LoadProtocolFromBytes(
            std::string("[BASIC]\nCurve=1 2 3 4 5 6 7 8\nUnitX=mm\nUnitY=") + unit + "\n", "p"));
    }
    const CharacteristicCatalog& catalog = table.Catalog();
    EXPECT_EQ(catalog.Unit(catalog.Find("curve.last.y")), "N");
    EXPECT_EQ(catalog.OtherUnits(catalog.Find("curve.last.y")), std::vector<std::string>{"kN"});
    EXPECT_TRUE(catalog.OtherUnits(catalog.Find("curve.last.x")).empty());
    // Values are counted under one key whatever their unit: all three protocols.
    EXPECT_EQ(table.Result()[0].rows[1].n, 3U);
}

TEST(LimitsFile, ParsesKeysAndEitherLimit) {
    // Each line is key, tab, lower, tab, upper. An empty field means no limit, and the upper field
    // may be left off. CRLF, blank lines and a non-ASCII key are accepted.
    const auto parsed = ParseLimits(
        "numeric.1\t1.5\t2.5\r\n\ncurve.last.y\t\t800\nwindow1.extra\t-1e3\n"
        "plugin.Integral.Fl\u00e4che\t0\t\n");
    using LimitsMap = std::map<std::string, Limits>;
    ASSERT_TRUE(std::holds_alternative<LimitsMap>(parsed));
    const LimitsMap& limits = std::get<LimitsMap>(parsed);
    EXPECT_EQ(limits.at("numeric.1"), (Limits{1.5, 2.5}));
    EXPECT_EQ(limits.at("curve.last.y"), (Limits{std::nullopt, 800}));
    EXPECT_EQ(limits.at("window1.extra"), (Limits{-1000, std::nullopt}));
    EXPECT_EQ(limits.at("plugin.Integral.Fl\u00e4che"), (Limits{0, std::nullopt}));
}

TEST(LimitsFile, NamesTheFirstLineThatDoesNotParse) {
    const struct {
        const char* text;
        size_t line;
    } cases[] = {
        {"a\t1\t2\nb\t1,5\t2\n", 2},  // comma decimal
        {"a\tx\n", 1},
        {"a\t1\t2\t3\n", 1},  // a fourth field
        {"\t1\t2\n", 1},      // no key
        {"a\t1\n\nb\t2 3\n", 3},
        {"a\tnan\n", 1},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseLimits(c.text);
        // Rejected are a comma decimal, a word, a fourth field, an empty key, two numbers in one
        // field and nan.
        ASSERT_TRUE(std::holds_alternative<LimitsLineError>(parsed)) << c.text;
        EXPECT_EQ(std::get<LimitsLineError>(parsed).line, c.line) << c.text;
    }
}

}  // namespace
}  // namespace scopra
