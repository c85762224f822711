/*
 * Tests ExtractCharacteristics and CharacteristicCatalog on protocols loaded from text. It checks
 * key order and values for each kind of characteristic, and that absent sections give no values.
 * It checks that a read without curve points gives the same keys. It also checks how the catalog
 * orders keys across protocols and notes units that differ.
 */
#include "analytics/characteristics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/characteristic_catalog.h"
#include "protocol/load_protocol.h"

namespace scopra {
namespace {

std::vector<std::string> Keys(const std::vector<CharacteristicValue>& values) {
    std::vector<std::string> keys;
    for (const CharacteristicValue& value : values)
        keys.push_back(value.key);
    return keys;
}

const CharacteristicValue* Find(const std::vector<CharacteristicValue>& values,
                                const std::string& key) {
    for (const CharacteristicValue& value : values) {
        if (value.key == key)
            return &value;
    }
    return nullptr;
}

// One protocol with each kind of characteristic: eight curve results, window results with styles
// 2, 0 and 3, two NUMERIC entries, two SWITCH lines and two plug-ins. Each escaped letter is
// followed by a literal break because a hex escape would otherwise swallow the following c and e.
constexpr char kFull[] =
    "[BASIC]\n"
    "Result=0\n"
    "Curve=12.5 800 12.5 800 0 -5 10 950\n"
    "UnitX=mm\n"
    "UnitY=N\n"
    "Plugins=2\n"
    "[WINDOW]\n"
    "Window1=2 10.5 12.5 80 120 0 1 0\n"
    "Result1=2 1 10.5 120.0 12.5 80.0 10.5 80.0 12.5 120.0 40.0\n"
    "Result2=0\n"
    "Result3=3 0 1 2 3 4 5 6 7 8 9\n"
    "[NUMERIC]\n"
    "Ident4=145 0 7 7 0 0 0 0 0 0\n"
    "Value4=55.2 3.75 1.5\n"
    "Ident5=1\n"
    "Value5=-3E-1\n"
    "[SWITCH]\n"
    "Result=0 1 2 0 0 0 0 0 0 0 0 0 0 0 1\n"
    "Result2=1 0\n"
    "[PLUGIN1]\n"
    "Result=1 Integral\n"
    "Value1=3 10.5 N\xB7mm Fl\xE4"
    "che\n"
    "Value2=1 42 _ Count\n"
    "Value3=3 -2 _ Fl\xE4"
    "che\n"
    "Value4=4 text mm Text\n"
    "[PLUGIN2]\n"
    "Result=0 Second\n"
    "Value5=3 7 s Time\n";

TEST(Characteristics, EveryKindInStatsOrderWithUnits) {
    const std::vector<CharacteristicValue> values =
        ExtractCharacteristics(LoadProtocolFromBytes(kFull, "p.txt"));
    // The eight Curve numbers are read as x then y for last, X maximum, Y minimum and Y maximum.
    std::vector<std::string> expected = {"curve.last.x", "curve.last.y", "curve.xmax.x",
                                         "curve.xmax.y", "curve.ymin.x", "curve.ymin.y",
                                         "curve.ymax.x", "curve.ymax.y"};
    // Window 2 is missing because Result2 starts with style 0. Windows 1 and 3 each give nine
    // keys, the last one from the final number.
    for (std::string window : {"window1.", "window3."}) {
        for (const char* name : {"entry.x", "entry.y", "exit.x", "exit.y", "min.x", "min.y",
                                 "max.x", "max.y", "extra"})
            expected.push_back(window + name);
    }
    // Codes ascending; code 7 given twice keeps its first value.
    for (const char* key : {"numeric.1", "numeric.7", "numeric.145"})
        expected.push_back(key);
    for (int i = 1; i <= 15; ++i)
        expected.push_back("switch." + std::to_string(i));
    for (int i = 1; i <= 3; ++i)
        expected.push_back("switch2." + std::to_string(i));
    // Number values only; a repeated name keeps its first value; texts as UTF-8.
    expected.push_back("plugin.Integral.Fl\u00e4che");
    expected.push_back("plugin.Second.Time");
    EXPECT_EQ(Keys(values), expected);

    struct Case {
        const char* key;
        double value;
        const char* unit;
    };
    // numeric.7 is 3.75 because zero codes in Ident4 take no value. The codes 145, 7 and 7 pair
    // with 55.2, 3.75 and 1.5, and the second 7 is dropped.
    const Case cases[] = {
        {"curve.last.x", 12.5, "mm"},
        {"curve.ymin.y", -5, "N"},
        {"curve.ymax.y", 950, "N"},
        {"window1.entry.y", 120, "N"},
        {"window1.max.x", 12.5, "mm"},
        {"window1.extra", 40, ""},
        {"window3.extra", 9, ""},
        {"numeric.1", -0.3, ""},
        {"numeric.7", 3.75, ""},
        {"numeric.145", 55.2, ""},
        {"switch.2", 1, ""},
        {"switch.15", 1, ""},
        {"switch2.1", 1, ""},
        {"switch2.3", 0, ""},
        {"plugin.Integral.Fl\u00e4che", 10.5, "N\u00b7mm"},
        {"plugin.Second.Time", 7, "s"},
    };
    // ASSERT_NE ends the whole test at the first missing key, before value is dereferenced.
    for (const Case& c : cases) {
        const CharacteristicValue* value = Find(values, c.key);
        ASSERT_NE(value, nullptr) << c.key;
        EXPECT_DOUBLE_EQ(value->value, c.value) << c.key;
        EXPECT_EQ(value->unit, c.unit) << c.key;
    }
}

TEST(Characteristics, MissingPartsAreLeftOutNotZero) {
    // No Curve key, no window result with a style, no NUMERIC or SWITCH section.
    const std::vector<CharacteristicValue> none = ExtractCharacteristics(
        LoadProtocolFromBytes("[BASIC]\nResult=0\n[WINDOW]\nResult1=0 0 1 2\n", "p.txt"));
    EXPECT_TRUE(none.empty());
    // A Curve key of zeros is eight values of zero.
    const std::vector<CharacteristicValue> zeros =
        ExtractCharacteristics(LoadProtocolFromBytes("[BASIC]\nCurve=0 0 0 0 0 0 0 0\n", "p"));
    ASSERT_EQ(zeros.size(), 8U);
    // The last entry, curve.ymax.y, is a present 0 and is kept, unlike an absent value.
    EXPECT_EQ(zeros[7].value, 0);
}

TEST(Characteristics, ReaderWithoutCurveKeepsEveryCharacteristic) {
    std::string text = kFull;
    // The appended CHART gives the full read curve points. WithoutCurve skips the points but still
    // records hasChart.
    text += "[CHART]\nParam=0 0 0.01 0.5 0 0 4 x 0 6000 2\nRow1=AAAA//8PBAAB\n";
    const MeasurementProtocol full = LoadProtocolFromBytes(text, "p");
    const MeasurementProtocol scalars =
        ReadProtocol(ProtocolIni::FromBytes(text), "p", ProtocolParts::WithoutCurve);
    EXPECT_FALSE(full.curve.empty());
    EXPECT_TRUE(scalars.curve.empty());
    EXPECT_TRUE(scalars.hasChart);
    EXPECT_EQ(Keys(ExtractCharacteristics(scalars)), Keys(ExtractCharacteristics(full)));
}

TEST(CharacteristicCatalog, OrdersAcrossProtocolsByGroupThenPlace) {
    CharacteristicCatalog catalog;
    // The first protocol has a plug-in value and a high code, the second the curve results,
    // a lower code and another plug-in value.
    const MeasurementProtocol first = LoadProtocolFromBytes(
        "[BASIC]\nPlugins=1\n[NUMERIC]\nIdent4=9\nValue4=1\n"
        "[PLUGIN1]\nResult=0 B\nValue1=3 1 _ z\n",
        "a");
    const MeasurementProtocol second = LoadProtocolFromBytes(
        "[BASIC]\nCurve=1 2 3 4 5 6 7 8\nUnitY=kN\nPlugins=1\n[NUMERIC]\nIdent4=2\nValue4=1\n"
        "[PLUGIN1]\nResult=0 A\nValue1=3 1 _ a\n",
        "b");
    // Slots are fed protocol by protocol. OrderedSlots groups curve, numeric and plug-in keys,
    // puts codes in ascending order (2 before 9) and keeps plug-in keys in first-seen order (B
    // before A).
    for (const MeasurementProtocol* protocol : {&first, &second}) {
        for (const RankedCharacteristic& value : ExtractRankedCharacteristics(*protocol))
            catalog.Slot(value);
    }
    std::vector<std::string> keys;
    for (size_t slot : catalog.OrderedSlots())
        keys.push_back(catalog.Key(slot));
    EXPECT_EQ(keys, (std::vector<std::string>{"curve.last.x", "curve.last.y", "curve.xmax.x",
                                              "curve.xmax.y", "curve.ymin.x", "curve.ymin.y",
                                              "curve.ymax.x", "curve.ymax.y", "numeric.2",
                                              "numeric.9", "plugin.B.z", "plugin.A.a"}));
    // The unit comes from the first protocol that had the key, here the second protocol's UnitY.
    EXPECT_EQ(catalog.Unit(catalog.Find("curve.ymax.y")), "kN");
    EXPECT_TRUE(catalog.OtherUnits(catalog.Find("curve.ymax.y")).empty());
    // The same key in another unit is noted.
    const MeasurementProtocol third =
        LoadProtocolFromBytes("[BASIC]\nCurve=1 2 3 4 5 6 7 8\nUnitY=N\n", "c");
    for (const RankedCharacteristic& value : ExtractRankedCharacteristics(third))
        catalog.Slot(value);
    // The third protocol's N differs from the recorded kN and is listed. The x key has no unit in
    // any protocol, so nothing is noted for it.
    EXPECT_EQ(catalog.OtherUnits(catalog.Find("curve.ymax.y")), std::vector<std::string>{"N"});
    EXPECT_TRUE(catalog.OtherUnits(catalog.Find("curve.ymax.x")).empty());
    // Find on an unseen key returns npos and adds no slot.
    EXPECT_EQ(catalog.Find("numeric.3"), CharacteristicCatalog::npos);
}

}  // namespace
}  // namespace scopra
