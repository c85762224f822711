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

// Marks a German text that is kept in a table and passed to Translate later, so that the
// dictionary check (tests/app) finds it like a literal written inside Translate("...").
constexpr const char* GermanText(const char* german) {
    return german;
}

}  // namespace scopra
