#include "plugins/excel/csv_export.h"

#include <array>
#include <charconv>

#include "plugins/common/fixed_point.h"
#include "util/file_io.h"
#include "util/text.h"

namespace scopra::excel {
namespace {

using plugin::BasicDataRec;
using plugin::ChartDataRec;
using plugin::ChartPoint;
using plugin::WindowDefinitionRec;
using plugin::WindowResultRec;

std::string_view CodeText(const std::array<std::string_view, 6>& texts, int32_t code) {
    return code >= 0 && code < static_cast<int32_t>(texts.size()) ? texts[code] : "";
}

constexpr std::array<std::string_view, 6> kResultTexts = {"OK", "Bad", "", "", "", ""};
constexpr std::array<std::string_view, 6> kStyleTexts = {"---",      "Pass",   "Hysteresis",
                                                         "Gradient", "Online", "Block"};
constexpr std::array<std::string_view, 6> kSideTexts = {"Left",   "Right",      "Top",
                                                        "Bottom", "Don't care", ""};

class CsvWriter {
  public:
    explicit CsvWriter(const ExcelSettings& settings) : settings_(settings) {}

    void Line(std::string_view text = "") {
        out_ += text;
        out_ += "\r\n";
    }
    void Text(std::string_view label, std::string_view value) {
        out_ += label;
        out_ += settings_.column;
        Line(value);
    }
    void Integer(std::string_view label, int64_t value) { Text(label, std::to_string(value)); }
    void Real(std::string_view label, double value) {
        Text(label, CsvNumberText(value, settings_));
    }
    std::string& Out() { return out_; }

