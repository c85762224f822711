// scopra-cli index: builds or updates the archive index of a data directory, once or, with
// --watch, for as long as it runs.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "archive/index_location.h"
#include "archive/index_update.h"
#include "archive/index_watch.h"
#include "command.h"
#include "options.h"
#include "output.h"
#include "progress.h"
#include "read_error.h"

namespace scopra::cli {
namespace {

// Runs the index subcommand. It checks the options and resolves the data directory and the index
// location, using the --index value or a default derived from the directory. It then opens the
// store for writing and either runs one UpdateIndex pass and prints its summary, or hands control
// to WatchArchive. SIGINT and SIGTERM only set a flag, which the update and watch code polls
// through the stop callback, so the signal itself does not end the process. Progress shows on a
// bar that is recreated whenever the reported total changes. Unreadable files are reported on the
// same bar and set the exit code to kExitAttention.
constexpr std::string_view kUsage =
    "usage: scopra-cli index --data DIR [--index FILE|URL] [--rescan] [--watch]\n"
    "\n"
    "Builds or updates the archive index of DIR, which makes searches answer from a database\n"
    "instead of reading every protocol. Day and component folders whose modification time\n"
    "is unchanged are skipped; new and changed files are read, vanished ones removed. An\n"
    "update can be stopped at any moment (Ctrl+C, even kill -9): the index stays whole and\n"
    "the next run goes on from there. Searches check the folders they ask for and read what\n"
    "the index does not hold fresh from the files, so a result is never older than the\n"
    "archive.\n"
    "\n"
    "options:\n"
    "  --data DIR           the data directory (required)\n"
    "  --index FILE|URL     the index: a SQLite file, or a PostgreSQL database as\n"
    "                       postgresql://USER@HOST/DB (TLS and the rest as libpq reads\n"
    "                       them; the password only from PGPASSFILE/~/.pgpass or a\n"
    "                       service file); default: a SQLite file for DIR in the user's\n"
    "                       cache folder (~/.cache/scopra/index/)\n"
    "  --rescan             look at every file, also in folders whose time is unchanged\n"
    "                       (finds files rewritten in place without replacing them)\n"
    "  --watch              stay and keep the index fresh: updates after changes (inotify),\n"
    "                       or every --interval seconds on network file systems\n"
    "  --interval SECONDS   rescan interval without inotify, 5..86400 (default 60)\n"
    "\n"
    "Files that cannot be read are named on stderr (exit 1); searches read them from the\n"
    "files.\n";

constexpr OptionSpec kSpecs[] = {
    {"--data", true},   {"--index", true},    {"--rescan", false},
    {"--watch", false}, {"--interval", true},
};

// A volatile sig_atomic_t is the object type a signal handler may portably write. It lives at file
// scope because a plain handler function cannot capture state. It is never reset, so once set,
// every later stop check in the process answers true.
volatile std::sig_atomic_t stopRequested = 0;

// The handler only stores the flag; I/O or allocation here would not be async-signal-safe.
void RequestStop(int) {
    stopRequested = 1;
}

// Ctrl+C and a polite kill end the run after committing what is done.
class StopOnSignals {
  public:
    // sa_flags stays zero from the value-initialisation, so SA_RESTART is not set, and a blocking
    // call interrupted by the signal may fail with EINTR.
    StopOnSignals() {
        struct sigaction action {};
        action.sa_handler = RequestStop;
        sigemptyset(&action.sa_mask);
        // The previous actions are kept so that the destructor can put them back.
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    // Restoring on destruction limits the handlers to the lifetime of the object in RunIndex.
    ~StopOnSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

  private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// Builds one line such as "3 day folders, 5 component folders listed, 12 files read, 1 removed, 0
// unreadable (stopped)".
std::string Summary(const UpdateReport& report) {
    return std::to_string(report.dayFolders) + " day folders, " +
           std::to_string(report.componentFolders) + " component folders listed, " +
           std::to_string(report.filesRead) + " files read, " +
           std::to_string(report.filesRemoved) + " removed, " + std::to_string(report.unreadable) +
           " unreadable" + (report.stopped ? " (stopped)" : "");
}

}  // namespace

int RunIndex(std::span<const std::string_view> args) {
    ParsedArgs parsed = ParseArgs(args, kSpecs);
    if (parsed.HelpRequested()) {
        WriteOut(kUsage);
        return FlushOut() ? kExitOk : kExitAttention;
    }
    if (!parsed.Positional().empty())
        throw UsageError("index takes no arguments besides its options: " +
                         std::string(parsed.Positional().front()));
    const std::optional<std::string_view> data = parsed.Value("--data");
    if (!data || data->empty())
        throw UsageError("index needs --data DIR");
    const bool watch = parsed.Has("--watch");
    WatchOptions watchOptions;
    // The interval is only handed on in watch mode; a value outside 5..86400 is refused by
    // ParseIntOption.
    if (auto interval = parsed.Value("--interval"))
        watchOptions.interval =
            std::chrono::seconds(ParseIntOption("--interval", *interval, 5, 86400));
    // The folder check uses the path returned by IndexedDataDirectory, but the message shows the
    // argument as typed.
    const std::string dataDir = IndexedDataDirectory(std::string(*data));
    std::error_code error;
    if (!std::filesystem::is_directory(dataDir, error)) {
        std::fprintf(stderr, "scopra-cli: data directory %s is not a folder\n",
                     std::string(*data).c_str());
        return kExitAttention;
    }
    const IndexLocation location = parsed.Value("--index")
                                       ? ParseIndexLocation(*parsed.Value("--index"))
                                       : DefaultIndexLocation(dataDir);

    // Installed before the index is opened, so Ctrl+C during the whole update or watch only sets
    // the flag.
    StopOnSignals signals;
    std::unique_ptr<Progress> progress;
    int exitCode = kExitOk;
    UpdateOptions update;
    update.rescanFiles = parsed.Has("--rescan");
    // Reads the file-wide flag, so the lambda needs no capture.
    update.stop = [] { return stopRequested != 0; };
    size_t shownTotal = 0;
    size_t shown = 0;
    // A change of total starts a new bar. For example, a folder phase with total 40 followed by a
    // file phase with total 900 replaces the bar with one of 900 steps and resets shown to 0. The
    // loop then advances by done minus shown, so calls that skip numbers still fill the bar.
    update.progress = [&](size_t done, size_t total) {
        // One bar for the folders, then one for the files.
        if (!progress || total != shownTotal) {
            progress = std::make_unique<Progress>(total);
            shownTotal = total;
            shown = 0;
        }
        for (; shown < done; ++shown)
            progress->Advance();
    };
    // Captures exitCode by reference, so any unreadable file turns the run's result into
    // kExitAttention.
    update.unreadable = [&](const std::string& path, const std::string& reason) {
        const std::string line = CannotReadLine(path, reason);
        if (progress)
            progress->Message(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
        exitCode = kExitAttention;
    };
    try {
        // Opening the index and updating it can throw IndexError, which the handler below turns
        // into exit 1.
        std::unique_ptr<IndexStore> store = OpenIndex(location, IndexAccess::Write);
        if (!watch) {
            const UpdateReport report = UpdateIndex(dataDir, *store, update);
            // The bar is removed before the summary so that the summary line stands on its own.
            progress.reset();
            WriteOut(Summary(report) + "\n");
            // A stopped pass still keeps the index, but the exit code marks that it is not
            // complete.
            if (report.stopped)
                exitCode = kExitAttention;
        } else {
            watchOptions.stop = update.stop;
            // Each watch pass prints and flushes its summary at once, so a reader of stdout sees
            // every pass while watching goes on.
            watchOptions.updated = [&](const UpdateReport& report, const char* how) {
                progress.reset();
                WriteOut(Summary(report) + " (watching: " + how + ")\n");
                FlushOut();
            };
            WatchArchive(dataDir, *store, update, watchOptions);
        }
    } catch (const IndexError& failure) {
        // The bar is cleared before the error line is written to stderr.
        progress.reset();
        std::fprintf(stderr, "scopra-cli: %s\n", failure.what());
        return kExitAttention;
    }
    return FlushOut() ? exitCode : kExitAttention;
}

}  // namespace scopra::cli
