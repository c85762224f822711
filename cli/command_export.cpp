// scopra-cli export: passes protocols to an export plug-in exactly as the viewer's export run
// does (a library loaded once and unloaded at the end; programs and scripts started as
// processes), or starts the plug-in's setup.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "command.h"
#include "export/plugin.h"
#include "language.h"
#include "options.h"
#include "output.h"
#include "progress.h"
#include "read_error.h"
#include "util/errno_text.h"
#include "util/translate.h"

namespace scopra::cli {

namespace {

// Runs the export subcommand. It parses and checks the options, loads the plug-in named by
// --plugin and refuses a file that cannot export. It then either starts the plug-in's setup, or
// hands each positional protocol to ExportProtocol in argument order, after making the path
// absolute. Before each call the path is stat'ed, so a missing file, a folder or another
// non-regular file is reported instead of being passed on. Messages go through a Progress bar
// while the loop runs and straight to stderr before it. Any reported problem makes the exit code
// kExitAttention but does not stop the remaining protocols.
constexpr std::string_view kUsage =
    "usage: scopra-cli export --plugin PLUGIN [--out DIR] PROTOCOL...\n"
    "       scopra-cli export --plugin PLUGIN --setup\n"
    "\n"
    "Passes each PROTOCOL, in argument order, to the export plug-in PLUGIN as the viewer's\n"
    "export does. A plug-in library (.so with marker, .dcp) is loaded once and called for\n"
    "every protocol; a plug-in program or script (.sh) is started once per protocol and not\n"
    "waited for.\n"
    "\n"
    "  --plugin PLUGIN    the plug-in file (required)\n"
    "  --out DIR          output directory, passed only to plug-ins that accept one\n"
    "  --setup            start the plug-in's setup instead of exporting\n"
    "  --language N       language of messages, 0 German .. 6 (default 0)\n"
    "\n"
    "A plug-in that writes into protocols (Integral) is given only protocols it may\n"
    "replace: a regular file (no symlink) with one link, writable by the caller, in a\n"
    "writable folder, whose owner and group can be kept. Each protocol it did not write is\n"
    "named on stderr with the reason.\n"
    "\n"
    "Exit 1 when PLUGIN is not an export plug-in, has no setup (--setup), or a protocol\n"
    "cannot be read, passed to it, or (by a plug-in that writes into protocols) was not\n"
    "written.\n";

// --plugin, --out and --language take a value and --setup is a bare flag, as the second member of
// each entry marks.
constexpr OptionSpec kOptions[] = {
    {"--plugin", true}, {"--out", true}, {"--setup", false}, {"--language", true}};

// While a Progress exists, the line is handed to it so it is shown through that display. Callers
// before the protocol loop pass nullptr, and their lines go to stderr as one line each.
void Diagnostic(Progress* progress, const std::string& line) {
    if (progress != nullptr) {
        progress->Message(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// The export dialog's message for a file that is not an export plug-in.
std::string NotAPluginMessage(const TPlugin& plugin) {
    // The translated template has its first "%s" replaced by the plug-in's file name. If a
    // translation has no placeholder, its text is returned unchanged.
    std::string text = Translate("Die Datei \"%s\" ist kein Tarvex-Plugin");
    size_t placeholder = text.find("%s");
    if (placeholder != std::string::npos)
        text.replace(placeholder, 2, plugin.PluginFileName());
    return text;
}

// The full path of a protocol, as the viewer passes it.
std::string FullPath(std::string_view path) {
    // The error_code overload keeps absolute() from throwing; on failure the argument is passed on
    // exactly as typed. lexically_normal drops "." and ".." steps without touching the disk: in
    // /home/u, "./a/../p.txt" becomes "/home/u/p.txt".
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), error);
    return error ? std::string(path) : full.lexically_normal().string();
}

// HasSetup is checked first, so a plug-in without a setup gets its own message rather than the
// generic start failure. Both failures name the plug-in file and return kExitAttention.
int RunSetup(TPlugin& plugin) {
    if (!plugin.HasSetup()) {
        Diagnostic(nullptr, "scopra-cli: " + plugin.PluginFileName() + " has no setup");
        return kExitAttention;
    }
    if (!plugin.RunSetup()) {
        Diagnostic(nullptr,
                   "scopra-cli: the setup of " + plugin.PluginFileName() + " could not be started");
        return kExitAttention;
    }
    return kExitOk;
}

}  // namespace

// Help is answered before any required option is checked, so "--help" works on its own. Wrong
// usage is thrown as UsageError for the caller to report.
int RunExport(std::span<const std::string_view> args) {
    ParsedArgs parsed = ParseArgs(args, kOptions);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    std::optional<std::string_view> pluginPath = parsed.Value("--plugin");
    if (!pluginPath || pluginPath->empty())
        throw UsageError("export needs --plugin PLUGIN");
    const bool setup = parsed.Has("--setup");
    // --setup and PROTOCOL arguments exclude each other. Without --setup, at least one protocol is
    // required.
    if (setup && !parsed.Positional().empty())
        throw UsageError("export --setup takes no PROTOCOL");
    if (!setup && parsed.Positional().empty())
        throw UsageError("export needs at least one PROTOCOL");
    if (std::optional<std::string_view> language = parsed.Value("--language"))
        SelectLanguage(ParseIntOption("--language", *language, 0, 6));

    // --setup also passes through the CanExport check, so setup is only started for a file
    // accepted as an export plug-in.
    TPlugin plugin{std::string(*pluginPath)};
    if (!plugin.CanExport()) {
        Diagnostic(nullptr, "scopra-cli: " + NotAPluginMessage(plugin));
        return kExitAttention;
    }
    if (setup)
        return RunSetup(plugin);

    // outputDirectory stays empty when --out is absent or the plug-in takes none. A refused --out
    // only prints a note and does not change the exit code.
    std::string outputDirectory;
    if (std::optional<std::string_view> out = parsed.Value("--out")) {
        if (plugin.AcceptsOutputDirectory()) {
            outputDirectory = *out;
        } else {
            Diagnostic(nullptr, "scopra-cli: note: " + plugin.PluginFileName() +
                                    " takes no output directory; --out is not passed on");
        }
    }

    int exitCode = kExitOk;
    // The bar is sized to the number of protocols and advanced once for each, failed ones
    // included, so it ends full.
    Progress progress(parsed.Positional().size());
    for (std::string_view file : parsed.Positional()) {
        const std::string path = FullPath(file);
        struct stat info {};
        const bool found = ::stat(path.c_str(), &info) == 0;
        if (!found || !S_ISREG(info.st_mode)) {
            // errno is read right after stat, which set it. A folder gets the text for EISDIR, and
            // other kinds such as a FIFO or a device get "not a regular file".
            std::string reason = !found                  ? ErrnoText(errno)
                                 : S_ISDIR(info.st_mode) ? ErrnoText(EISDIR)
                                                         : "not a regular file";
            Diagnostic(&progress, CannotReadLine(file, reason));
            exitCode = kExitAttention;
        } else if (ExportOutcome outcome = plugin.ExportProtocol(path, outputDirectory); !outcome) {
            // A protocol a plug-in that writes into protocols did not write is named with
            // the reason, like one the plug-in could not be given.
            Diagnostic(&progress,
                       plugin.ChangesProtocols()
                           ? "scopra-cli: not written: " + std::string(file) + ": " + outcome.reason
                           : "scopra-cli: " + plugin.PluginFileName() +
                                 " could not be called for " + std::string(file) + ": " +
                                 outcome.reason);
            // One failed protocol does not end the loop; the rest are still passed to the plug-in.
            exitCode = kExitAttention;
        }
        progress.Advance();
    }
    // A failed flush of stdout overrides any other exit code with kExitAttention.
    return FlushOut() ? exitCode : kExitAttention;
}

}  // namespace scopra::cli
