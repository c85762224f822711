/*
 * Checks that CanvasTexts::Draw, given a text's top-left corner, gives the very image that
 * drawText gives at that corner moved down by the font's ascent, for three bold pixel sizes and
 * three device pixel ratios. Each text is drawn twice per image, so the second draw comes from the
 * texts' cache.
 */
#include "chart/painter_canvas.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "qt_app.h"

namespace scopra {
namespace {

// Texts over the chart are laid out once and drawn on exactly the pixels of drawText.
TEST(PainterCanvasTexts, LandWhereDrawTextPutsThem) {
    test::EnsureApp();
    // One CanvasTexts serves every size and ratio, so its cache has to keep them apart.
    CanvasTexts texts;
    for (const int pixels : {8, 11, 13}) {
        for (const qreal ratio : {1.0, 1.25, 2.0}) {
            QFont font;
            font.setPixelSize(pixels);
            font.setBold(true);
            const auto draw = [&](bool prepared) {
                // The image is sized in device pixels; after setDevicePixelRatio the painter still
                // works in the 80 by 40 logical units.
                QImage image(QSize(80, 40) * ratio, QImage::Format_RGB32);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setFont(font);
                for (int pass = 0; pass < 2; ++pass) {  // the second time from the cache
                    if (prepared) {
                        texts.Draw(painter, 7, 5 + 15 * pass, QStringLiteral("10"));
                    } else {
                        painter.drawText(QPoint(7, 5 + 15 * pass + QFontMetrics(font).ascent()),
                                         "10");
                    }
                }
                return image;
            };
            // Images compare equal only when every pixel matches.
            EXPECT_TRUE(draw(true) == draw(false)) << pixels << " " << ratio;
        }
    }
}

}  // namespace
}  // namespace scopra
