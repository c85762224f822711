// The token reader for blank-separated value lists of protocols: runs of blanks separate
// tokens, filler is trimmed from each token, and "_" inside a token stands for a blank.
// A token written as "_" alone reads as an empty text wherever it stands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scopra {

class TokenReader {
  public:
    TokenReader() = default;
    explicit TokenReader(std::string_view source) : rest_(source) {}

    // The reader only views `source`; it must outlive the reading.
    void SetSource(std::string_view source) {
        rest_ = source;
        started_ = false;
    }

    // The next token as it stands in the list (before "_" becomes a blank and filler is
    // trimmed); empty when the list is exhausted.
    std::string_view NextRaw();

    std::string Next();  // TokenText of the next token
    int32_t NextInt();   // ParseInt of the next token; 0 when missing
    int32_t NextHex();   // ParseHex of the next token; 0 when missing
    double NextFloat();  // ParseFloat of the next token; 0 when missing

  private:
    std::string_view rest_;
    bool started_ = false;
};

}  // namespace scopra
