/*
 * Builds one JSON text by appending to out_, and Take moves the result out. Every value writer and
 * Key first calls BeforeValue, which decides on a comma from first_, a stack holding one "nothing
 * written yet" flag per open object or array, and from afterKey_, which suppresses the comma for
 * the value that follows a key. Begin calls push a flag and End calls pop it, so callers must
 * balance them and follow each Key with exactly one value. Text passes through AppendEscaped, and
 * NativeText additionally turns bytes that are not valid UTF-8 into lone-surrogate escapes.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>

#include "util/codepage.h"
#include "util/text.h"

namespace scopra::cli {

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

// Writes no comma and does not call BeforeValue; popping first_ requires a matching Begin call.
JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    first_.pop_back();
    return *this;
}

// BeforeValue puts any comma before the key; afterKey_ then makes the following value skip the
// comma logic.
JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    QuotedUtf8(key);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

// Example {"a":1,"b":2}: Key a sees the flag still true, adds no comma and clears it; Int sees
// afterKey_ and skips; Key b sees false and adds a comma. At top level first_ is empty and no
// comma is written.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back())
            out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::Int(int64_t value) {
    BeforeValue();
    // 24 bytes hold any int64_t, at most 20 characters with the sign.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::Double(double value) {
    if (!std::isfinite(value))
        return Null();
    BeforeValue();
    char buffer[32];
    // to_chars without a format gives the shortest text that reads back to the same double.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::Cp1252Text(std::string_view bytes) {
    BeforeValue();
    QuotedUtf8(Cp1252ToUtf8(bytes));
    return *this;
}

JsonWriter& JsonWriter::NativeText(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    BeforeValue();
    out_ += '"';
    while (!bytes.empty()) {
        size_t length = ValidUtf8Length(bytes);
        if (length == 0) {
            // Never ASCII: every byte below 0x80 is valid UTF-8 on its own.
            const auto byte = static_cast<unsigned char>(bytes.front());
            out_ += "\\udc";
            out_ += kHex[byte >> 4];
            out_ += kHex[byte & 0xF];
            length = 1;
        } else {
            AppendEscaped(bytes.substr(0, length));
        }
        bytes.remove_prefix(length);
    }
    out_ += '"';
    return *this;
}

void JsonWriter::QuotedUtf8(std::string_view utf8) {
    out_ += '"';
    AppendEscaped(utf8);
    out_ += '"';
}

void JsonWriter::AppendEscaped(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : utf8) {
        auto byte = static_cast<unsigned char>(c);
        // Multi-byte UTF-8 bytes are copied unchanged; only quote, backslash and bytes below 0x20
        // are escaped, the common ones by their short forms.
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    out_ += "\\u00";
                    out_ += kHex[byte >> 4];
                    out_ += kHex[byte & 0xF];
                } else {
                    out_ += c;
                }
        }
    }
}

}  // namespace scopra::cli
