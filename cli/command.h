// The commands of scopra-cli. Each command lives in a file of its own and is listed once in
// the dispatch table of main.cpp. A command is Qt-free: it runs in the program itself, which
// loads no Qt library. The commands that draw (chart, print) are the exception: their entries
// here load the drawing part and run them there (drawing_part.h).
#pragma once

#include <span>
#include <string_view>

namespace scopra::cli {

// Exit codes shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitAttention = 1;  // ran, but found something the user must know
inline constexpr int kExitUsage = 2;      // unknown option, missing argument, bad value

// A command receives the arguments after its name. It reports usage errors by throwing
// UsageError (options.h); everything else it reports itself and returns an exit code.
using CommandFunction = int (*)(std::span<const std::string_view> args);

struct Command {
    std::string_view name;
    std::string_view summary;  // one line for the overview of `scopra-cli --help`
    CommandFunction run;
};

int RunDump(std::span<const std::string_view> args);
int RunCheck(std::span<const std::string_view> args);
int RunSearch(std::span<const std::string_view> args);
int RunChart(std::span<const std::string_view> args);  // in the drawing part
int RunExport(std::span<const std::string_view> args);
int RunPrint(std::span<const std::string_view> args);  // in the drawing part
int RunSample(std::span<const std::string_view> args);
int RunStats(std::span<const std::string_view> args);
int RunEnvelope(std::span<const std::string_view> args);
int RunTable(std::span<const std::string_view> args);
int RunIndex(std::span<const std::string_view> args);

}  // namespace scopra::cli
