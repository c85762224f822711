// The report frame and the paper it is printed on. The layout is drawn in millimetres on a
// frame of 680 by 980 screen pixels (96 per inch): 20.108 mm from the paper's left edge and
// centred vertically. A paper is too small when it is narrower than 784 or lower than 1016
// screen pixels. Qt-free.
#pragma once

#include <optional>

namespace scopra {

inline constexpr double kScreenDpi = 96.0;
inline constexpr double kMmPerInch = 25.4;

constexpr double PixelsToMm(double px) {
    return px * kMmPerInch / kScreenDpi;
}
constexpr double MmToPixels(double mm) {
    return mm * kScreenDpi / kMmPerInch;
}

// The layout's design frame in screen pixels and the printable frame inside it.
inline constexpr double kLayoutWidthPx = 794.0;
inline constexpr double kLayoutHeightPx = 1056.0;
inline constexpr double kLeftMarginPx = 76.0;
inline constexpr double kOtherMarginPx = 38.0;
inline constexpr double kFrameWidthMm = PixelsToMm(kLayoutWidthPx - kLeftMarginPx - 38.0);
inline constexpr double kFrameHeightMm = PixelsToMm(kLayoutHeightPx - 2 * kOtherMarginPx);

// Page margins in screen pixels.
struct PaperMargins {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

// The margins for a portrait paper of that size (in screen pixels), or no value when the
// paper is too small for the layout.
std::optional<PaperMargins> MarginsForPaper(double widthPx, double heightPx);

}  // namespace scopra
