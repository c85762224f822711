#include "display/chart_picture.h"

#include <QPainter>
#include <cmath>
#include <cstring>

namespace scopra {

namespace {

// Copies the pixels under a rectangle in logical pixels (with a pixel to spare on each side
// for rounding at other scales) from one image to another of the same size and format.
void CopyPixels(const QImage& from, QImage& to, const QRect& logical) {
    const qreal ratio = from.devicePixelRatio();
    const QRect area = QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
                              logical.height() * ratio)
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1)
                           .intersected(from.rect());
    if (area.isEmpty()) {
        return;
    }
    const int depth = from.depth() / 8;
    const size_t bytes = static_cast<size_t>(area.width()) * static_cast<size_t>(depth);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memcpy(to.scanLine(y) + area.left() * depth,
                    from.constScanLine(y) + area.left() * depth, bytes);
    }
}

}  // namespace

void ChartPicture::Draw(QPainter& painter, QSize size, qreal ratio,
                        const std::function<void(QPainter&)>& paintAxes,
                        const std::function<QRect(QPainter&)>& paintCurves) {
    if (ratio <= 0.0) {
        ratio = 1.0;
    }
    const QSize pixels(static_cast<int>(std::ceil(size.width() * ratio)),
                       static_cast<int>(std::ceil(size.height() * ratio)));
    if (image_.size() != pixels || ratio_ != ratio) {
        // Opaque images: the chart paints every pixel, and copying them needs no blending.
        image_ = QImage(pixels, QImage::Format_RGB32);
        axesImage_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
        axesImage_.setDevicePixelRatio(ratio);
        ratio_ = ratio;
        picture_ = {};
        axesShown_ = 0;
    }
    if (picture_ != content_) {
        const bool axesStay = picture_.axes == content_.axes;
        if (axesStay) {
            // Only where the old curves were is restored, from the image of the axes (drawn
            // the first time the axes stay).
            if (axesShown_ != content_.axes) {
                QPainter axes(&axesImage_);
                paintAxes(axes);
                axesShown_ = content_.axes;
            }
            CopyPixels(axesImage_, image_, curvesAt_);
        }
        QPainter content(&image_);
        if (!axesStay) {
            // New axes are drawn straight under the curves: copying them from an image of
            // their own would cost as much as drawing them (zooming, stepping through
            // protocols of different zoom).
            paintAxes(content);
        }
        curvesAt_ = paintCurves(content);
        content.end();
        picture_ = content_;
        ++renders_;
    }
    painter.drawImage(QPoint(0, 0), image_);
}

}  // namespace scopra
