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

}  // namespace scopra
