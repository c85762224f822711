/*
 * Appends PDF number, colour, hex and text-string syntax straight to an output string, without
 * streams or locale-dependent formatting, and wraps zlib's one-shot compression. Each function
 * only appends, so callers build content by calling them in sequence on one buffer.
 */
#include "pdf/pdf_syntax.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace scopra::pdf {

namespace {

// Digits are filled backwards from the end of the buffer; 24 places hold the 20 digits of any
// 64-bit value, and the do-while writes "0" for zero.
void AppendUnsigned(std::string& out, unsigned long long value) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    do {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    out.append(at, static_cast<size_t>(end - at));
}

}  // namespace

void AppendNumber(std::string& out, double value) {
    // Curves are drawn in whole device units: most numbers are whole.
    if (value >= 0.0 && value < 1e9) {
        const auto whole = static_cast<unsigned long long>(value);
        if (static_cast<double>(whole) == value) {
            AppendUnsigned(out, whole);
            return;
        }
    }
    // Beyond what any page holds, and not a number at all: drawn at the edge or at zero
    // rather than writing something a reader rejects.
    if (!std::isfinite(value)) {
        out.push_back('0');
        return;
    }
    value = std::clamp(value, -1e9, 1e9);
    // Rounds to hundredths: -3.456 gives -346, written as "-3.46"; -0.004 rounds to 0 and loses
    // its sign.
    long long hundredths = std::llround(value * 100.0);
    if (hundredths < 0) {
        out.push_back('-');
        hundredths = -hundredths;
    }
    AppendUnsigned(out, static_cast<unsigned long long>(hundredths / 100));
    const int fraction = static_cast<int>(hundredths % 100);
    // Trailing zeros are dropped: 350 hundredths become "3.5", and 300 become "3".
    if (fraction != 0) {
        out.push_back('.');
        out.push_back(static_cast<char>('0' + fraction / 10));
        if (fraction % 10 != 0) {
            out.push_back(static_cast<char>('0' + fraction % 10));
        }
    }
}

void AppendComponent(std::string& out, double value) {
    // Scaled to thousandths: 0.25 gives 250, whose ".250" is trimmed to ".25" and written as
    // "0.25". The '.' at the front stops the trimming loop.
    const int thousandths = static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 1000.0));
    if (thousandths == 1000) {
        out.push_back('1');
        return;
    }
    if (thousandths == 0) {
        out.push_back('0');
        return;
    }
    char digits[4] = {'.', static_cast<char>('0' + thousandths / 100),
                      static_cast<char>('0' + thousandths / 10 % 10),
                      static_cast<char>('0' + thousandths % 10)};
    int length = 4;
    while (digits[length - 1] == '0') {
        --length;
    }
    out.push_back('0');
    out.append(digits, static_cast<size_t>(length));
}

void AppendHex16(std::string& out, unsigned value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.push_back(kHex[(value >> 12) & 15]);
    out.push_back(kHex[(value >> 8) & 15]);
    out.push_back(kHex[(value >> 4) & 15]);
    out.push_back(kHex[value & 15]);
}

void AppendTextString(std::string& out, const QString& text) {
    out.append("<FEFF");
    // Each UTF-16 unit gives four hex digits, so a character outside the basic plane comes out as
    // its two surrogates.
    for (const QChar c : text) {
        AppendHex16(out, c.unicode());
    }
    out.push_back('>');
}

std::string Deflate(std::string_view data, int level) {
    // The buffer is sized by zlib's worst-case bound, then shrunk to the compressed size; if
    // compression fails, the result is empty.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  level) != Z_OK) {
        return {};
    }
    packed.resize(size);
    return packed;
}

}  // namespace scopra::pdf
