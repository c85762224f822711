/*
 * Keeps one process-wide hook in a function-local static. Translate calls it, or returns the text
 * as it stands when the hook is empty.
 */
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

std::string TranslateIn(std::string_view context, std::string_view german) {
    std::string key;
    key.reserve(context.size() + 1 + german.size());
    key.append(context).append(1, '|').append(german);
    std::string text = Translate(key);
    // A dictionary without a "context|text" row returns the key unchanged, as the identity does,
    // so the plain text is tried instead.
    return text == key ? Translate(german) : text;
}

}  // namespace scopra
