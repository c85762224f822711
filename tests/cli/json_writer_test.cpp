#include "json_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace scopra::cli {
namespace {

TEST(JsonWriter, DoublesReadBackExactly) {
    // The values cover both zeros, a third with no exact decimal form, the smallest subnormal and
    // the largest double. EXPECT_EQ compares with ==, so -0.0 also passes if it reads back as 0.0.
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
    // Each call returns the writer, so calls chain. The writer places the commas. 20 comes out
    // without a fraction, and NaN and -infinity come out as null.
    json.BeginArray().Double(20).Double(0.5).Double(NAN).Double(-INFINITY).Int(-7).EndArray();
    EXPECT_EQ(json.Text(), "[20,0.5,null,null,-7]");
}

TEST(JsonWriter, StructureAndTexts) {
    JsonWriter json;
    json.BeginObject().Key("a").BeginArray().EndArray().Key("b").BeginObject().EndObject();
    json.Key("c").Cp1252Text("\xfc\x80\x01\n\"").Key("d").Bool(false).EndObject();
    EXPECT_EQ(json.Text(), R"({"a":[],"b":{},"c":"ü€\u0001\n\"","d":false})");
}

// Reads back what NativeText wrote: the inverse a script applies (surrogates U+DC80 to U+DCFF
// are the bytes 0x80 to 0xFF, everything else is UTF-8 as written).
std::string BytesOf(std::string_view quoted) {
    std::string bytes;
    // Starting at 1 and stopping one short of the end skips the surrounding quotes.
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted.compare(i, 4, "\\udc") == 0) {
            bytes +=
                static_cast<char>(std::stoi(std::string(quoted.substr(i + 4, 2)), nullptr, 16));
            i += 5;
        } else if (quoted[i] == '\\') {
            bytes += quoted[++i] == 'n' ? '\n' : quoted[i];
        } else {
            bytes += quoted[i];
        }
    }
    return bytes;
}

TEST(JsonWriter, NativeTextEscapesInvalidBytesReversibly) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {
             Case{"plain", "plain"}, Case{"Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F"},
             Case{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, Case{"caf\xE9", "caf\\udce9"},
             Case{"\xC0\xAF", "\\udcc0\\udcaf"},             // overlong
             Case{"\xED\xA0\x80", "\\udced\\udca0\\udc80"},  // an encoded surrogate
             Case{"\xE2\x82", "\\udce2\\udc82"},             // cut short
             Case{"a\nb\\\xFF", "a\\nb\\\\\\udcff"},         // escapes stay apart
             Case{"\xEF\xBF\xBD", "\xEF\xBF\xBD"},           // a real U+FFFD stays itself
         }) {
        JsonWriter json;
        json.NativeText(c.in);
        EXPECT_EQ(json.Text(), "\"" + c.out + "\"") << c.in;
        // Writing and then reading back must give the input bytes for every case, valid or not.
        EXPECT_EQ(BytesOf(json.Text()), c.in);
    }
}

}  // namespace
}  // namespace scopra::cli
