/*
 * Splits a protocol file name into batch and number and matches both against wildcard patterns.
 * For example "A12~0045#2.txt" is cut at "#" to "A12~0045", giving batch "A12" and number "0045".
 * "0045.txt" gives an empty batch and number "0045".
 */
#include "selection/protocol_name.h"

#include "util/wildcard.h"

namespace scopra {

ProtocolNameParts SplitProtocolName(std::string_view fileName) {
    size_t cut = fileName.find('#');
    if (cut == std::string_view::npos)
        cut = fileName.find('@');
    if (cut == std::string_view::npos)
        cut = fileName.find('.');
    std::string_view stem = fileName.substr(0, cut);
    size_t tilde = stem.find('~');
    if (tilde == std::string_view::npos)
        return {std::string_view(), stem};
    return {stem.substr(0, tilde), stem.substr(tilde + 1)};
}

bool MatchProtocolName(std::string_view fileName, std::string_view batchPattern,
                       std::string_view numberPattern) {
    ProtocolNameParts parts = SplitProtocolName(fileName);
    return WildcardMatch(parts.batch, batchPattern) && WildcardMatch(parts.number, numberPattern);
}

}  // namespace scopra
