#include "json_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace scopra::cli {
namespace {

TEST(JsonWriter, DoublesReadBackExactly) {
    for (double value : {0.0, -0.0, 0.1, 1.0 / 3.0, -1234.5678, 1e300, 5e-324, 1e21,
                         std::numeric_limits<double>::max()}) {
        JsonWriter json;
        json.Double(value);
        double back = 0;
        const std::string& text = json.Text();
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, value) << text;
    }
    JsonWriter json;
    json.BeginArray().Double(20).Double(0.5).Double(NAN).Double(-INFINITY).Int(-7).EndArray();
    EXPECT_EQ(json.Text(), "[20,0.5,null,null,-7]");
}

TEST(JsonWriter, StructureAndTexts) {
    JsonWriter json;
    json.BeginObject().Key("a").BeginArray().EndArray().Key("b").BeginObject().EndObject();
    json.Key("c").Cp1252Text("\xfc\x80\x01\n\"").Key("d").Bool(false).EndObject();
    EXPECT_EQ(json.Text(), R"({"a":[],"b":{},"c":"ü€\u0001\n\"","d":false})");
}

TEST(JsonWriter, NativeTextKeepsValidUtf8Only) {
    struct Case {
        std::string in, out;
    };
    const std::string bad = "\xEF\xBF\xBD";
    for (const Case& c : {
             Case{"plain", "plain"}, Case{"Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F"},
             Case{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, Case{"caf\xE9", "caf" + bad},
             Case{"\xC0\xAF", bad + bad},            // overlong
             Case{"\xED\xA0\x80", bad + bad + bad},  // surrogate
             Case{"\xE2\x82", bad + bad},            // cut short
         }) {
        JsonWriter json;
        json.NativeText(c.in);
        EXPECT_EQ(json.Text(), "\"" + c.out + "\"") << c.in;
    }
}

}  // namespace
}  // namespace scopra::cli
