// The interface language also reaches Qt's own texts: the standard dialogs (colour, file,
// message boxes) speak the language the user chose, and switch with it.
#include "frame/ui_language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "protocol/dictionary.h"
#include "qt_test_environment.h"

namespace scopra {
namespace {

QString BasicColours() {
    return QCoreApplication::translate("QColorDialog", "&Basic colors");
}

TEST(UiLanguage, EveryPlaceholderIsFilledWhateverTheArgumentTypes) {
    EXPECT_EQ(TranslateArgs("Seite %1 von %2", 1, 7), QStringLiteral("Seite 1 von 7"));
    EXPECT_EQ(TranslateArgs("%1 von %2", QStringLiteral("a"), 12), QStringLiteral("a von 12"));
    EXPECT_EQ(TranslateArgs("%1 Dateien", qsizetype{3}), QStringLiteral("3 Dateien"));
}

TEST(UiLanguage, QtsOwnTextsFollowTheInterfaceLanguage) {
    const QString english = QStringLiteral("&Basic colors");
    for (int language : {kGerman, kFrench, kSpanish, kItalian, kPortuguese, kCzech}) {
        SetUiLanguage(language);
        EXPECT_NE(BasicColours(), english) << language;
    }
    SetUiLanguage(kFrench);
    const QString french = BasicColours();
    SetUiLanguage(kGerman);
    EXPECT_NE(BasicColours(), french);  // switched, not added on top
    SetUiLanguage(kEnglish);
    EXPECT_EQ(BasicColours(), english);
    SetUiLanguage(kGerman);
}

}  // namespace
}  // namespace scopra
