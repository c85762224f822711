// scopra-cli sample: a sample archive to try the suite on, written by the same generator that
// fills the program folder's Data/ in a build.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "archive_generator.h"
#include "command.h"
#include "options.h"
#include "output.h"

namespace scopra::cli {

namespace {

// Runs the sample subcommand. It reads the target folder, protocol count and seed into
// archive::ArchiveOptions, and refuses a folder that exists and already has entries. It then hands
// the work to archive::WriteArchive, printing its reason on failure or the number of protocols
// written on success.
constexpr std::string_view kUsage =
    "usage: scopra-cli sample --out DIR [--count N] [--seed S]\n"
    "\n"
    "Writes a sample archive of measurement protocols into DIR, laid out as an archive is:\n"
    "DIR/yyyy/mmdd/Component/Batch~Number.txt, over the working days of three years up to\n"
    "27 June 2025, with curves, evaluation windows, results and checksums (a few protocols\n"
    "changed by hand, a few judged by a plug-in). The same count and seed always give the\n"
    "same files. DIR must be a new or empty folder (it is created when missing), so no file\n"
    "is ever replaced.\n"
    "\n"
    "Then choose DIR as the data directory in Scopra's preferences, or try\n"
    "scopra-cli search --data DIR.\n"
    "\n"
    "options:\n"
    "  --out DIR     the folder to write into: new or empty\n"
    "  --count N     number of protocols, 1..1000000 (default 300)\n"
    "  --seed S      random seed, 0..2147483647 (default 1)\n";

// All three options take a value; the generator's own defaults apply when one is absent.
constexpr OptionSpec kSpecs[] = {{"--out", true}, {"--count", true}, {"--seed", true}};

}  // namespace

int RunSample(std::span<const std::string_view> args) {
    ParsedArgs parsed = ParseArgs(args, kSpecs);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    // The first surplus argument is quoted in the message, so a forgotten option name is easy to
    // spot.
    if (!parsed.Positional().empty())
        throw UsageError("sample takes no arguments besides its options, not '" +
                         std::string(parsed.Positional().front()) + "'");
    const std::optional<std::string_view> out = parsed.Value("--out");
    if (!out || out->empty())
        throw UsageError("sample needs --out DIR");
    archive::ArchiveOptions options;
    if (auto count = parsed.Value("--count"))
        options.count = ParseIntOption("--count", *count, 1, archive::kMaxArchiveCount);
    if (auto seed = parsed.Value("--seed"))
        options.seed = static_cast<uint64_t>(ParseIntOption("--seed", *seed, 0, INT32_MAX));

    // Only into a new or empty folder: a sample must never replace a real protocol of the
    // same name.
    const std::string folder(*out);
    std::error_code error;
    // Only a path that exists, is a directory and has entries is refused. A missing path goes on
    // to WriteArchive, and so does an existing path that is not a directory.
    if (std::filesystem::exists(folder, error) && std::filesystem::is_directory(folder, error) &&
        !std::filesystem::is_empty(folder, error)) {
        std::fprintf(stderr,
                     "scopra-cli: %s is not empty; the sample archive goes into a new or empty "
                     "folder\n",
                     folder.c_str());
        return kExitAttention;
    }
    std::string reason;
    if (!archive::WriteArchive(options, folder, "", &reason)) {
        std::fprintf(stderr, "scopra-cli: %s\n", reason.c_str());
        return kExitAttention;
    }
    // Prints options.count, which is the generator's default when --count was not given.
    WriteOut("wrote " + std::to_string(options.count) + " protocols to " + folder + "\n");
    return FlushOut() ? kExitOk : kExitAttention;
}

}  // namespace scopra::cli
