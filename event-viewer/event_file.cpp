#include "event-viewer/event_file.h"

namespace scopra::events {
namespace {

// Shared with the Q-DAS plug-in that writes the file; kept here and nowhere else.
constexpr uint8_t kScrambleConstant = 0x2D;

constexpr size_t kDashCount = 103;
constexpr const char* kFieldGap = "    ";

}  // namespace

std::string Unscramble(std::string_view stored) {
    std::string text(stored);
    for (char& c : text) {
        c = static_cast<char>(static_cast<uint8_t>(c) + kScrambleConstant);
        if (c == '\0')
            c = ' ';
    }
    return text;
}

std::string Scramble(std::string_view text) {
    std::string stored(text);
    for (char& c : stored)
        c = static_cast<char>(static_cast<uint8_t>(c) - kScrambleConstant);
    return stored;
}

std::optional<size_t> ShortenedStart(std::string_view text) {
    if (text.size() <= kMaximumFileSize)
        return std::nullopt;
    size_t start = text.find(kRecordStart, text.size() - kMaximumFileSize);
    if (start == std::string_view::npos)
        return std::nullopt;
    return start;
}

std::optional<std::string> ShortenedText(std::string_view text) {
    std::optional<size_t> start = ShortenedStart(text);
    return start ? std::optional<std::string>(text.substr(*start)) : std::nullopt;
}

size_t CompleteRecordsEnd(std::string_view text) {
    const size_t last = text.rfind(kRecordStart);
    if (last != std::string_view::npos && text.find(kRecordEnd, last) == std::string_view::npos)
        return last;
    return text.size();
}

std::string ComposeEventList(std::string_view text,
                             const std::function<void(int percent)>& progress) {
    std::string out;
    out.reserve(text.size() * 2);
    size_t pos = 1;  // behind the first record's STX
    int field = 0;
    // The next field end and record end; each is looked for again only once reading has
    // passed it, so that a text lacking one is not searched to its end for every field.
    size_t tab = text.find(kFieldEnd, pos);
    size_t etx = text.find(kRecordEnd, pos);
    while (pos <= text.size()) {
        if (tab != std::string_view::npos && tab < pos)
            tab = text.find(kFieldEnd, pos);
        if (etx != std::string_view::npos && etx < pos)
            etx = text.find(kRecordEnd, pos);
        if (progress && etx != std::string_view::npos && !text.empty()) {
            const size_t percent = etx * 100 / text.size();
            if (percent <= 100)
                progress(static_cast<int>(percent));
        }
        if (tab == std::string_view::npos) {
            // The last record: its rest, without a dashed line after it (a record without
            // ETX shows what there is).
            out.append(text.substr(pos, etx == std::string_view::npos ? etx : etx - pos));
            break;
        }
        if (etx != std::string_view::npos && etx < tab) {
            out.append(text.substr(pos, etx - pos));
            out += '\n';
            out.append(kDashCount, '-');
            out += '\n';
            pos = etx + 2;  // behind the next record's STX
            // Every record starts its first line anew, whatever the previous one held.
            field = 0;
            continue;
        }
        out.append(text.substr(pos, tab - pos));
        pos = tab + 1;
        out += kFieldGap;
        if (field == 5 || field == 7)
            out += '\n';
        if (field == 7)
            field = -1;
        ++field;
    }
    out += "\n\n";
    return out;
}

std::string EventRecord(const std::string (&fields)[9]) {
    std::string record(1, kRecordStart);
    for (const std::string& f : fields) {
        record += f;
        record += kFieldEnd;
    }
    record += kRecordEnd;
    return record;
}

}  // namespace scopra::events
