// The user-interface language of the program's windows.
//
// Every text a window shows is written in German in the code and passes through Translate
// (or TranslateQ here) each time it is set. A language switch re-translates every window at
// once: SetUiLanguage selects the dictionary language and sends QEvent::LanguageChange to all
// top-level windows (Qt passes it on to their children). The pattern for a window:
//
//   class TSomeForm : public QDialog {
//       ...
//   protected:
//       void changeEvent(QEvent* event) override {
//           if (event->type() == QEvent::LanguageChange) RetranslateUi();
//           QDialog::changeEvent(event);
//       }
//   private:
//       void RetranslateUi();  // sets every caption, label, hint, list item and title
//   };
//
// The constructor builds the controls without texts and calls RetranslateUi() once at its
// end. RetranslateUi keeps list selections (re-fill items, then restore the index). Texts a
// window builds at run time (messages, composed captions) call TranslateQ when they are made.
// Texts kept in tables are marked with GermanText("...") (util/translate.h) so that the
// dictionary check finds them.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include <type_traits>

#include "util/translate.h"

namespace scopra {

// Translate of a German UTF-8 text, as a QString. (Header-only, so every window library can
// use it without linking the application frame.)
inline QString TranslateQ(std::string_view german) {
    return QString::fromStdString(Translate(german));
}
// A value for a placeholder: numbers become their digits first, so that every placeholder
// is filled by the multi-argument QString::arg (arg(int, int) would take the second number
// for a field width).
inline QString PlaceholderText(const QString& text) {
    return text;
}
template <typename T>
requires std::is_arithmetic_v<T> QString PlaceholderText(T value) {
    return QString::number(value);
}

// Translate of a German format string, then filled in with QString::arg: the format keeps
// its placeholders %1, %2 ... in every language.
template <typename... Args>
QString TranslateArgs(std::string_view germanFormat, const Args&... args) {
    return TranslateQ(germanFormat).arg(PlaceholderText(args)...);
}

// Selects the language (0 Deutsch ... 6 Tschechisch), loads Qt's own texts for its standard
// dialogs, and re-translates every window.
void SetUiLanguage(int language);
int UiLanguage();

}  // namespace scopra
