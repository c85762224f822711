// scopra-event-gen: writes a sample event file "QsStat.sta" (scrambled, as the Q-DAS plug-in
// stores it).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "event-viewer/event_file.h"
#include "event_generator.h"
#include "util/atomic_file.h"

namespace {

constexpr const char* kUsage =
    "usage: scopra-event-gen --out FILE [--count N] [--seed S]\n"
    "Writes N event records (default 100) of nine fields, scrambled, to FILE.\n";

// Accepts only a whole decimal number within the bounds. Empty text or trailing characters, as in
// "12x", fail, and on failure `*value` is left untouched.
bool ParseNumber(const char* text, long minimum, long maximum, long* value) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n < minimum || n > maximum)
        return false;
    *value = n;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    scopra::events::EventFileOptions options;
    // Each option takes the next argument. A missing value, a bad number or an unknown argument
    // prints usage and exits with 2. When an option is repeated, the last one wins.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        long value = 0;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--count" && i + 1 < argc && ParseNumber(argv[++i], 0, 1000000, &value)) {
            options.count = static_cast<int>(value);
        } else if (arg == "--seed" && i + 1 < argc &&
                   ParseNumber(argv[++i], 0, 4294967295L, &value)) {
            options.seed = static_cast<uint32_t>(value);
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // --out is required; count and seed keep their defaults of 100 and 1.
    if (out.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    // Generates the text, scrambles it and replaces the file atomically without forcing it to
    // disk. A failure prints the error and exits with 1.
    if (!scopra::SaveFileAtomically(
            out, scopra::events::Scramble(scopra::events::GenerateEventText(options)), &error,
            {.flushToDisk = false})) {
        std::fprintf(stderr, "scopra-event-gen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
