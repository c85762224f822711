// scopra-cli check: the checksum state of each protocol.
#include <string>

#include "command.h"
#include "options.h"
#include "output.h"
#include "progress.h"
#include "protocol/checksum.h"
#include "protocol/protocol_ini.h"
#include "read_error.h"

namespace scopra::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: scopra-cli check [--null] FILE...\n"
    "\n"
    "Prints one line STATE<TAB>PATH for each file, in argument order. STATE is ok (the\n"
    "stored checksum matches), changed (the file was changed after it was written) or none\n"
    "(no SECURITY section). Exit 1 when any file is changed or cannot be read (such a file\n"
    "has no sections, so it shows as none, and is reported on stderr; so is anything that\n"
    "is not a regular file, such as a pipe or a device).\n"
    "\n"
    "options:\n"
    "  --null     end each line with a NUL byte instead of a line break (as find -print0),\n"
    "             so that a file name holding a line break comes through as it is\n";

constexpr OptionSpec kSpecs[] = {{"--null", false}};

// Any state other than Equal and Changed, such as that of a file without a SECURITY section, is
// written as none.
std::string_view StateWord(ChecksumState state) {
    switch (state) {
        case ChecksumState::Equal:
            return "ok";
        case ChecksumState::Changed:
            return "changed";
        default:
            return "none";
    }
}

}  // namespace

int RunCheck(std::span<const std::string_view> args) {
    ParsedArgs parsed = ParseArgs(args, kSpecs);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    if (parsed.Positional().empty())
        throw UsageError("check needs at least one FILE");

    // With --null a line reads e.g. ok<TAB>a<LF>b<NUL>, so a file name holding a line break comes
    // through intact.
    const char lineEnd = parsed.Has("--null") ? '\0' : '\n';
    int exitCode = kExitOk;
    Progress progress(parsed.Positional().size());
    for (std::string_view file : parsed.Positional()) {
        ProtocolIni protocol;
        std::string error;
        // An unreadable file is reported but not skipped: its empty protocol is still checked and
        // listed, as none, so there is one line per argument.
        if (!protocol.LoadFile(std::string(file), &error)) {
            progress.Message(CannotReadLine(file, error));
            exitCode = kExitAttention;
        }
        ChecksumState state = CheckProtocolChecksum(protocol);
        // Only a changed or unreadable file raises the exit code to 1; none alone leaves it at 0.
        if (state == ChecksumState::Changed)
            exitCode = kExitAttention;
        std::string line(StateWord(state));
        line += '\t';
        line += file;
        line += lineEnd;
        WriteOut(line);
        progress.Advance();
    }
    // A failed flush of standard output gives 1 even when every file was ok.
    return FlushOut() ? exitCode : kExitAttention;
}

}  // namespace scopra::cli
