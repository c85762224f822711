/*
 * Turns a ProtocolContent into the bytes of a protocol file, and applies later edits to such
 * bytes. SectionWriter collects the sections in a fixed order: BASIC first, then WINDOW, NUMERIC,
 * SWITCH and CHART when present. The CRC is computed from exactly that text before the SECURITY
 * section is appended, which is why ContentChecksum and BuildProtocolText agree. The edits,
 * plug-in results and hand changes, parse the finished text into a ProtocolIni, write keys and
 * serialise it again, leaving the stored Checksum as it was.
 */
#include "protocol_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "protocol/checksum.h"
#include "protocol/protocol_ini.h"
#include "util/codepage.h"
#include "util/numbers.h"

namespace scopra::archive {
namespace {

// The shortest fixed-point text that reads back to the same double (scaling factors must be
// exact; devices write no exponents).
std::string ShortestText(double value) {
    // Without a precision, std::to_chars in fixed format writes the fewest digits that read back
    // to the same double, so 0.25 gives "0.25" and 1e-3 gives "0.001", never an exponent.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Plug-ins write a text as one token: filler trimmed, inner blanks as "_", empty as "_".
std::string PluginToken(std::string_view utf8) {
    // The 31-byte cut is made on the UTF-8 input, before conversion to Windows-1252.
    std::string text = Utf8ToCp1252(utf8.substr(0, 31));
    // Control characters, blanks and underscores count as filler at both ends, but inside the text
    // only blanks become "_". Example: "  Area 1_ " loses the trailing blank and "_", then the two
    // leading blanks, leaving "Area 1", which is written as "Area_1".
    auto filler = [](char c) { return static_cast<unsigned char>(c) <= 32 || c == '_'; };
    while (!text.empty() && filler(text.back()))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && filler(text[start]))
        ++start;
    text.erase(0, start);
    std::replace(text.begin(), text.end(), ' ', '_');
    // An empty or all-filler text still yields one token, so the blank-separated fields after it
    // keep their positions.
    return text.empty() ? std::string("_") : text;
}

// Writes "type value unit name". Types 1 and 2 carry the number rounded to an integer, type 3
// carries it with six decimals, type 4 carries a text token, and any other type carries 0.
// Example: type 3, 12.5, "mm", "Area" gives "3 12.500000 mm Area".
std::string PluginValueText(const PluginValueLine& v) {
    std::string text = IntText(v.type) + ' ';
    switch (v.type) {
        case 1:
        case 2:
            text += IntText(static_cast<int64_t>(std::llround(v.number)));
            break;
        case 3:
            text += FixedText(v.number, 6);
            break;
        case 4:
            text += PluginToken(v.text);
            break;
        default:
            text += '0';
            break;
    }
    return text + ' ' + PluginToken(v.unit) + ' ' + PluginToken(v.name);
}

// Accumulates the sections of one file in out_. Num and Nums format with the content's decimals,
// so those numbers share one precision across the file.
class SectionWriter {
  public:
    explicit SectionWriter(int decimals) : decimals_(decimals) {}

    void Header(std::string_view name) {
        // A CR LF before each header except the first, together with the one Take adds, leaves
        // exactly one empty line after each section.
        if (!out_.empty())
            out_ += "\r\n";
        out_ += '[';
        out_ += name;
        out_ += "]\r\n";
    }
    void Key(std::string_view key, std::string_view value) {
        out_ += key;
        out_ += '=';
        out_ += value;
        out_ += "\r\n";
    }
    // Text values arrive as UTF-8 and are stored in Windows-1252.
    void Text(std::string_view key, std::string_view utf8) { Key(key, Utf8ToCp1252(utf8)); }
    void Int(std::string_view key, int64_t value) { Key(key, IntText(value)); }

    std::string Num(double value) const { return FixedText(value, decimals_); }
    template <typename Range>
    std::string Nums(const Range& values) const {
        std::string text;
        for (double v : values) {
            if (!text.empty())
                text += ' ';
            text += Num(v);
        }
        return text;
    }
    template <typename Range>
    static std::string Ints(const Range& values) {
        std::string text;
        for (auto v : values) {
            if (!text.empty())
                text += ' ';
            text += IntText(v);
        }
        return text;
    }

    // Moves out_ out of the writer, so call it once, after the last section.
    std::string Take() {
        out_ += "\r\n";
        return std::move(out_);
    }

