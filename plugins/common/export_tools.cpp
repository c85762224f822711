/*
 * Provides the ExportTools methods, which all work on one in-memory ProtocolIni document. Both
 * open calls load the document and reset the result counter and the written flag. The readers then
 * take BASIC, WINDOW and CHART apart through the shared token buffer, and the writers add
 * PLUGIN<n> sections to the document only. CloseProtocol writes the file back only when a lock is
 * held and a result was written, then clears every member. The expected order is one open, any
 * reads and writes, then CloseProtocol.
 */
#include "plugins/common/export_tools.h"

#include <cmath>
#include <limits>
#include <variant>

#include "plugins/common/chart_reader.h"

namespace scopra::plugin {
namespace {

constexpr std::string_view kBasic = "BASIC";
constexpr std::string_view kWindow = "WINDOW";

}  // namespace

bool ExportTools::OpenProtocol(const std::string& path) {
    // Any held lock is dropped here, so results written after this open find no lock in
    // CloseProtocol and are reported as not saved.
    lock_.reset();
    path_ = path;
    open_ = document_.LoadFile(path);
    resultCounter_ = 0;
    resultWritten_ = false;
    return open_;
}

bool ExportTools::OpenProtocolForUpdate(const std::string& path) {
    // A protocol still open is let go first: its lock would keep this one waiting when both
    // are the same file.
    lock_.reset();
    lock_ = LockedFile::Open(path);
    std::optional<std::string> bytes = lock_ ? lock_->Read() : std::nullopt;
    // A lock that could be taken but whose file could not be read is let go at once, so nothing
    // stays locked for an empty document.
    if (!bytes)
        lock_.reset();
    path_ = path;
    document_ = ProtocolIni::FromBytes(bytes ? std::move(*bytes) : std::string());
    open_ = bytes.has_value();
    resultCounter_ = 0;
    resultWritten_ = false;
    return open_;
}

bool ExportTools::CloseProtocol() {
    bool saved = true;
    if (open_ && resultWritten_)
        saved = lock_ && lock_->Replace(document_.Serialize());
    lock_.reset();
    document_ = ProtocolIni();
    path_.clear();
    open_ = false;
    resultWritten_ = false;
    resultCounter_ = 0;
    return saved;
}

std::string ExportTools::ReadText(std::string_view key, size_t limit, const BasicReadRules& rules,
                                  std::string_view fallback) const {
    std::string_view text = document_.ReadView(kBasic, key, fallback);
    // substr clamps a limit past the end, so a shorter text is kept whole.
    return std::string(rules.cutTexts ? text.substr(0, limit) : text);
}

bool ExportTools::ReadBasicData(BasicDataRec& rec, const BasicReadRules& rules) {
    if (!open_ || !document_.SectionExists(kBasic))
        return false;
    BasicDataRec read;
    // Only bit 0 of the stored Result is kept: a stored 3 (bit 1 set by WritePluginResult) reads
    // as 1.
    read.result = document_.ReadInteger(kBasic, "Result", 0) & 1;
    read.time = document_.ReadInteger(kBasic, "Time", 0);
    read.component = ReadText("Component", kLongTextLimit, rules);
    read.batch = ReadText("Batch", kLongTextLimit, rules);
    read.index = ReadText("Index", kLongTextLimit, rules);
    read.creator = ReadText("Creator", kShortTextLimit, rules);
    read.user = ReadText("User", kLongTextLimit, rules);
    read.device = ReadText("Device", kShortTextLimit, rules);
    read.caption = ReadText("Caption", kLongTextLimit, rules);
    read.family = ReadText("Family", kUnitLimit, rules, "6218");
    read.hardware = document_.ReadInteger(kBasic, "Hardware", 0);
    read.version = document_.ReadInteger(kBasic, "Version", -1);
    read.generation = document_.ReadInteger(kBasic, "Generation", -1);
    read.program = document_.ReadInteger(kBasic, "Program", rules.programDefault);
    read.remark = ReadText("Remark", kLongTextLimit, rules);

    tokens_.SetTokenText(document_.ReadView(kBasic, "Zoom", ""));
    for (double& value : read.zoom)
        value = tokens_.NextReal();
    tokens_.SetTokenText(document_.ReadView(kBasic, "Curve", ""));
    for (double& value : read.curve)
        value = tokens_.NextReal();

    // The units of BASIC, else those of CHART.
    std::string_view unitX = document_.ReadView("CHART", "UnitX", "");
    std::string_view unitY = document_.ReadView("CHART", "UnitY", "");
    read.unitX = ReadText("UnitX", kUnitLimit, rules, unitX);
    read.unitY = ReadText("UnitY", kUnitLimit, rules, unitY);
    read.errorCode = document_.ReadInteger(kBasic, "ErrorCode", 0);
    rec = std::move(read);
    return true;
}

bool ExportTools::ReadWindowDefinition(int n, WindowDefinitionRec& rec) {
    // Window numbers are 1 to kWindowCount; anything else reads nothing.
    if (!open_ || n < 1 || n > kWindowCount || !document_.SectionExists(kWindow))
        return false;
    std::string_view value = document_.ReadView(kWindow, "Window" + std::to_string(n), "");
    if (value.empty())
        return false;
    tokens_.SetTokenText(value);
    WindowDefinitionRec read;
    read.style = tokens_.NextInteger();
    read.xMin = tokens_.NextReal();
    read.xMax = tokens_.NextReal();
    read.yMin = tokens_.NextReal();
    read.yMax = tokens_.NextReal();
    read.entry = tokens_.NextInteger();
    read.exit = tokens_.NextInteger();
    // The eighth token is a flag: 0 means positive, and any other value means not positive.
    read.positive = tokens_.NextInteger() == 0;
    rec = read;
    return true;
}

bool ExportTools::ReadWindowResult(int n, WindowResultRec& rec) {
    if (!open_ || n < 1 || n > kWindowCount || !document_.SectionExists(kWindow))
        return false;
    std::string_view value = document_.ReadView(kWindow, "Result" + std::to_string(n), "");
    if (value.empty())
        return false;
    tokens_.SetTokenText(value);
    WindowResultRec read;
    tokens_.NextInteger();  // not used
    read.result = tokens_.NextInteger();
    read.entryX = tokens_.NextReal();
    read.entryY = tokens_.NextReal();
    read.exitX = tokens_.NextReal();
    read.exitY = tokens_.NextReal();
    read.minX = tokens_.NextReal();
    read.minY = tokens_.NextReal();
    read.maxX = tokens_.NextReal();
    read.maxY = tokens_.NextReal();
    read.delta = tokens_.NextReal();
    rec = read;
    return true;
}

bool ExportTools::ReadChartData(ChartDataRec& rec, ChartMode mode) {
    if (!open_)
        return false;
    return ReadChart(document_, tokens_, rec, mode);
}

void ExportTools::WritePluginResult(std::string_view name, int32_t verdict, std::string_view link) {
    if (!open_)
        return;
    // The first result of this open starts from BASIC "Plugins"; later ones continue from the
    // counter kept in memory, so the file's count is read once. Example: Plugins=2 and PLUGIN3
    // already present gives 3, then 4 after the loop.
    int64_t counter =
        resultCounter_ == 0 ? document_.ReadInteger(kBasic, "Plugins", 0) : resultCounter_;
    // The counter is 64-bit so that incrementing past the int32 maximum can be caught below
    // instead of wrapping.
    ++counter;
    // A "Plugins" count that lags behind the sections in the file (edited by hand, or written
    // by a tool that failed half-way) must not make this result overwrite an earlier one:
    // the next free section number is taken instead.
    while (counter > 0 && document_.SectionExists("PLUGIN" + std::to_string(counter)))
        ++counter;
    if (counter > std::numeric_limits<int32_t>::max())
        return;  // no section number is left
    resultCounter_ = static_cast<int32_t>(counter);
    document_.WriteInteger(kBasic, "Plugins", resultCounter_);
    document_.WriteString("PLUGIN" + std::to_string(resultCounter_), "Result",
                          PluginResultText(verdict, name, link));
    if (verdict > 0) {
        // A missing Result reads as -1, whose bits already include bit 1, so the OR leaves it at
        // -1.
        auto result = static_cast<uint32_t>(document_.ReadInteger(kBasic, "Result", -1));
        document_.WriteInteger(kBasic, "Result", static_cast<int32_t>(result | 2u));
    }
    // A counter that does not come above 0 (a negative "Plugins") names no section the
    // viewer reads; such a result is not saved.
    resultWritten_ = resultWritten_ || resultCounter_ > 0;
}

void ExportTools::WritePluginValue(int index, int32_t typeCode, const PluginValueData& value,
                                   std::string_view unit, std::string_view label) {
    // Values belong to the section WritePluginResult created in this open; without one, including
    // after a negative count, nothing is written.
    if (!open_ || resultCounter_ <= 0)
        return;
    // Only the real alternative is checked; other alternatives of the value are always written.
    if (const double* real = std::get_if<double>(&value); real && !std::isfinite(*real))
        return;
    // Writing the same index twice replaces the earlier text in the same section.
    document_.WriteString("PLUGIN" + std::to_string(resultCounter_),
                          "Value" + std::to_string(index),
                          PluginValueText(typeCode, value, unit, label));
}

}  // namespace scopra::plugin
