// Name keys: how the index narrows a name pattern down before the exact match.
//
// The search's patterns compare Windows-1252 letters without regard to case (util/wildcard.h).
// The index keeps each name with its letters a to z in upper case and every other byte as it
// stands. A pattern's literal head (before its first "*" or "?") up to its first byte beyond
// ASCII is then a prefix every match's key starts with: an ASCII byte of a pattern matches
// only itself or its ASCII case partner, never a byte beyond ASCII. In the same way the
// literal tail after a pattern's last wildcard, from its last byte beyond ASCII on, ends every
// match's key. The exact pattern is applied to what the index returns.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "archive/index_store.h"

namespace scopra {

std::string NameKey(std::string_view name);
std::string ReversedNameKey(std::string_view name);

// The keys every name matching `pattern` lies in; no value when the pattern does not narrow.
std::optional<KeyRange> PrefixKeyRange(std::string_view pattern);
// The same on the reversed keys, from the pattern's literal tail.
std::optional<KeyRange> ReversedSuffixKeyRange(std::string_view pattern);

}  // namespace scopra
