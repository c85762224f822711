#include "tokens.h"

#include "numbers.h"
#include "text.h"

namespace scopra {
namespace {

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::string_view TokenReader::NextRaw() {
    // Before the first token only blanks are skipped; after a token the rest of the list is
    // trimmed of blanks and control characters. Underscores are not trimmed there, so a token
    // written as a single "_" stays a token (an empty text) instead of vanishing.
    size_t pos = 0;
    if (started_) {
        while (pos < rest_.size() && IsBlankOrControl(rest_[pos]))
            ++pos;
    } else {
        while (pos < rest_.size() && rest_[pos] == ' ')
            ++pos;
    }
    started_ = true;
    rest_.remove_prefix(pos);
    // A plain loop: tokens are short, and a library search costs more than it saves here.
    size_t blank = 0;
    while (blank < rest_.size() && rest_[blank] != ' ')
        ++blank;
    std::string_view token = rest_.substr(0, blank);
    rest_.remove_prefix(blank < rest_.size() ? blank + 1 : rest_.size());
    return token;
}

std::string TokenReader::Next() {
    return TokenText(NextRaw());
}

int32_t TokenReader::NextInt() {
    // "_" stands for a blank; a number never contains one, so parsing the trimmed raw token
    // up to its first "_" equals parsing its TokenText.
    std::string_view token = TrimFillerView(NextRaw());
    return ParseInt(token.substr(0, token.find('_')));
}

int32_t TokenReader::NextHex() {
    std::string_view token = TrimFillerView(NextRaw());
    return ParseHex(token.substr(0, token.find('_')));
}

double TokenReader::NextFloat() {
    std::string_view raw = NextRaw();
    if (raw.find('_') == std::string_view::npos)
        return ParseFloat(TrimFillerView(raw));
    return ParseFloat(TokenText(raw));
}

}  // namespace scopra