  private:
    const ExcelSettings& settings_;
    std::string out_;
};

// The header result: BASIC "Presmon" when present, else "Result", else 1.
int32_t HeaderResult(const ProtocolIni& document) {
    int32_t result = document.ReadInteger("BASIC", "Result", 1);
    return document.ReadInteger("BASIC", "Presmon", result);
}

void WriteWindow(plugin::ExportTools& tools, int n, CsvWriter& csv) {
    csv.Line();
    csv.Line("WINDOW " + std::to_string(n));
    WindowDefinitionRec definition;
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
    if (style < 5)
        csv.Text("Exit:", CodeText(kSideTexts, definition.exit));

    WindowResultRec result;
    if (!tools.ReadWindowResult(n, result))
        return;
    const bool band = style == 2 || style == 3;  // hysteresis and gradient have a delta
    csv.Text("Result:", CodeText(kResultTexts, result.result));
    if (band)
        csv.Real("Delta:", result.delta);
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

constexpr size_t kQuickColumnLimit = 16;
constexpr size_t kQuickLineCapacity =
    24 + 2 * (kQuickColumnLimit + plugin::kQuickFixedPointCapacity) + 2;

// A point line put together in `line` (kQuickLineCapacity characters) for the usual settings
// and values, so that it is appended at once; null when it needs the careful way.
char* QuickPointLine(char* line, size_t number, const ChartPoint& point,
                     const ExcelSettings& settings) {
    if (settings.number.size() != 1 || settings.column.size() > kQuickColumnLimit)
        return nullptr;
    // Separators are a character or two: a plain loop beats a library copy here.
    auto column = [&](char* p) {
        for (char c : settings.column)
            *p++ = c;
        return p;
    };
    char* p = column(std::to_chars(line, line + 24, number).ptr);
    p = plugin::WriteFixedPointQuickly(p, point.x, settings.decimals, settings.number.front());
    if (p == nullptr)
        return nullptr;
    p = plugin::WriteFixedPointQuickly(column(p), point.y, settings.decimals,
                                       settings.number.front());
    if (p == nullptr)
        return nullptr;
    *p++ = '\r';
    *p++ = '\n';
    return p;
}

void WriteChart(const ChartDataRec& chart, const BasicDataRec& basics,
                const ExcelSettings& settings, CsvWriter& csv) {
    csv.Line();
    csv.Line("CHART DATA");
    csv.Integer("Samples:", chart.samples);
    csv.Integer("Recorded:", chart.Count());
    std::string& out = csv.Out();
    out += "Number:";
    out += settings.column;
    out += "X (" + basics.unitX + "):";
    out += settings.column;
    out += "Y (" + basics.unitY + "):";
    out += "\r\n";
    // About 30 characters a point line.
    out.reserve(out.size() + chart.points.size() * (32 + 2 * settings.column.size()));
    char line[kQuickLineCapacity];
    for (size_t i = 0; i < chart.points.size(); ++i) {
        const ChartPoint& point = chart.points[i];
        if (char* end = QuickPointLine(line, i + 1, point, settings)) {
            out.append(line, static_cast<size_t>(end - line));
            continue;
        }
        out += std::to_string(i + 1);
        out += settings.column;
        AppendCsvNumber(out, point.x, settings);
        out += settings.column;
        AppendCsvNumber(out, point.y, settings);
        out += "\r\n";
    }
}

}  // namespace

std::optional<std::string> CsvOutputPath(std::string_view protocolPath,
                                         std::string_view extension) {
    if (extension.find('/') != std::string_view::npos ||
        extension.find('\0') != std::string_view::npos)
        return std::nullopt;
    size_t nameStart = protocolPath.rfind('/');
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    size_t dot = protocolPath.rfind('.');
    std::string_view stem = protocolPath;
    if (dot != std::string_view::npos && dot >= nameStart) {
        if (EqualsNoCase(protocolPath.substr(dot + 1), extension))
            return std::nullopt;  // the export would replace the protocol
        stem = protocolPath.substr(0, dot);
    }
    std::string path(stem);
    path += '.';
    path += extension;
    return path;
}

void AppendCsvNumber(std::string& out, double value, const ExcelSettings& settings) {
    if (settings.number.size() == 1) {
        char text[plugin::kQuickFixedPointCapacity];
        if (char* end = plugin::WriteFixedPointQuickly(text, value, settings.decimals,
                                                       settings.number.front())) {
            out.append(text, static_cast<size_t>(end - text));
            return;
        }
    }
    size_t point = plugin::AppendFixedPoint(out, value, settings.decimals);
    if (point == std::string::npos)
        return;
    if (settings.number.size() == 1) {
        out[point] = settings.number.front();
    } else {
        out.replace(point, 1, settings.number);
    }
}

std::string CsvNumberText(double value, const ExcelSettings& settings) {
    std::string text;
    AppendCsvNumber(text, value, settings);
    return text;
}

std::optional<std::string> BuildCsv(plugin::ExportTools& tools, const ExcelSettings& settings,
                                    const UserTimeFormat& timeFormat) {
    BasicDataRec basics;
    if (!tools.ReadBasicData(basics,
                             plugin::BasicReadRules{.cutTexts = false, .programDefault = 0}))
        return std::nullopt;
    CsvWriter csv(settings);
    csv.Line("BASIC DATA");
    csv.Text("Date:", timeFormat.DateTimeText(basics.time));
    csv.Text("Device:", basics.device);
    csv.Text("Caption:", basics.caption);
    csv.Integer("Program:", basics.program);
    csv.Text("Remark:", basics.remark);
    csv.Text("Component:", basics.component);
    csv.Text("Batch:", basics.batch);
    csv.Text("Serial:", basics.index);
    csv.Text("Result:", CodeText(kResultTexts, HeaderResult(tools.Document())));
    csv.Text("Unit-X:", basics.unitX);
    csv.Text("Unit-Y:", basics.unitY);
    csv.Line();
    csv.Line("CURVE DATA");
    static constexpr std::array<std::string_view, 8> kCurveLabels = {
        "Last X:", "Last Y:", "xMax X:", "xMax Y:", "yMin X:", "yMin Y:", "yMax X:", "yMax Y:"};
    for (size_t i = 0; i < kCurveLabels.size(); ++i)
        csv.Real(kCurveLabels[i], basics.curve[i]);
    for (int n = 1; n <= plugin::kWindowCount; ++n)
        WriteWindow(tools, n, csv);
    ChartDataRec chart;
    if (tools.ReadChartData(chart, plugin::ChartMode::SampleLimited))
        WriteChart(chart, basics, settings, csv);
    return std::move(csv.Out());
}

void ExportCsv(plugin::ExportTools& tools, const std::string& protocolPath,
               const ExcelSettings& settings, const UserTimeFormat& timeFormat) {
    tools.OpenProtocol(protocolPath);
    std::optional<std::string> outputPath = CsvOutputPath(protocolPath, settings.extension);
    std::optional<std::string> csv;
    if (outputPath)
        csv = BuildCsv(tools, settings, timeFormat);
    tools.CloseProtocol();  // this plug-in writes no result, so nothing is written back
    // The CSV is made again by exporting again: it is replaced atomically but not flushed to
    // the disk, which would cost more than the whole export.
    if (csv)
        WriteFileAtomically(*outputPath, *csv, nullptr, /*flushToDisk=*/false);
}

}  // namespace scopra::excel
