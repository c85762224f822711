// How the programs show themselves to the desktop: name, desktop entry and the built-in icon.
#include "frame/desktop_identity.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "qt_test_environment.h"

namespace scopra {
namespace {

TEST(DesktopIdentity, NameEntryAndTheBuiltInIconOnEveryWindow) {
    SetDesktopIdentity(QStringLiteral("Scopra"), QStringLiteral("com.ostrak.Scopra"));
    EXPECT_EQ(QApplication::applicationName(), "Scopra");  // the window class
    EXPECT_EQ(QGuiApplication::desktopFileName(), "com.ostrak.Scopra");
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull()) << "the icon picture is built into the program";
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(128, 128)));
    // Drawn, not empty: the middle of the picture is not transparent.
    const QImage picture = icon.pixmap(64, 64).toImage();
    EXPECT_GT(qAlpha(picture.pixel(32, 32)), 0);
}

}  // namespace
}  // namespace scopra
