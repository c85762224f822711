#include "archive/name_keys.h"

#include <algorithm>

#include "util/text.h"

namespace scopra {
namespace {

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// Every key that starts with `prefix`.
std::optional<KeyRange> RangeOfPrefix(const std::string& prefix) {
    if (prefix.empty())
        return std::nullopt;
    KeyRange range{prefix, prefix};
    // The first key after all keys with the prefix: the prefix with its last byte raised
    // (0xff bytes dropped first); none when it is all 0xff.
    while (!range.to.empty() && static_cast<unsigned char>(range.to.back()) == 0xff)
        range.to.pop_back();
    if (!range.to.empty())
        range.to.back() = static_cast<char>(static_cast<unsigned char>(range.to.back()) + 1);
    return range;
}

}  // namespace

std::string NameKey(std::string_view name) {
    return ToUpperAscii(name);
}

std::string ReversedNameKey(std::string_view name) {
    std::string key = NameKey(name);
    std::reverse(key.begin(), key.end());
    return key;
}

std::optional<KeyRange> PrefixKeyRange(std::string_view pattern) {
    std::string_view head = pattern.substr(0, pattern.find_first_of("*?"));
    const auto beyond = std::find_if_not(head.begin(), head.end(), IsAscii);
    return RangeOfPrefix(NameKey(head.substr(0, static_cast<size_t>(beyond - head.begin()))));
}

std::optional<KeyRange> ReversedSuffixKeyRange(std::string_view pattern) {
    const size_t wildcard = pattern.find_last_of("*?");
    if (wildcard == std::string_view::npos)
        return std::nullopt;  // no wildcard: the prefix says it all
    std::string_view tail = pattern.substr(wildcard + 1);
    const auto beyond = std::find_if_not(tail.rbegin(), tail.rend(), IsAscii);
    tail = tail.substr(tail.size() - static_cast<size_t>(beyond - tail.rbegin()));
    return RangeOfPrefix(ReversedNameKey(tail));
}

}  // namespace scopra
