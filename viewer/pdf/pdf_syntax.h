// The small pieces of PDF syntax the document and the paint engine write: numbers with at
// most two decimals (device units of 600 dpi are far finer than print), colour components,
// names and text strings, and Flate compression.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace scopra::pdf {

// `value` with at most two decimals and no trailing zeros ("12", "-3.5", "0.25").
void AppendNumber(std::string& out, double value);
// A colour component of 0..1 with at most three decimals.
void AppendComponent(std::string& out, double value);
// A text string as UTF-16BE hex with its byte order mark: safe for any character.
void AppendTextString(std::string& out, const QString& text);
// Four hex digits.
void AppendHex16(std::string& out, unsigned value);

// `data` Flate-compressed; `level` 1 (fast) .. 9 (small).
std::string Deflate(std::string_view data, int level);

}  // namespace scopra::pdf
