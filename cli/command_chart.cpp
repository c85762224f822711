// scopra-cli chart: the viewer's chart of a protocol as a PNG picture, drawn offscreen by the
// same chart model and painter as the viewer window.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "chart/chart_data.h"
#include "chart/chart_protocol.h"
#include "command.h"
#include "display/chart_surface.h"
#include "display/protocol_view.h"
#include "drawing_commands.h"
#include "offscreen_app.h"
#include "options.h"
#include "output.h"
#include "protocol/load_protocol.h"
#include "read_error.h"
#include "util/atomic_file.h"
#include "util/codepage.h"

namespace scopra::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: scopra-cli chart --png OUT.png [options] PROTOCOL...\n"
    "\n"
    "Draws the viewer's chart of the first protocol (curve, windows, switch points) into a\n"
    "PNG picture. With several protocols the curves of the later ones are overlaid first, as\n"
    "bundling does, and the first protocol's curve is drawn on top. A protocol that cannot be\n"
    "read is drawn with its defaults and reported on stderr (exit 1).\n"
    "\n"
    "options:\n"
    "  --png FILE         the picture to write (required)\n"
    "  --width W          width in pixels, 100..10000 (default 800)\n"
    "  --height H         height in pixels, 100..10000 (default 600)\n"
    "  --zoom-mode N      0 the protocol's zoom, 1 the curves, 2 curves and windows,\n"
    "                     3 the active window (window 1) (default 0)\n"
    "  --markers          draw the curves as markers instead of connected lines\n";

constexpr OptionSpec kChartOptions[] = {{"--png", true},
                                        {"--width", true},
                                        {"--height", true},
                                        {"--zoom-mode", true},
                                        {"--markers", false}};

}  // namespace

// Parses and checks every option before the offscreen application is made, so usage errors are
// found before Qt starts. The later protocols are loaded and added first, then the first one,
// whose axes, zoom, switch points and windows set up the chart; the picture is painted in memory
// and saved through SaveFileAtomically. Returns 0, or 1 when a protocol could not be read or the
// picture could not be written.
int DrawChart(std::span<const std::string_view> args) {
    const std::vector<OptionSpec> specs = WithNumberOptions(kChartOptions);
    ParsedArgs parsed = ParseArgs(args, specs);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        WriteOut(kNumberOptionsHelp);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    const std::optional<std::string_view> png = parsed.Value("--png");
    if (!png || png->empty()) {
        throw UsageError("chart needs --png OUT.png");
    }
    if (parsed.Positional().empty()) {
        throw UsageError("chart needs at least one PROTOCOL");
    }
    // An absent option takes the fallback; a given one goes through ParseIntOption with min..max,
    // so --zoom-mode accepts only 0..3.
    const auto intOption = [&](std::string_view name, int fallback, int min, int max) {
        const std::optional<std::string_view> value = parsed.Value(name);
        return value ? ParseIntOption(name, *value, min, max) : fallback;
    };
    const int width = intOption("--width", 800, 100, 10000);
    const int height = intOption("--height", 600, 100, 10000);
    const int zoomMode = intOption("--zoom-mode", 0, 0, 3);
    const NumberFormat format = ApplyNumberOptions(ReadNumberOptions(parsed));

    // The application is declared before the surface and the image, so it is destroyed after them
    // and exists the whole time they are used.
    const std::unique_ptr<QGuiApplication> application = OffscreenApplication();
    ChartSurface surface;
    surface.SetSize(QSize(width, height));
    TChartData chart(surface);
    chart.SetAllPoints(true);
    chart.SetConnectingLine(!parsed.Has("--markers"));
    chart.ClearCurves(false);

    int exitCode = kExitOk;
    // A protocol that fails to load is still returned and drawn; the failure only turns the exit
    // code to 1 and is named on stderr.
    const auto load = [&exitCode](std::string_view file) {
        std::string error;
        MeasurementProtocol protocol = LoadProtocol(std::string(file), &error);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", CannotReadLine(file, error).c_str());
            exitCode = kExitAttention;
        }
        return protocol;
    };
    const auto addCurve = [&chart](const MeasurementProtocol& protocol) {
        // AddCurve's result less one is taken as the new curve's index, so the first curve added
        // gets 0; its style is prepared from the protocol's total result before its points are
        // added.
        const int curve = chart.AddCurve() - 1;
        chart.PrepareCurve(curve, TotalResultCode(protocol.basics.result));
        AddChartCurve(chart, protocol, curve);
    };

    // The later protocols first, so that the first one's curve lies on top.
    const std::vector<std::string_view>& files = parsed.Positional();
    for (size_t i = 1; i < files.size(); ++i) {
        addCurve(load(files[i]));
    }
    // The first protocol is kept rather than passed straight to addCurve, because its zoom, axis
    // titles, switch points and windows are applied after its curve is added.
    const MeasurementProtocol first = load(files.front());
    addCurve(first);
    SetChartZoom(chart, first);
    surface.SetBottomAxisTitle(Cp1252ToUtf8(first.basics.unitX));
    surface.SetLeftAxisTitle(Cp1252ToUtf8(first.basics.unitY));
    surface.SetDecimalChar(format.decimalChar);
    SetChartSwitchPoints(chart, first);
    // Windows are set only when the first protocol's hasChart is true.
    if (first.hasChart) {
        SetChartWindows(chart, first);
    }
    // Mode 0..3 as in the usage; mode 3 follows window 1, which is selected next.
    chart.SetZoomMode(zoomMode);
    // The window of the first tab is the active one, as in the viewer.
    chart.SelectWindow(1);
    chart.Update();

    QImage image(width, height, QImage::Format_RGB32);
    {
        // The painter lives in its own block, so it has finished with the image before the image
        // is encoded.
        QPainter painter(&image);
        surface.Paint(painter);
    }
    // The picture is made in memory and then written whole through a temporary file, so that
    // a full disk or a failing write is reported and never leaves a truncated picture (nor
    // writes through a symlink at the output path).
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const std::string out(*png);
    // error starts out as the message for a failed PNG encoding; SaveFileAtomically gets the same
    // string for its own failure, so one print covers both.
    std::string error = "cannot write " + out + ": the picture could not be made";
    if (image.save(&buffer, "PNG") &&
        SaveFileAtomically(out, std::string_view(bytes.constData(), bytes.size()), &error)) {
        // Success still returns 1 when any protocol could not be read.
        return exitCode;
    }
    std::fprintf(stderr, "scopra-cli: %s\n", error.c_str());
    return kExitAttention;
}

}  // namespace scopra::cli