  private:
    int decimals_;
    std::string out_;
};

// Keys go out in this fixed order. Errorcode is written only when the content has one, and the
// unit keys only when they are non-empty.
void WriteBasic(SectionWriter& w, const BasicSection& b) {
    w.Header("BASIC");
    w.Int("Result", b.result);
    if (b.errorCode)
        w.Int("Errorcode", *b.errorCode);
    w.Int("Time", b.time);
    w.Text("Component", b.component);
    w.Text("Batch", b.batch);
    w.Text("Index", b.index);
    w.Int("Program", b.program);
    w.Text("Device", b.device);
    w.Text("Caption", b.caption);
    w.Text("Remark", b.remark);
    w.Text("User", b.user);
    w.Text("Creator", b.creator);
    w.Int("Family", b.family);
    w.Int("Hardware", b.hardware);
    w.Int("Version", b.version);
    w.Int("Generation", b.generation);
    w.Key("Zoom", w.Nums(b.zoom));
    w.Key("Curve", w.Nums(b.curve));
    if (!b.unitX.empty())
        w.Text("UnitX", b.unitX);
    if (!b.unitY.empty())
        w.Text("UnitY", b.unitY);
}

void WriteWindows(SectionWriter& w, const WindowSection& s) {
    w.Header("WINDOW");
    // Windows and results are numbered from 1 by position. A style 0 line is written as just "0",
    // so an unused slot keeps the numbering of the ones after it.
    for (size_t n = 0; n < s.definitions.size(); ++n) {
        const WindowDefinitionLine& d = s.definitions[n];
        std::string text = IntText(d.style);
        if (d.style != 0) {
            text += ' ' + w.Nums(std::array{d.xMin, d.xMax, d.yMin, d.yMax}) + ' ' +
                    SectionWriter::Ints(std::array{d.entry, d.exit, d.direction});
        }
        w.Key("Window" + IntText(static_cast<int64_t>(n) + 1), text);
    }
    for (size_t n = 0; n < s.results.size(); ++n) {
        const WindowResultLine& r = s.results[n];
        std::string text = IntText(r.style);
        if (r.style != 0)
            text += ' ' + IntText(r.result) + ' ' + w.Nums(r.values);
        w.Key("Result" + IntText(static_cast<int64_t>(n) + 1), text);
    }
}

void WriteNumeric(SectionWriter& w, const std::array<NumericGroup, 2>& groups) {
    w.Header("NUMERIC");
    for (size_t g = 0; g < groups.size(); ++g) {
        // The two groups are written as Ident4/Value4 and Ident5/Value5.
        const std::string suffix = IntText(static_cast<int64_t>(g) + 4);
        w.Key("Ident" + suffix, SectionWriter::Ints(groups[g].idents));
        w.Key("Value" + suffix, w.Nums(groups[g].values));
    }
}

void WriteSwitch(SectionWriter& w, const SwitchSection& s) {
    w.Header("SWITCH");
    w.Key("Result", SectionWriter::Ints(s.results));
    w.Key("Result2", SectionWriter::Ints(s.results2));
    // Exactly 20 Slope keys are written. Slots beyond s.slopes are filled from a
    // default-constructed SwitchPointLine.
    for (size_t n = 0; n < 20; ++n) {
        const SwitchPointLine p = n < s.slopes.size() ? s.slopes[n] : SwitchPointLine{};
        w.Key("Slope" + IntText(static_cast<int64_t>(n) + 1),
              IntText(p.kind) + ' ' + w.Nums(std::array{p.x, p.y}));
    }
}

void WriteChart(SectionWriter& w, const ChartSection& c) {
    w.Header("CHART");
    w.Text("UnitX", c.unitX);
    w.Text("UnitY", c.unitY);
    std::string param;
    // Param order is X and Y offset, X and Y factor, X and Y subtrahend, each in shortest exact
    // form, then the stored count. The extended tail adds 1, 0, the requested count and the
    // encoding, e.g. "... 1000 1 0 1000 3".
    for (double v :
         {c.x.offset, c.y.offset, c.x.factor, c.y.factor, c.x.subtrahend, c.y.subtrahend}) {
        param += ShortestText(v) + ' ';
    }
    param += IntText(c.storedCount);
    if (c.extendedParam) {
        param += " 1 0 " + IntText(c.requestedCount) + ' ' + IntText(c.encoding);
    }
    w.Key("Param", param);
    // Rows are numbered from 1. A curve with no samples writes Param and no Row keys.
    const auto rows = EncodeRows(c.samples, c.encoding, c.pointsPerRow);
    for (size_t k = 0; k < rows.size(); ++k)
        w.Key("Row" + IntText(static_cast<int64_t>(k) + 1), rows[k]);
}

// Everything but SECURITY.
std::string BuildResultSections(const ProtocolContent& content) {
    SectionWriter w(content.decimals);
    WriteBasic(w, content.basic);
    if (content.windows)
        WriteWindows(w, *content.windows);
    if (content.numeric)
        WriteNumeric(w, *content.numeric);
    if (content.switchTest)
        WriteSwitch(w, *content.switchTest);
    if (content.chart)
        WriteChart(w, *content.chart);
    return w.Take();
}

std::string ChecksumText(uint32_t crc, ChecksumForm form) {
    // SignedDecimal writes the bit pattern as an int32, so a CRC of 0xFFFFFFFE reads "-2". The
    // other form writes "0x" and always eight uppercase digits, e.g. 0x1F as "0x0000001F".
    if (form == ChecksumForm::SignedDecimal)
        return IntText(static_cast<int32_t>(crc));
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += "0123456789ABCDEF"[(crc >> shift) & 15u];
    return text;
}

std::string Finish(const ProtocolContent& content, std::string text, uint32_t crc) {
    // SECURITY follows the empty line that Take left after the last section, and gets an empty
    // line of its own.
    if (content.withSecurity) {
        text += "[SECURITY]\r\nChecksum=" + ChecksumText(crc, content.checksumForm) + "\r\n\r\n";
    }
    return text;
}

// The text is parsed back with ProtocolIni and the CRC is taken from the parsed result, so it
// covers what a ProtocolIni read of these bytes yields.
uint32_t ChecksumOfText(std::string text) {
    return ProtocolChecksum(ProtocolIni::FromBytes(std::move(text)));
}

}  // namespace

std::string FixedText(double value, int decimals) {
    // Non-finite values are written as 0, and a negative decimal count as 0 decimals.
    if (!std::isfinite(value))
        value = 0;
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                   std::max(decimals, 0));
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    // A negative value that rounds to zero, e.g. -0.0004 with three decimals, would read "-0.000".
    // The sign is dropped to give "0.000".
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

uint32_t ContentChecksum(const ProtocolContent& content) {
    // Gives the same text and the same CRC that BuildProtocolText stores, because both go through
    // BuildResultSections and ChecksumOfText.
    return ChecksumOfText(BuildResultSections(content));
}

std::string BuildProtocolText(const ProtocolContent& content) {
    std::string text = BuildResultSections(content);
    // Without SECURITY the CRC is not computed, and Finish ignores the 0.
    const uint32_t crc = content.withSecurity ? ChecksumOfText(text) : 0;
    return Finish(content, std::move(text), crc);
}

std::string BuildProtocolText(const ProtocolContent& content, uint32_t storedChecksum) {
    // The given value is written as it is, whatever the content hashes to. With withSecurity false
    // nothing is written for it at all.
    return Finish(content, BuildResultSections(content), storedChecksum);
}

std::string AddPluginResults(std::string_view protocolText,
                             std::span<const PluginResultSection> results) {
    ProtocolIni ini = ProtocolIni::FromBytes(std::string(protocolText));
    // Counting continues from an existing Plugins value. A file with Plugins=1 that receives two
    // results gets PLUGIN2 and PLUGIN3 and ends with Plugins=3.
    int32_t count = ini.ReadInteger("BASIC", "Plugins", 0);
    for (const PluginResultSection& r : results) {
        ++count;
        ini.WriteInteger("BASIC", "Plugins", count);
        const std::string section = "PLUGIN" + IntText(count);
        // The Result line is "verdict name", plus the origin as a third token when there is one.
        std::string text = IntText(r.verdict) + ' ' + PluginToken(r.name);
        if (!r.origin.empty())
            text += ' ' + PluginToken(r.origin);
        ini.WriteString(section, "Result", text);
        if (r.verdict > 0) {
            // Result is read and rewritten once per positive verdict, after the Plugins count of
            // that result is written.
            const auto result = static_cast<uint32_t>(ini.ReadInteger("BASIC", "Result", -1));
            ini.WriteInteger("BASIC", "Result", static_cast<int32_t>(SetBit(result, 1)));
        }
        for (size_t k = 0; k < r.values.size(); ++k) {
            // Only present values are written, keyed by their position from 1, so values[1] alone
            // gives Value2 and no Value1.
            if (r.values[k]) {
                ini.WriteString(section, "Value" + IntText(static_cast<int64_t>(k) + 1),
                                PluginValueText(*r.values[k]));
            }
        }
    }
    // The file's layout after this is whatever ProtocolIni::Serialize produces.
    return ini.Serialize();
}

std::string ChangeValue(std::string_view protocolText, std::string_view section,
                        std::string_view key, std::string_view value) {
    ProtocolIni ini = ProtocolIni::FromBytes(std::string(protocolText));
    // The new value is converted to Windows-1252 like every text the writer stores. SECURITY is
    // left as read.
    ini.WriteString(section, key, Utf8ToCp1252(value));
    return ini.Serialize();
}

}  // namespace scopra::archive
