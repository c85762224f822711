/*
 * Shows one result icon in a fixed 16 x 18 widget. SetCode repaints only when the code changes,
 * and paintEvent draws the icon one pixel down.
 */
#include "display/result_image.h"

#include <QPainter>

#include "display/result_icons.h"

namespace scopra {

ResultImage::ResultImage(QWidget* parent) : QWidget(parent) {
    setFixedSize(16, 18);
}

void ResultImage::SetCode(int code) {
    if (code == code_) {
        return;
    }
    code_ = code;
    update();
}

void ResultImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Drawn at the picture's position (0, 1).
    PaintResultIcon(painter, QRectF(0, 1, 16, 16), code_);
}

}  // namespace scopra
