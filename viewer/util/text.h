// Small text helpers shared by the protocol reader, the viewer and the plug-ins.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scopra {

// Filler: the control characters 0 to 31, the blank and "_".
constexpr bool IsFiller(char c) {
    return static_cast<unsigned char>(c) <= 32 || c == '_';
}

std::string_view TrimFillerView(std::string_view text);
std::string TrimFiller(std::string_view text);

// Every "_" becomes a blank, then filler is trimmed from both ends.
std::string TokenText(std::string_view token);

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0 when it is invalid.
size_t ValidUtf8Length(std::string_view bytes);

// True when `any` is set, otherwise when a and b are equal character for character.
inline bool SameOrAny(std::string_view a, std::string_view b, bool any) {
    return any || a == b;
}

// ASCII case-insensitive comparison, as the INI rules compare section and key names.
bool EqualsNoCase(std::string_view a, std::string_view b);
char ToUpperAscii(char c);
std::string ToUpperAscii(std::string_view text);

}  // namespace scopra
