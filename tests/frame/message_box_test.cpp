// Message boxes keep their whole title: a short text no longer makes the box so narrow that
// the title bar cuts the title.
#include "frame/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>

#include "qt_test_environment.h"

namespace scopra {
namespace {

TEST(MessageBox, IsWideEnoughForItsTitle) {
    const QString titles[] = {QStringLiteral("Messprotokolle exportieren"),
                              QStringLiteral("Exporter les protocoles de mesure"),
                              QStringLiteral("Scopra")};
    for (const QString& title : titles) {
        QMessageBox box(QMessageBox::Information, title, QStringLiteral("1 von 1."),
                        QMessageBox::Ok);
        FitTitle(&box);
        box.show();
        QApplication::processEvents();
        QFont bold = box.font();
        bold.setBold(true);
        // The title, and the title bar's icon and three buttons beside it.
        const int needed = QFontMetrics(bold).horizontalAdvance(title) + 4 * 20;
        EXPECT_GE(box.width(), needed) << title.toStdString();
        EXPECT_LE(box.width(), std::max(needed, box.sizeHint().width()) + 200);
        box.hide();
    }
}

// The box answers as QMessageBox::exec does.
TEST(MessageBox, ShowMessageReturnsTheButtonChosen) {
    test::WhenModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->width(), TitleFittingWidth(box, box->windowTitle()));
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ShowMessage(nullptr, QMessageBox::Question, QStringLiteral("Messprotokolle drucken"),
                          QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);
}

}  // namespace
}  // namespace scopra
