#include "event-viewer/event_file_shortening.h"

#include "event-viewer/event_file.h"
#include "util/log_shortening.h"

namespace scopra::events {

std::optional<std::string> ShortenEventFile(const std::string& path, std::string* error) {
    // The records are found in the text; scrambling maps byte to byte, so positions in the
    // text are positions in the file.
    LogShortening rule;
    rule.keepFrom = [](std::string_view stored) { return ShortenedStart(Unscramble(stored)); };
    rule.completeUpTo = [](std::string_view stored) {
        return CompleteRecordsEnd(Unscramble(stored));
    };
    rule.rewrite = [](std::string_view stored) { return Scramble(Unscramble(stored)); };
    return ShortenLogFile(path, rule, error);
}

}  // namespace scopra::events
