// Every German text the suite shows passes through Translate. Qt-free code calls it through
// this hook; the program installs its dictionary, everything else keeps the identity.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace scopra {

using TranslateHook = std::function<std::string(std::string_view german)>;

// Installs the hook (an empty hook restores the identity).
void SetTranslateHook(TranslateHook hook);
std::string Translate(std::string_view german);

// A German text that stands for different things in different places ("Auswahl": the open
// dialog's browse page, the print dialog's choice of protocols) has a row of its own for each
// meaning, keyed "context|text". Without such a row, or in German, it is Translate(german).
std::string TranslateIn(std::string_view context, std::string_view german);

// Marks a German text that is kept in a table and passed to Translate later, so that the
// dictionary check (tests/app) finds it like a literal written inside Translate("...").
constexpr const char* GermanText(const char* german) {
    return german;
}

}  // namespace scopra
