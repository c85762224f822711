/*
 * Builds the keyword line of a report file from the component and batch named in each protocol's
 * BASIC section, reading only the first 16 KiB of each file. ReadHead hands whole lines of that
 * head to ProtocolIni, Keyword turns each CP1252 value into one trimmed UTF-8 line, and
 * ReportKeywords joins distinct values until the byte limit would be passed.
 */
#include "printing/report_keywords.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "protocol/load_protocol.h"
#include "protocol/protocol_ini.h"
#include "util/codepage.h"
#include "util/regular_file.h"

namespace scopra {

namespace {

// Far more than any protocol's section BASIC.
constexpr size_t kHeadBytes = 16 * 1024;

std::string ReadHead(const std::string& path) {
    const FileDescriptor file = OpenRegularFile(path);
    std::string head;
    // A file that cannot be opened gives an empty head, which parses to no values.
    if (!file.valid()) {
        return head;
    }
    head.resize(kHeadBytes);
    size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(file.get(), head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is end of file; an error stops the read and keeps what was read so far.
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    head.resize(got);
    // A line cut at the end is left out.
    if (got == kHeadBytes) {
        // A file longer than the buffer is cut after its last newline, so no half line is parsed;
        // a full buffer with no newline at all yields nothing.
        head.resize(head.find_last_of('\n') == std::string::npos ? 0 : head.find_last_of('\n') + 1);
    }
    return head;
}

// The value as one line of text: control characters as blanks, blanks at the ends dropped.
std::string Keyword(const std::string& cp1252) {
    std::string text = Cp1252ToUtf8(cp1252);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ReportKeywords(const std::vector<std::string>& files, size_t limit) {
    std::vector<std::string> seen;
    std::string keywords;
    for (const std::string& file : files) {
        const ProtocolBasics basics = ReadProtocolBasics(ProtocolIni::FromBytes(ReadHead(file)));
        for (const std::string* value : {&basics.component, &basics.batch}) {
            std::string keyword = Keyword(*value);
            // Duplicates are found by comparing trimmed text, so a batch equal to an earlier
            // component is left out.
            if (keyword.empty() || std::find(seen.begin(), seen.end(), keyword) != seen.end()) {
                continue;
            }
            // E.g. "A1, B2" (6 bytes) plus "C3" grows to 6 + 2 + 2 = 10; the first value that does
            // not fit ends the whole scan.
            const size_t grown = keywords.size() + (keywords.empty() ? 0 : 2) + keyword.size();
            if (grown > limit) {
                return keywords;
            }
            keywords += (keywords.empty() ? "" : ", ") + keyword;
            seen.push_back(std::move(keyword));
        }
    }
    return keywords;
}

}  // namespace scopra
