// The event file "QsStat.sta" that the Q-DAS plug-in writes beside Message: every byte stored
// scrambled (the text byte minus one constant, modulo 256), the text a row of records, each
// STX, its fields each ended by TAB, ETX. Qt-free; the generator of sample files uses it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace scopra::events {

inline constexpr char kRecordStart = '\x02';  // STX
inline constexpr char kFieldEnd = '\t';       // TAB
inline constexpr char kRecordEnd = '\x03';    // ETX
// The file is shortened to its records in the last this many bytes.
inline constexpr size_t kMaximumFileSize = 20000;
inline constexpr const char* kEventFileName = "QsStat.sta";

// The stored bytes as text: the constant added back, zero bytes counted as blanks.
std::string Unscramble(std::string_view stored);
// The text as stored.
std::string Scramble(std::string_view text);

// Where the text the file keeps when it is shortened starts: at the first record start at or
// after (size - kMaximumFileSize). No value when the text is not longer than that, or when no
// record starts in that part (the file is then left as it is).
std::optional<size_t> ShortenedStart(std::string_view text);
// The text from ShortenedStart to the end.
std::optional<std::string> ShortenedText(std::string_view text);
// How far the text holds complete records: up to the start of a last record that has no end
// yet (a writer may be putting it down), else the whole text.
size_t CompleteRecordsEnd(std::string_view text);

// The event list as shown: each record of nine fields as three lines (fields 1 to 6, 7 and 8,
// 9), every field followed by four blanks, records separated by a line of 103 "-"; two line
// breaks at the end. `progress` (if set) is called with 0..100 after each part found.
std::string ComposeEventList(std::string_view text,
                             const std::function<void(int percent)>& progress = {});

// The record of nine fields as the plug-in writes it (for the generator and the tests).
std::string EventRecord(const std::string (&fields)[9]);

}  // namespace scopra::events
