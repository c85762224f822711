/*
 * Turns one protocol into the text of a CSV file and saves it beside the protocol. ExportCsv picks
 * the output path, opens the protocol through ExportTools, and lets BuildCsv write the BASIC DATA,
 * CURVE DATA, ten WINDOW and CHART DATA blocks into the reused workspace buffer through CsvWriter.
 * It then closes the protocol and saves the text atomically only when the build succeeded. Each
 * line ends in CR LF, and each label is followed by the configured column separator. Numbers use a
 * quick fixed-point writer when they can, and chart points have one writer specialised for each
 * decimal count.
 */
#include "plugins/excel/csv_export.h"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "plugins/common/fixed_point.h"
#include "util/atomic_file.h"
#include "util/text.h"
#include "util/wildcard.h"

namespace scopra::excel {
namespace {

using plugin::BasicDataRec;
using plugin::ChartDataRec;
using plugin::ChartPoint;
using plugin::WindowDefinitionRec;
using plugin::WindowResultRec;

std::string_view CodeText(const std::array<std::string_view, 6>& texts, int32_t code) {
    // Codes outside 0 to 5 give an empty text rather than an index out of range; for example,
    // style 7 writes "Style:" with an empty value.
    return code >= 0 && code < static_cast<int32_t>(texts.size()) ? texts[code] : "";
}

constexpr std::array<std::string_view, 6> kResultTexts = {"OK", "Bad", "", "", "", ""};
constexpr std::array<std::string_view, 6> kStyleTexts = {"---",      "Pass",   "Hysteresis",
                                                         "Gradient", "Online", "Block"};
constexpr std::array<std::string_view, 6> kSideTexts = {"Left",   "Right",      "Top",
                                                        "Bottom", "Don't care", ""};

class CsvWriter {
  public:
    // Holds references only, so the settings and the buffer must outlive the writer.
    CsvWriter(const ExcelSettings& settings, CsvBuffer& out) : settings_(settings), out_(out) {}

    void Line(std::string_view text = "") {
        out_.Append(text);
        out_.Append("\r\n");
    }
    void Text(std::string_view label, std::string_view value) {
        out_.Append(label);
        out_.Append(settings_.column);
        Line(value);
    }
    void Integer(std::string_view label, int64_t value) {
        char text[24];
        // Any int64_t fits in 24 characters (at most 20 with the sign), and to_chars' end pointer
        // bounds the text.
        Text(label, std::string_view(text, std::to_chars(text, text + sizeof text, value).ptr));
    }
    void Real(std::string_view label, double value) {
        out_.Append(label);
        out_.Append(settings_.column);
        AppendNumber(value);
        out_.Append("\r\n");
    }
    void AppendNumber(double value) {
        // The quick writer needs a one-character decimal separator. When it returns null, nothing
        // is committed and CsvNumberText writes the value instead, which also covers longer
        // separators.
        if (settings_.number.size() == 1) {
            char* text = out_.Room(plugin::kQuickFixedPointCapacity);
            if (char* end = plugin::WriteFixedPointQuickly(text, value, settings_.decimals,
                                                           settings_.number.front())) {
                out_.Commit(end);
                return;
            }
        }
        out_.Append(CsvNumberText(value, settings_));
    }
    CsvBuffer& Out() { return out_; }

