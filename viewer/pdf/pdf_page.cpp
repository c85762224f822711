/*
 * A paint device that owns its PaintEngine and hands QPainter that engine. Drawing, unclipped text
 * and the taking of a finished page pass straight to the engine. The metrics are worked out from
 * the document's page size and resolution.
 */
#include "pdf/pdf_page.h"

#include <climits>

#include "pdf/pdf_document.h"
#include "pdf/pdf_paint_engine.h"

namespace scopra::pdf {

PageDevice::PageDevice(Document& document)
    : document_(document), engine_(std::make_unique<PaintEngine>(document)) {}

PageDevice::~PageDevice() = default;

QPaintEngine* PageDevice::paintEngine() const {
    return engine_.get();
}

bool PageDevice::DrawUnclippedText(const QTransform& transform, const QPointF& position,
                                   const QRawFont& font, const QString& text, const QColor& color) {
    return engine_->DrawUnclippedText(transform, position, font, text, color);
}

std::string PageDevice::TakePage() {
    return engine_->TakePage();
}

int PageDevice::metric(PaintDeviceMetric metric) const {
    const QSizeF points = document_.PageSizePoints();
    const double dpi = document_.Dpi();
    switch (metric) {
        case PdmWidth:
            // Device units are points × dpi / 72, truncated. An A4 width of 595.28 pt at 300 dpi
            // gives 2480.33, so 2480.
            return static_cast<int>(points.width() * dpi / 72.0);
        case PdmHeight:
            return static_cast<int>(points.height() * dpi / 72.0);
        case PdmWidthMM:
            // 25.4 mm per inch over 72 points: 595.28 pt gives 210.
            return static_cast<int>(points.width() * 25.4 / 72.0);
        case PdmHeightMM:
            return static_cast<int>(points.height() * 25.4 / 72.0);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // A fractional dpi is truncated here, while the engine's own scale uses the exact
            // value.
            return static_cast<int>(dpi);
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
    }
}

}  // namespace scopra::pdf
