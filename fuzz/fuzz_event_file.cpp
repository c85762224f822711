// Message's reading of the event file on arbitrary stored bytes, as the program does it:
// unscrambled, shortened when too long, composed into the list shown. Scrambling gives the
// stored bytes back, a shortened text is a tail of whole records within the size limit, the
// progress stays within 0 to 100 and the list ends with its two line breaks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "event-viewer/event_file.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace scopra::events;
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    std::string text = Unscramble(stored);
    Check(text.size() == stored.size() && text.find('\0') == std::string::npos);
    if (stored.find(Scramble(std::string(1, '\0'))) == std::string_view::npos) {
        Check(Scramble(text) == stored);
    }
    if (const std::optional<std::string> shortened = ShortenedText(text)) {
        Check(text.size() > kMaximumFileSize && shortened->size() <= kMaximumFileSize &&
              !shortened->empty() && shortened->front() == kRecordStart &&
              text.compare(text.size() - shortened->size(), std::string::npos, *shortened) == 0);
        Check(ShortenedText(*shortened) == std::nullopt);
        text = *shortened;
    }
    int calls = 0;
    const std::string list = ComposeEventList(text, [&calls](int percent) {
        Check(percent >= 0 && percent <= 100);
        ++calls;
    });
    Check(list.size() >= 2 && list.compare(list.size() - 2, 2, "\n\n") == 0);
    Check(static_cast<size_t>(calls) <= text.size() + 1);
    return 0;
}
