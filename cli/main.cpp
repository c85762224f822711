// scopra-cli: the suite's readers, checks and reports from a terminal. A thin front over the
// same libraries the viewer uses; each command is one line in the table below. The program
// links no Qt library: the commands that draw run in the drawing part (drawing_part.h),
// loaded only when one of them is asked for.
#include <algorithm>
#include <string>
#include <vector>

#include "command.h"
#include "guarded_run.h"
#include "options.h"
#include "output.h"
#include "own_program.h"
#include "util/process.h"
#include "util/version_info.h"

namespace scopra::cli {
namespace {

constexpr Command kCommands[] = {
    {"dump", "write each protocol as one JSON line", RunDump},
    {"check", "test the checksum of each protocol", RunCheck},
    {"search", "find protocols in an archive as the open dialog does", RunSearch},
    {"export", "pass protocols to an export plug-in as the export dialog does", RunExport},
    {"sample", "write a sample archive of protocols to try the suite on", RunSample},
    {"stats", "statistics and capability of the protocols' characteristics", RunStats},
    {"envelope", "envelope of the protocols' curves and their distance from it", RunEnvelope},
    {"table", "one row per protocol with its characteristics, as TSV or .xlsx", RunTable},
    {"index", "build or update the archive index that makes searches fast", RunIndex},
#if SCOPRA_CLI_WITH_DRAWING
    // Commands that draw with Qt: they run in the drawing part (drawing_part.cpp).
    {"chart", "draw the viewer's chart of protocols into a PNG picture", RunChart},
    {"print", "render the page, list or family report of protocols into a PDF", RunPrint},
#endif
};

void WriteOverview() {
    std::string text =
        "usage: scopra-cli COMMAND [options] ARGUMENTS...\n"
        "       scopra-cli --version\n"
        "       scopra-cli COMMAND --help\n"
        "\n"
        "commands:\n";
    for (const Command& command : kCommands) {
        std::string name(command.name);
        name.resize(std::max<size_t>(name.size() + 2, 10), ' ');
        text += "  " + name + std::string(command.summary) + "\n";
    }
    text +=
        "\n"
        "Exit codes: 0 success, 1 something the user must know (a changed checksum, an\n"
        "unreadable file, ...), 2 usage error.\n"
        "\n"
        "To look at protocols in the viewer, start it with them: Scopra FILE|FOLDER...\n"
        "(installed: scopra FILE...); a running viewer receives them and comes forward.\n"
        "A sample archive to try it all on: scopra-cli sample --out DIR.\n";
    WriteOut(text);
}

int Run(std::span<const std::string_view> args) {
    if (args.empty())
        throw UsageError("missing command (see scopra-cli --help)");
    std::string_view first = args.front();
    if (first == "--help" || first == "-h" || first == "help") {
        WriteOverview();
        return FlushOut() ? kExitOk : kExitAttention;
    }
    if (first == "--version") {
        WriteOut(VersionTextOf(OwnProgramPath()) + "\n");
        return FlushOut() ? kExitOk : kExitAttention;
    }
    for (const Command& command : kCommands) {
        if (command.name == first)
            return command.run(args.subspan(1));
    }
    if (first.starts_with("-"))
        throw UsageError("unknown option " + std::string(first) + " (see scopra-cli --help)");
    throw UsageError("unknown command " + std::string(first) + " (see scopra-cli --help)");
}

}  // namespace
}  // namespace scopra::cli

int main(int argc, char** argv) {
    using namespace scopra::cli;
    scopra::IgnoreFileSizeSignal();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return RunGuarded([&] { return Run(args); });
}
