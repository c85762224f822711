// The JSON writer of scopra-cli on every kind of string it meets: the input bytes as a native
// text (a path) and as Windows-1252 protocol text, and its first bytes as numbers. The line
// must be valid JSON (checked here by a strict reader of its own, UTF-8 included), and the
// strings must give the bytes back: the native text by the surrogate-escape rule (U+DC80 to
// U+DCFF are the bytes 0x80 to 0xFF), the protocol text through Windows-1252.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json_writer.h"
#include "util/codepage.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A strict reader of exactly the JSON this target writes: one object of string and number
// members and one array of numbers.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }

    void Expect(char c) {
        Check(at_ < text_.size() && text_[at_] == c);
        ++at_;
    }

    // A string: no raw control characters, valid UTF-8, valid escapes. Surrogate escapes
    // stay as code points (a lone one is legal JSON); the result holds them as the code
    // points' numbers in `points`.
    std::vector<uint32_t> String() {
        std::vector<uint32_t> points;
        Expect('"');
        for (;;) {
            Check(at_ < text_.size());
            const auto lead = static_cast<uint8_t>(text_[at_]);
            if (lead == '"') {
                ++at_;
                return points;
            }
            Check(lead >= 0x20);
            if (lead == '\\') {
                points.push_back(Escape());
            } else {
                points.push_back(Utf8());
            }
        }
    }

    // A number as JSON's grammar has it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    std::string_view Number() {
        const size_t begin = at_;
        if (Peek() == '-') {
            ++at_;
        }
        if (Peek() == '0') {
            ++at_;
        } else {
            Check(Digits() > 0);
        }
        if (Peek() == '.') {
            ++at_;
            Check(Digits() > 0);
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            if (Peek() == '+' || Peek() == '-') {
                ++at_;
            }
            Check(Digits() > 0);
        }
        return text_.substr(begin, at_ - begin);
    }

    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

  private:
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    size_t Digits() {
        size_t count = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            ++at_;
            ++count;
        }
        return count;
    }

    uint32_t Escape() {
        Expect('\\');
        Check(at_ < text_.size());
        const char c = text_[at_++];
        switch (c) {
            case '"':
            case '\\':
            case '/':
                return static_cast<uint32_t>(c);
            case 'b':
                return '\b';
            case 'f':
                return '\f';
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 't':
                return '\t';
            case 'u': {
                Check(at_ + 4 <= text_.size());
                uint32_t cp = 0;
                const auto result =
                    std::from_chars(text_.data() + at_, text_.data() + at_ + 4, cp, 16);
                Check(result.ec == std::errc() && result.ptr == text_.data() + at_ + 4);
                at_ += 4;
                return cp;
            }
            default:
                Check(false);
                return 0;
        }
    }

    // One UTF-8 sequence: shortest form, no surrogates, at most U+10FFFF.
    uint32_t Utf8() {
        const auto lead = static_cast<uint8_t>(text_[at_]);
        size_t length = 1;
        uint32_t cp = lead;
        uint32_t min = 0;
        if (lead >= 0x80) {
            Check(lead >= 0xC0 && lead < 0xF8);
            length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            min = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            cp = lead & (0x7Fu >> length);
        }
        Check(at_ + length <= text_.size());
        for (size_t i = 1; i < length; ++i) {
            const auto next = static_cast<uint8_t>(text_[at_ + i]);
            Check((next & 0xC0) == 0x80);
            cp = cp << 6 | (next & 0x3Fu);
        }
        Check(cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF));
        at_ += length;
        return cp;
    }

    std::string_view text_;
    size_t at_ = 0;
};

// The bytes of a native text: surrogates U+DC80 to U+DCFF are single bytes, every other code
// point is its UTF-8.
std::string NativeBytes(const std::vector<uint32_t>& points) {
    std::string bytes;
    for (const uint32_t cp : points) {
        if (cp >= 0xDC80 && cp <= 0xDCFF) {
            bytes += static_cast<char>(cp - 0xDC00);
        } else {
            Check(cp < 0xD800 || cp > 0xDFFF);
            AppendUtf8(bytes, cp);
        }
    }
    return bytes;
}

std::string Utf8Of(const std::vector<uint32_t>& points) {
    std::string utf8;
    for (const uint32_t cp : points) {
        Check(cp < 0xD800 || cp > 0xDFFF);
        AppendUtf8(utf8, cp);
    }
    return utf8;
}

template <typename T>
T FromBytes(std::string_view bytes) {
    unsigned char raw[sizeof(T)] = {};
    std::memcpy(raw, bytes.data(), std::min(bytes.size(), sizeof raw));
    return std::bit_cast<T>(raw);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using scopra::cli::JsonWriter;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto real = FromBytes<double>(bytes);
    const auto integer = FromBytes<int64_t>(bytes.substr(std::min<size_t>(bytes.size(), 8)));

    JsonWriter json;
    json.BeginObject().Key("path").NativeText(bytes).Key("text").Cp1252Text(bytes);
    json.Key("numbers").BeginArray().Double(real).Int(integer).EndArray().EndObject();

    Reader reader(json.Text());
    reader.Expect('{');
    Check(Utf8Of(reader.String()) == "path");
    reader.Expect(':');
    Check(NativeBytes(reader.String()) == bytes);
    reader.Expect(',');
    Check(Utf8Of(reader.String()) == "text");
    reader.Expect(':');
    const std::string text = Utf8Of(reader.String());
    Check(scopra::Utf8ToCp1252(text) == bytes);
    reader.Expect(',');
    Check(Utf8Of(reader.String()) == "numbers");
    reader.Expect(':');
    reader.Expect('[');
    if (std::isfinite(real)) {
        const std::string_view number = reader.Number();
        double back = 0;
        const auto result = std::from_chars(number.data(), number.data() + number.size(), back);
        Check(result.ec == std::errc() && result.ptr == number.data() + number.size() &&
              std::bit_cast<uint64_t>(back) == std::bit_cast<uint64_t>(real));
    } else {
        Check(reader.Literal("null"));
    }
    reader.Expect(',');
    const std::string_view number = reader.Number();
    int64_t back = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), back);
    Check(result.ec == std::errc() && result.ptr == number.data() + number.size() &&
          back == integer);
    reader.Expect(']');
    reader.Expect('}');
    Check(reader.AtEnd());
    return 0;
}
