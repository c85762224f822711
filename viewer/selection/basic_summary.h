// What the open dialog lists of a protocol, read from its first BASIC section only.
//
// The search and the browse page read many files; the curve rows that make up most of a
// protocol cannot change what BASIC holds, so a file is read in small chunks only up to the
// section header that follows its first BASIC section. That prefix goes through the same INI
// rules as the full reader.
//
// Only regular files are read (see util/regular_file.h), and never more than
// kSummaryReadLimit bytes of one: BASIC takes a few hundred bytes at the head of a protocol,
// and even behind the longest curve a device can write (65535 points of at most ten
// characters each) it would start well within the limit. Whatever a file holds, its summary
// costs at most that much memory and reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/protocol_ini.h"

namespace scopra {

struct ProtocolSummary {
    int32_t time = 0;     // BASIC Time, seconds since 1980; 0 when missing or malformed
    int32_t result = 0;   // BASIC Result; 0 (IO) when missing, as on the open dialog's pages
    std::string caption;  // BASIC Caption, Windows-1252 bytes
    std::string remark;   // BASIC Remark, Windows-1252 bytes
};

inline constexpr size_t kSummaryReadLimit = 1024 * 1024;

// The file's bytes up to (not including) the first section header after its first BASIC
// header, or the whole file when there is none. Of a file longer than kSummaryReadLimit only
// the complete lines within the limit are taken. `bytesRead` grows by what was read from the
// file. No value when the file cannot be opened or read or is no regular file.
std::optional<std::string> ReadThroughFirstBasic(const std::string& path, size_t* bytesRead,
                                                 std::string* error = nullptr);

ProtocolSummary SummaryFromIni(const ProtocolIni& ini);

// The summary of a file whose bytes (all of them, or at least its first kSummaryReadLimit)
// were read already: exactly what ReadProtocolSummary gives for that file.
ProtocolSummary SummaryFromFileBytes(std::string_view bytes);

// No value when the file cannot be read or is no regular file.
std::optional<ProtocolSummary> ReadProtocolSummary(const std::string& path,
                                                   size_t* bytesRead = nullptr,
                                                   std::string* error = nullptr);

// The same for the file `name` in an open directory (the search reads many files of one
// folder after another and so saves looking up their folders again).
std::optional<ProtocolSummary> ReadProtocolSummaryAt(int directory, const char* name,
                                                     size_t* bytesRead = nullptr,
                                                     std::string* error = nullptr);

}  // namespace scopra
