/*
 * Recognises --help, -h and --version as the first argument and prints the matching text to
 * standard output, with no Qt and no display. AnswerCommandLineInfo classifies argv[1], builds the
 * text with InfoText and turns into the exit code whether every byte was written and flushed.
 */
#include "app/command_line_info.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "util/version_info.h"

namespace scopra {
namespace {

constexpr std::string_view kHelp =
    "usage: scopra [FILE|FOLDER]...\n"
    "       scopra --help | --version\n"
    "\n"
    "Scopra finds force-displacement measurement protocols in the archive or in any folder,\n"
    "shows their curves and results, prints them and passes them to export plug-ins.\n"
    "\n"
    "Each FILE given opens in the viewer; a FOLDER stands for the protocols (*.txt) it holds.\n"
    "When Scopra is already running, it receives them and comes forward; a second start\n"
    "without files ends at once.\n"
    "\n"
    "options:\n"
    "  --help, -h   this text\n"
    "  --version    the version\n"
    "\n"
    "A sample archive to try it on: scopra-cli sample --out DIR (then choose DIR as the\n"
    "data directory in the preferences). Scripts and terminals: scopra-cli --help.\n";

}  // namespace

InfoRequest InfoRequestOf(std::string_view firstArgument) {
    // Only an exact match counts: "--help=x", or the option given in a later position, falls
    // through to kNone.
    if (firstArgument == "--help" || firstArgument == "-h") {
        return InfoRequest::kHelp;
    }
    if (firstArgument == "--version") {
        return InfoRequest::kVersion;
    }
    return InfoRequest::kNone;
}

std::string InfoText(InfoRequest request, std::string_view versionText) {
    switch (request) {
        case InfoRequest::kHelp:
            return std::string(kHelp);
        case InfoRequest::kVersion:
            return "Scopra " + std::string(versionText) + "\n";
        // kNone yields an empty string, so a caller that prints regardless writes nothing.
        case InfoRequest::kNone:
            break;
    }
    return {};
}

std::optional<int> AnswerCommandLineInfo(int argc, char* argv[]) {
    const InfoRequest request =
        argc >= 2 && argv[1] != nullptr ? InfoRequestOf(argv[1]) : InfoRequest::kNone;
    if (request == InfoRequest::kNone) {
        return std::nullopt;
    }
    std::error_code error;
    // The executable's resolved path, read from Linux's /proc; if the link cannot be read, an
    // empty path goes to VersionTextOf instead.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string text =
        InfoText(request, VersionTextOf(error ? std::string() : self.string()));
    const bool written =
        std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

}  // namespace scopra
