/*
 * Switches the interface language in three steps: the dictionary's language, Qt's own translation
 * catalogue for it, and a LanguageChange event sent to each top-level window so that it
 * re-translates itself.
 */
#include "frame/ui_language.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#include <memory>

#include "protocol/dictionary.h"

namespace scopra {
namespace {

// Qt's own texts (standard dialogs, context menus of edits) in the chosen language.
void LoadQtTranslations(int language) {
    // Static, so that the next switch can remove the catalogue installed before; it is removed
    // first, so a failed load leaves Qt's texts untranslated rather than in the old language.
    static std::unique_ptr<QTranslator> translator;
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    static const char* const kQtNames[kLanguageCount] = {"de", "en",    "fr", "es",
                                                         "it", "pt_BR", "cs"};
    if (language < 0 || language >= kLanguageCount || QCoreApplication::instance() == nullptr) {
        return;
    }
    auto candidate = std::make_unique<QTranslator>();
    // Only a catalogue that loads is installed; language 5, for example, looks for qtbase_pt_BR in
    // Qt's translations folder.
    if (candidate->load(QStringLiteral("qtbase_") + QLatin1String(kQtNames[language]),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        translator = std::move(candidate);
        QCoreApplication::installTranslator(translator.get());
    }
}

}  // namespace

void SetUiLanguage(int language) {
    SetDictionaryLanguage(language);
    LoadQtTranslations(language);
    // Synchronously, so every window shows the new language when this returns.
    QEvent event(QEvent::LanguageChange);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QCoreApplication::sendEvent(window, &event);
    }
}

int UiLanguage() {
    return DictionaryLanguage();
}

}  // namespace scopra
