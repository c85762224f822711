// scopra-cli dump: each protocol as the viewer's reader builds it, one JSON object a line.
#include <string>

#include "command.h"
#include "options.h"
#include "output.h"
#include "progress.h"
#include "protocol/load_protocol.h"
#include "protocol_json.h"
#include "read_error.h"

namespace scopra::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: scopra-cli dump [options] FILE...\n"
    "\n"
    "Writes each protocol as one JSON object a line (JSON Lines), in argument order: the\n"
    "record the viewer reads, with the viewer's defaults for everything missing. Texts are\n"
    "converted from Windows-1252 to UTF-8. The bytes of a path that are not valid UTF-8\n"
    "are written as the escapes \\udc80 to \\udcff (one for each byte 0x80 to 0xff), so\n"
    "that the path can be rebuilt exactly (Python: os.fsencode of the decoded text). A file\n"
    "that cannot be read, or is not a regular file (a pipe, a device), is written with all\n"
    "defaults and reported on stderr (exit 1).\n"
    "\n"
    "options:\n";

}  // namespace

int RunDump(std::span<const std::string_view> args) {
    // dump has no options of its own; WithNumberOptions adds only the number-format ones, listed
    // by kNumberOptionsHelp after kUsage, which ends at "options:".
    const std::vector<OptionSpec> specs = WithNumberOptions({});
    ParsedArgs parsed = ParseArgs(args, specs);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        WriteOut(kNumberOptionsHelp);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    if (parsed.Positional().empty())
        throw UsageError("dump needs at least one FILE");
    // The number format is read once and used for every protocol's JSON.
    const NumberFormat format = ApplyNumberOptions(ReadNumberOptions(parsed));

    int exitCode = kExitOk;
    Progress progress(parsed.Positional().size());
    for (std::string_view file : parsed.Positional()) {
        std::string error;
        // A failed load still yields a protocol that is written, so the output has one line per
        // argument, in order; only stderr and the exit code show the failure.
        MeasurementProtocol protocol = LoadProtocol(std::string(file), &error);
        if (!error.empty()) {
            progress.Message(CannotReadLine(file, error));
            exitCode = kExitAttention;
        }
        std::string line = ProtocolJson(protocol, format);
        line += '\n';
        WriteOut(line);
        progress.Advance();
    }
    // Exit 1 when any file failed or standard output could not be flushed.
    return FlushOut() ? exitCode : kExitAttention;
}

}  // namespace scopra::cli
