#include "translate.h"

namespace scopra {
namespace {

TranslateHook& Hook() {
    static TranslateHook hook;
    return hook;
}

}  // namespace

void SetTranslateHook(TranslateHook hook) {
    Hook() = std::move(hook);
}

std::string Translate(std::string_view german) {
    const TranslateHook& hook = Hook();
    return hook ? hook(german) : std::string(german);
}

}  // namespace scopra