  private:
    const ExcelSettings& settings_;
    CsvBuffer& out_;
};

// The header result: BASIC "Presmon" when present, else "Result", else 1.
int32_t HeaderResult(const ProtocolIni& document) {
    int32_t result = document.ReadInteger("BASIC", "Result", 1);
    return document.ReadInteger("BASIC", "Presmon", result);
}

void WriteWindow(plugin::ExportTools& tools, int n, CsvWriter& csv) {
    csv.Line();
    // The number goes after the 7 characters of "WINDOW ", so window 10 gives "WINDOW 10".
    char heading[24] = "WINDOW ";
    csv.Line(
        std::string_view(heading, std::to_chars(heading + 7, heading + sizeof heading, n).ptr));
    WindowDefinitionRec definition;
    // Without a definition only the heading is written; without a result only the definition lines
    // are written.
    if (!tools.ReadWindowDefinition(n, definition))
        return;
    const int32_t style = definition.style;
    csv.Text("Style:", CodeText(kStyleTexts, style));
    csv.Text("Direction:", definition.positive ? "Positive" : "Negative");
    csv.Real("X-Min:", definition.xMin);
    csv.Real("X-Max:", definition.xMax);
    csv.Real("Y-Min:", definition.yMin);
    csv.Real("Y-Max:", definition.yMax);
    csv.Text("Entry:", CodeText(kSideTexts, definition.entry));
    // Styles below 5 have an exit, so a Block window (5) writes no Exit line here and no Exit X/Y
    // lines below.
    if (style < 5)
        csv.Text("Exit:", CodeText(kSideTexts, definition.exit));

    WindowResultRec result;
    if (!tools.ReadWindowResult(n, result))
        return;
    const bool band = style == 2 || style == 3;  // hysteresis and gradient have a delta
    csv.Text("Result:", CodeText(kResultTexts, result.result));
    if (band)
        csv.Real("Delta:", result.delta);
    // Styles 0, 1 and 4 write Min and Max; Hysteresis and Gradient write only Delta; Block writes
    // Max but no Min.
    if (!band && style < 5) {
        csv.Real("Min X:", result.minX);
        csv.Real("Min Y:", result.minY);
    }
    if (!band) {
        csv.Real("Max X:", result.maxX);
        csv.Real("Max Y:", result.maxY);
    }
    csv.Real("Entry X:", result.entryX);
    csv.Real("Entry Y:", result.entryY);
    if (style < 5) {
        csv.Real("Exit X:", result.exitX);
        csv.Real("Exit Y:", result.exitY);
    }
}

// A point line the careful way, for any settings and values.
void WritePointLine(size_t number, const ChartPoint& point, const ExcelSettings& settings,
                    CsvWriter& csv) {
    CsvBuffer& out = csv.Out();
    // 20 characters hold any size_t in decimal.
    out.Commit(plugin::WriteDecimal(out.Room(20), number));
    out.Append(settings.column);
    csv.AppendNumber(point.x);
    out.Append(settings.column);
    csv.AppendNumber(point.y);
    out.Append("\r\n");
}

constexpr size_t kQuickColumnLimit = 16;
// 20 digits for the number, two separators and two values at their largest, and CR LF: one Room
// call per line is always enough.
constexpr size_t kQuickLineCapacity =
    20 + 2 * (kQuickColumnLimit + plugin::kQuickFixedPointCapacity) + 2;

// The point lines for the usual settings (a one-character decimal separator, a short column
// separator, at most kQuickDecimals decimals), written straight into the buffer with the
// decimals fixed at compile time. A value the quick route cannot round exactly gets its line
// written the careful way.
template <int Decimals>
void WritePointLinesQuickly(const std::vector<ChartPoint>& points, const ExcelSettings& settings,
                            CsvWriter& csv) {
    CsvBuffer& out = csv.Out();
    const char decimalPoint = settings.number.front();
    const std::string_view separator = settings.column;
    auto column = [separator](char* p) {
        // Separators are a character or two: a plain loop beats a library copy here.
        for (char c : separator)
            *p++ = c;
        return p;
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const ChartPoint& point = points[i];
        // Everything is written past the committed size; it becomes part of the text only through
        // Commit.
        char* line = out.Room(kQuickLineCapacity);
        char* p = column(plugin::WriteDecimalInline(line, i + 1));
        p = plugin::WriteFixedPointQuickly<Decimals>(p, point.x, decimalPoint);
        if (p != nullptr)
            p = plugin::WriteFixedPointQuickly<Decimals>(column(p), point.y, decimalPoint);
        if (p == nullptr) {
            // The partly written line lies beyond the committed size, and WritePointLine writes
            // over it from the same place.
            WritePointLine(i + 1, point, settings, csv);  // nothing was committed yet
            continue;
        }
        *p++ = '\r';
        *p++ = '\n';
        out.Commit(p);
    }
}

using PointLinesWriter = void (*)(const std::vector<ChartPoint>&, const ExcelSettings&, CsvWriter&);

template <size_t... Decimals>
constexpr std::array<PointLinesWriter, sizeof...(Decimals)> MakePointLinesWriters(
    std::index_sequence<Decimals...>) {
    // One instantiation for each decimal count from 0 to kQuickDecimals, indexed by
    // settings.decimals.
    return {&WritePointLinesQuickly<static_cast<int>(Decimals)>...};
}

constexpr auto kPointLinesWriters =
    MakePointLinesWriters(std::make_index_sequence<plugin::kQuickDecimals + 1>());

void WriteChart(const ChartDataRec& chart, const BasicDataRec& basics,
                const ExcelSettings& settings, CsvWriter& csv) {
    csv.Line();
    csv.Line("CHART DATA");
    csv.Integer("Samples:", chart.samples);
    csv.Integer("Recorded:", chart.Count());
    CsvBuffer& out = csv.Out();
    out.Append("Number:");
    out.Append(settings.column);
    out.Append("X (");
    out.Append(basics.unitX);
    out.Append("):");
    out.Append(settings.column);
    out.Append("Y (");
    out.Append(basics.unitY);
    out.Append("):\r\n");
    // For example, decimals 3 with "," as decimal separator and ";" as column separator uses
    // kPointLinesWriters[3]; any other settings write each line the careful way.
    if (settings.number.size() == 1 && settings.column.size() <= kQuickColumnLimit &&
        settings.decimals >= 0 && settings.decimals <= plugin::kQuickDecimals) {
        kPointLinesWriters[static_cast<size_t>(settings.decimals)](chart.points, settings, csv);
        return;
    }
    for (size_t i = 0; i < chart.points.size(); ++i)
        WritePointLine(i + 1, chart.points[i], settings, csv);
}

}  // namespace

std::optional<std::string> CsvOutputPath(std::string_view protocolPath,
                                         std::string_view extension) {
    // An extension with "/" would name a file in another folder, and one with NUL cannot be part
    // of a file name; neither gives an output path.
    if (extension.find('/') != std::string_view::npos ||
        extension.find('\0') != std::string_view::npos)
        return std::nullopt;
    size_t nameStart = protocolPath.rfind('/');
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    size_t dot = protocolPath.rfind('.');
    std::string_view stem = protocolPath;
    // Only a dot within the file name counts: "/a.b/c" has no extension, so the output is
    // "/a.b/c.<extension>".
    if (dot != std::string_view::npos && dot >= nameStart) {
        // Compared without case, so the protocol "x.CSV" with the extension "csv" gives no path.
        if (EqualsNoCase(protocolPath.substr(dot + 1), extension))
            return std::nullopt;  // the export would replace the protocol
        stem = protocolPath.substr(0, dot);
    }
    std::string path(stem);
    path += '.';
    path += extension;
    // A name the protocol lists take for a protocol's is never written (the export of
    // "A~1.bak" must not replace the protocol "A~1.txt").
    if (WildcardMatch(std::string_view(path).substr(nameStart), "*.txt"))
        return std::nullopt;
    return path;
}

std::string CsvNumberText(double value, const ExcelSettings& settings) {
    std::string text;
    size_t point = plugin::AppendFixedPoint(text, value, settings.decimals);
    // The separator may be longer than one character and replaces the point that AppendFixedPoint
    // reports; when it reports none, the text stays as it is.
    if (point != std::string::npos)
        text.replace(point, 1, settings.number);
    return text;
}

void CsvWorkspace::Trim() {
    // Enough for protocols of some hundred thousand points; anything above is given back.
    constexpr size_t kKeptBytes = size_t{16} << 20;
    if (text.Capacity() > kKeptBytes)
        text.Release();
    if (chart.points.capacity() * sizeof(ChartPoint) > kKeptBytes)
        chart.points = std::vector<ChartPoint>();
}

bool BuildCsv(plugin::ExportTools& tools, const ExcelSettings& settings,
              const UserTimeFormat& timeFormat, CsvWorkspace& workspace) {
    BasicDataRec basics;
    // The export takes texts at full length and uses 0 as the program default; without the header,
    // nothing is written to the buffer.
    if (!tools.ReadBasicData(basics,
                             plugin::BasicReadRules{.cutTexts = false, .programDefault = 0}))
        return false;
    workspace.text.Clear();
    CsvWriter csv(settings, workspace.text);
    csv.Line("BASIC DATA");
    csv.Text("Date:", timeFormat.DateTimeText(basics.time));
    csv.Text("Device:", basics.device);
    csv.Text("Caption:", basics.caption);
    csv.Integer("Program:", basics.program);
    csv.Text("Remark:", basics.remark);
    csv.Text("Component:", basics.component);
    csv.Text("Batch:", basics.batch);
    csv.Text("Serial:", basics.index);
    // The verdict comes from the document (Presmon, else Result), not from basics.result.
    csv.Text("Result:", CodeText(kResultTexts, HeaderResult(tools.Document())));
    csv.Text("Unit-X:", basics.unitX);
    csv.Text("Unit-Y:", basics.unitY);
    csv.Line();
    csv.Line("CURVE DATA");
    static constexpr std::array<std::string_view, 8> kCurveLabels = {
        "Last X:", "Last Y:", "xMax X:", "xMax Y:", "yMin X:", "yMin Y:", "yMax X:", "yMax Y:"};
    for (size_t i = 0; i < kCurveLabels.size(); ++i)
        csv.Real(kCurveLabels[i], basics.curve[i]);
    // All ten WINDOW headings are written, even for windows the protocol lacks.
    for (int n = 1; n <= plugin::kWindowCount; ++n)
        WriteWindow(tools, n, csv);
    // The chart vector is reused from the last export, so its capacity carries over until Trim
    // gives it back; without chart data the CHART DATA block is left out.
    if (tools.ReadChartData(workspace.chart, plugin::ChartMode::SampleLimited))
        WriteChart(workspace.chart, basics, settings, csv);
    return true;
}

void ExportCsv(plugin::ExportTools& tools, const std::string& protocolPath,
               const ExcelSettings& settings, const UserTimeFormat& timeFormat,
               CsvWorkspace& workspace) {
    std::optional<std::string> outputPath = CsvOutputPath(protocolPath, settings.extension);
    // Without a valid output path the protocol is not even opened.
    if (!outputPath)
        return;
    tools.OpenProtocol(protocolPath);
    const bool built = BuildCsv(tools, settings, timeFormat, workspace);
    tools.CloseProtocol();  // this plug-in writes no result, so nothing is written back
    // The CSV is made again by exporting again: it is replaced atomically but not flushed to
    // the disk, which would cost more than the whole export. A symlink at the output path is
    // replaced, never written through.
    if (built)
        SaveFileAtomically(*outputPath, workspace.text.View(), nullptr, {.flushToDisk = false});
    // Trim runs after every export, whether or not the build succeeded.
    workspace.Trim();
}

}  // namespace scopra::excel
