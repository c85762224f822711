#include "printing/paper_rule.h"

namespace scopra {

std::optional<PaperMargins> MarginsForPaper(double widthPx, double heightPx) {
    const double spareWidth = widthPx - kLayoutWidthPx;
    const double halfSpareHeight = (heightPx - kLayoutHeightPx) / 2.0;
    // A few pixels too narrow or too low still hold the frame: only the outer margins
    // shrink.
    if (spareWidth < -10.0 || halfSpareHeight < -20.0) {
        return std::nullopt;
    }
    PaperMargins m;
    m.left = kLeftMarginPx;
    m.right = spareWidth + kOtherMarginPx;
    m.top = halfSpareHeight + kOtherMarginPx;
    m.bottom = halfSpareHeight + kOtherMarginPx;
    return m;
}

}  // namespace scopra
