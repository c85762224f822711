// Start-up of the viewer side by side with a minimal Qt Widgets program that shows one window
// (bench_startup_minimal), both started as processes on the same Qt platform: the time from
// the spawn until the main window has been painted for the first time, and the resident
// memory it took to get there. Every program runs with SCOPRA_QUIT_AFTER_SHOW=1, which makes
// it write "shown" once the window is painted and then quit; the time stops at that line.
// The minimal program comes twice: an empty window ("minimal", whose first paint needs no
// font at all) and one with a label and a button ("minimal_text", which loads the fonts).
//
//   bench_startup [--platform=offscreen|xcb] [--scopra=[NAME=]PATH]... [benchmark options]
//
// The platform is offscreen unless --platform=xcb is given (that needs DISPLAY). Each
// --scopra adds another viewer to the same run (for instance a copy of the program folder of
// an earlier build), so that before and after are measured under the same load.
// The programs run one at a time with a temporary XDG_CONFIG_HOME and XDG_RUNTIME_DIR: they
// meet neither a running viewer nor the user's window positions.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDeadlineMs = 30000;  // a start that shows nothing by then has failed

fs::path BenchFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// A private temporary folder, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "scopra-bench-startup-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The environment of a started program: ours, with the platform, the hook and private folders.
class ChildEnvironment {
  public:
    ChildEnvironment(const std::string& platform, const std::string& folder) {
        const std::vector<std::string> overrides = {
            "QT_QPA_PLATFORM=" + platform, "SCOPRA_QUIT_AFTER_SHOW=1",
            "XDG_CONFIG_HOME=" + folder + "/config", "XDG_RUNTIME_DIR=" + folder + "/runtime"};
        fs::create_directories(folder + "/config");
        fs::create_directories(folder + "/runtime");
        fs::permissions(folder + "/runtime", fs::perms::owner_all);
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string_view text(*entry);
            const std::string_view name = text.substr(0, text.find('=') + 1);
            bool overridden = false;
            for (const std::string& o : overrides) {
                overridden = overridden || std::string_view(o).substr(0, name.size()) == name;
            }
            if (!overridden) {
                entries_.emplace_back(text);
            }
        }
        entries_.insert(entries_.end(), overrides.begin(), overrides.end());
        for (std::string& entry : entries_) {
            pointers_.push_back(entry.data());
        }
        pointers_.push_back(nullptr);
    }
    char** Get() { return pointers_.data(); }

  private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

struct StartResult {
    bool shown = false;
    double shownSeconds = 0;  // spawn until "shown"
    double exitSeconds = 0;   // spawn until the process has ended
    double peakRssMiB = 0;    // the process's peak resident set (it quits once shown)
    std::string error;
};

// A program to start: its path and arguments.
struct Program {
    std::string name;
    std::vector<std::string> argv;
};

// Starts `program`, waits for its "shown" line and for its end.
StartResult StartOnce(const Program& started, char** env) {
    const std::string& program = started.argv.front();
    StartResult result;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        result.error = "no pipe";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = started.argv;
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        result.error = program + ": " + std::strerror(spawned);
        return result;
    }

    std::string seen;
    while (!result.shown) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        pollfd fd{out[0], POLLIN, 0};
        if (waited >= kDeadlineMs || ::poll(&fd, 1, static_cast<int>(kDeadlineMs - waited)) <= 0) {
            ::kill(pid, SIGKILL);
            result.error = program + ": no window within the deadline";
            break;
        }
        char buffer[256];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            result.error = program + ": ended without showing its window";
            break;
        }
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find("shown\n") != std::string::npos) {
            result.shown = true;
            result.shownSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    ::close(out[0]);

    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.exitSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    if (result.shown && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        result.shown = false;
        result.error = program + ": did not end cleanly after showing its window";
    }
    return result;
}

std::string g_platform = "offscreen";

