// A deferred standard icon looks and measures exactly like the style's own icon, in every
// size and mode a window asks for.
#include "frame/deferred_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "qt_test_environment.h"

namespace scopra {
namespace {

QImage Painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, Qt::AlignCenter, mode);
    return image;
}

TEST(DeferredIcon, LooksAndMeasuresLikeTheStylesIcon) {
    for (QStyle::StandardPixmap which :
         {QStyle::SP_DirHomeIcon, QStyle::SP_DriveNetIcon, QStyle::SP_DirOpenIcon,
          QStyle::SP_FileDialogDetailedView, QStyle::SP_MessageBoxWarning}) {
        const QIcon style = QApplication::style()->standardIcon(which);
        const QIcon deferred = DeferredStandardIcon(which);
        SCOPED_TRACE(static_cast<int>(which));
        EXPECT_EQ(deferred.isNull(), style.isNull());
        EXPECT_EQ(deferred.availableSizes(), style.availableSizes());
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
            for (int extent : {16, 20, 32, 40}) {
                const QSize size(extent, extent);
                EXPECT_EQ(deferred.actualSize(size, mode), style.actualSize(size, mode));
                EXPECT_EQ(deferred.pixmap(size, mode).toImage(), style.pixmap(size, mode).toImage())
                    << extent;
                for (qreal ratio : {1.5, 2.0}) {  // high-resolution screens
                    const QPixmap a = deferred.pixmap(size, ratio, mode);
                    const QPixmap b = style.pixmap(size, ratio, mode);
                    EXPECT_EQ(a.toImage(), b.toImage()) << extent << " at " << ratio;
                    EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio());
                }
            }
            // Drawn into a rectangle that no size fits exactly, off the image's corner.
            const QRect rect(3, 5, 22, 27);
            EXPECT_EQ(Painted(deferred, rect, mode), Painted(style, rect, mode));
        }
    }
}

TEST(DeferredIcon, CopiesStayEqualToTheOriginal) {
    const QIcon deferred = DeferredStandardIcon(QStyle::SP_TrashIcon);
    const QIcon copy = deferred;  // copied before the style was asked, as a model does
    EXPECT_EQ(copy.pixmap(16).toImage(), deferred.pixmap(16).toImage());
    EXPECT_EQ(copy.pixmap(16).toImage(),
              QApplication::style()->standardIcon(QStyle::SP_TrashIcon).pixmap(16).toImage());
}

}  // namespace
}  // namespace scopra
