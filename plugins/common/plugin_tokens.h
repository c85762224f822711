// The token reading of the plug-in libraries. It differs from the viewer's token reader
// (util/tokens.h) on purpose, because protocols exported by a plug-in must give the same
// values they always gave there:
// - a token ends at the first blank, and only the blanks after that one are skipped, so a
//   value that begins with a blank yields an empty first token;
// - tokens are not trimmed; "_" simply becomes a blank;
// - reals are converted without exponent handling (PluginRealValue).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scopra::plugin {

// The real conversion of the plug-ins: an empty text is 0; the text is scanned from its last
// character to its first, digits and "-" stay, the first other character met becomes the
// decimal point and all further ones are dropped; the rest is read as a plain decimal number
// (its valid beginning; 0 when there is none). "1,5" and "1.5" are 1.5, "1.234,5" is 1234.5,
// "1.5E3" is 15.3.
double PluginRealValue(std::string_view text);

// Walks a text token by token without copying it: a token is the text before the next
// blank (all of the rest when there is none), and the blanks after it are skipped.
class PluginTokenCursor {
  public:
    PluginTokenCursor() = default;
    explicit PluginTokenCursor(std::string_view text) : rest_(text) {}

    // The next token as it stands ("_" not turned into blanks); empty at the end.
    std::string_view NextRaw() {
        size_t end = 0;
        while (end < rest_.size() && rest_[end] != ' ')
            ++end;
        std::string_view token = rest_.substr(0, end);
        while (end < rest_.size() && rest_[end] == ' ')
            ++end;
        rest_.remove_prefix(end);
        return token;
    }
    bool Empty() const { return rest_.empty(); }

  private:
    std::string_view rest_;
};

class PluginTokenBuffer {
  public:
    // The buffer copies the text.
    void SetTokenText(std::string_view text);

    // The text before the first blank (all of it when there is none), with "_" turned into
    // blanks; the buffer keeps the text after that blank without its leading blanks.
    std::string NextToken();
    // The next token as integer (util ParseInt; an empty token is 0).
    int32_t NextInteger();
    // The next token as real (PluginRealValue).
    double NextReal();

    // The next token as it stands ("_" not yet turned into blanks); valid until the buffer
    // is set again.
    std::string_view NextRaw();

    bool Empty() const { return cursor_.Empty(); }

  private:
    std::string buffer_;
    PluginTokenCursor cursor_;
};

}  // namespace scopra::plugin