// One program, started again and again.
void BM_Start(benchmark::State& state, const Program& program) {
    TempFolder folder;
    ChildEnvironment env(g_platform, folder.Path());
    StartResult warmUp = StartOnce(program, env.Get());  // page cache, settings written once
    if (!warmUp.shown) {
        state.SkipWithError(warmUp.error.c_str());
        return;
    }
    double rss = 0;
    double exit = 0;
    for (auto _ : state) {
        StartResult run = StartOnce(program, env.Get());
        if (!run.shown) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.shownSeconds);
        rss += run.peakRssMiB;
        exit += run.exitSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rss_MiB"] = rss / n;
    state.counters["until_exit_ms"] = exit / n * 1000.0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Every program started by turns, so that all meet the same load of the machine (which other
// work on it may change from second to second). The time is the first viewer's; the counters
// are medians: NAME_ms until shown and NAME_MiB resident for every program, and for every
// viewer NAME_ratio over the empty window and NAME_ratio_text over the window with text.
void BM_StartSideBySide(benchmark::State& state, const std::vector<Program>& programs) {
    TempFolder folder;
    ChildEnvironment env(g_platform, folder.Path());
    std::vector<std::vector<double>> shown(programs.size());
    std::vector<std::vector<double>> rss(programs.size());
    for (const Program& program : programs) {
        StartOnce(program, env.Get());
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            StartResult run = StartOnce(programs[i], env.Get());
            if (!run.shown) {
                state.SkipWithError(run.error.c_str());
                return;
            }
            shown[i].push_back(run.shownSeconds * 1000.0);
            rss[i].push_back(run.peakRssMiB);
            if (i == 2) {
                state.SetIterationTime(run.shownSeconds);
            }
        }
    }
    const double minimal = Median(shown[0]);
    const double minimalText = Median(shown[1]);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const std::string& name = programs[i].name;
        const double ms = Median(shown[i]);
        state.counters[name + "_ms"] = ms;
        state.counters[name + "_MiB"] = Median(rss[i]);
        if (i >= 2) {
            state.counters[name + "_ratio"] = ms / minimal;
            state.counters[name + "_ratio_text"] = ms / minimalText;
        }
    }
}

void RegisterStart(const Program& program) {
    benchmark::RegisterBenchmark(("BM_Start/" + program.name).c_str(), BM_Start, program)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(3.0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string minimalPath = (BenchFolder() / "bench_startup_minimal").string();
    const Program minimal{"minimal", {minimalPath}};
    const Program minimalText{"minimal_text", {minimalPath, "--text"}};
    std::vector<Program> viewers = {
        {"scopra", {(BenchFolder().parent_path() / "program" / "Scopra").string()}}};
    // Our own options first; the rest is Google Benchmark's.
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.substr(0, 11) == "--platform=") {
            g_platform = std::string(arg.substr(11));
        } else if (arg.substr(0, 9) == "--scopra=") {
            // NAME=PATH, or PATH alone (named scopra2, scopra3, ...).
            std::string path(arg.substr(9));
            std::string name = "scopra" + std::to_string(viewers.size() + 1);
            const std::size_t equals = path.find('=');
            if (equals != std::string::npos && path.find('/') > equals) {
                name = path.substr(0, equals);
                path = path.substr(equals + 1);
            }
            viewers.push_back({name, {path}});
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (g_platform != "offscreen" && g_platform != "xcb") {
        std::fprintf(stderr, "bench_startup: --platform is offscreen or xcb\n");
        return 2;
    }
    if (g_platform == "xcb" && std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_startup: --platform=xcb needs DISPLAY\n");
        return 2;
    }
    RegisterStart(minimal);
    RegisterStart(minimalText);
    for (const Program& viewer : viewers) {
        RegisterStart(viewer);
    }
    std::vector<Program> all = {minimal, minimalText};
    all.insert(all.end(), viewers.begin(), viewers.end());
    benchmark::RegisterBenchmark("BM_StartSideBySide", BM_StartSideBySide, all)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(5.0);
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) {
        return 2;
    }
    benchmark::AddCustomContext("platform", g_platform);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
