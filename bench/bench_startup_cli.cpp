// scopra-cli as a terminal tool: whole runs of the program, started as processes, side by side
// in one run with what a user would otherwise call. Each benchmark starts its pair by turns
// (A B A B ...), so that both meet the same load of the machine, and reports the medians and
// their ratio (cli / yardstick; below 1 the tool is faster):
//   BM_Help          scopra-cli --help                    beside /bin/true
//   BM_FullSearch    scopra-cli search --data ARCHIVE     beside rg -l for one key
//   BM_OneComponent  scopra-cli search --component Welle-12  beside grep -rl for that key
//   BM_Chart         scopra-cli chart (drawing part)      beside scopra-cli dump, same protocol
// ARCHIVE is a generated archive of 6000 protocols (the speed archive), written once into the
// temporary folder and reused. Without rg the full search is measured beside grep -rl.
//
//   bench_startup_cli [--cli=[NAME=]PATH]... [benchmark options]
//
// Each --cli adds another scopra-cli (an earlier build, say) to every pair, as a third
// column, so that before and after are measured under the same load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "archive_generator.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProtocols = 6000;
constexpr const char* kComponent = "Welle-12";

const std::string& ArchiveDir() {
    static const std::string dir = [] {
        const fs::path path =
            fs::temp_directory_path() / ("scopra-bench-cli-" + std::to_string(kProtocols));
        const fs::path stamp = path / ".complete";
        if (!fs::exists(stamp)) {
            fs::remove_all(path);
            scopra::archive::ArchiveOptions options;
            options.count = kProtocols;
            options.seed = kProtocols;
            std::string error;
            std::fprintf(stderr, "writing %d protocols to %s ...\n", kProtocols, path.c_str());
            if (!scopra::archive::WriteArchive(options, path.string(), "", &error)) {
                std::fprintf(stderr, "cannot write the archive: %s\n", error.c_str());
                std::exit(1);
            }
            std::ofstream(stamp) << "ok\n";
        }
        return path.string();
    }();
    return dir;
}

// One protocol of the archive with a curve, for the chart.
std::string SomeProtocol() {
    for (const auto& entry : fs::recursive_directory_iterator(ArchiveDir())) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            return entry.path().string();
        }
    }
    return {};
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command (a program on the path, no shell) with its output thrown away; the wall
// time from the spawn to its end in milliseconds, or a negative value when it could not be
// started or did not end with 0 or 1 (1: grep found nothing, scopra-cli found something).
double RunTimed(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? ms : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Tool {
    std::string name;
    std::string path;
};

std::vector<Tool> g_tools;  // this build's scopra-cli first, then those of --cli

// A command line for one scopra-cli.
using CliCommand = std::vector<std::string> (*)(const std::string& cli);

// Every scopra-cli and the yardstick by turns; the time is this build's, the counters the
// medians (NAME_ms) and each scopra-cli's ratio to the yardstick (NAME_ratio).
void BM_SideBySide(benchmark::State& state, CliCommand command, std::string yardstickName,
                   std::vector<std::string> yardstick) {
    std::vector<std::vector<std::string>> commands;
    for (const Tool& tool : g_tools) {
        commands.push_back(command(tool.path));
    }
    commands.push_back(yardstick);
    std::vector<std::vector<double>> times(commands.size());
    for (const auto& c : commands) {
        if (RunTimed(c) < 0) {  // warm-up, and a check that each runs at all
            state.SkipWithError((c.front() + " cannot be run").c_str());
            return;
        }
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const double ms = RunTimed(commands[i]);
            if (ms < 0) {
                state.SkipWithError((commands[i].front() + " failed").c_str());
                return;
            }
            times[i].push_back(ms);
            if (i == 0) {
                state.SetIterationTime(ms / 1000.0);
            }
        }
    }
    const double yardstickMs = Median(times.back());
    state.counters[yardstickName + "_ms"] = yardstickMs;
    for (std::size_t i = 0; i < g_tools.size(); ++i) {
        const double ms = Median(times[i]);
        state.counters[g_tools[i].name + "_ms"] = ms;
        state.counters[g_tools[i].name + "_ratio"] = ms / yardstickMs;
    }
    state.SetLabel("ratio = " + g_tools.front().name + " / " + yardstickName);
}

void Register(const char* name, CliCommand command, const std::string& yardstickName,
              const std::vector<std::string>& yardstick) {
    benchmark::RegisterBenchmark(name, BM_SideBySide, command, yardstickName, yardstick)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(3.0);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    g_tools.push_back({"cli", (self.parent_path().parent_path() / "program" / "scopra-cli")});
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.substr(0, 6) == "--cli=") {
            // NAME=PATH, or PATH alone (named cli2, cli3, ...).
            std::string path(arg.substr(6));
            std::string name = "cli" + std::to_string(g_tools.size() + 1);
            const std::size_t equals = path.find('=');
            if (equals != std::string::npos && path.find('/') > equals) {
                name = path.substr(0, equals);
                path = path.substr(equals + 1);
            }
            g_tools.push_back({name, path});
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) {
        return 2;
    }

    const std::string dir = ArchiveDir();
    static const std::string protocol = SomeProtocol();
    static const std::string png =
        (fs::temp_directory_path() / ("scopra-bench-cli-" + std::to_string(::getpid()) + ".png"))
            .string();

    Register("BM_Help",
             [](const std::string& cli) {
                 return std::vector<std::string>{cli, "--help"};
             },
             "true", {"/bin/true"});
    const bool ripgrep = OnPath("rg");
    Register(
        "BM_FullSearch",
        [](const std::string& cli) {
            return std::vector<std::string>{cli, "search", "--data", ArchiveDir()};
        },
        ripgrep ? "rg" : "grep",
        ripgrep ? std::vector<std::string>{"rg", "-l", "--glob", "*.txt", "Time=", dir}
                : std::vector<std::string>{"grep", "-rl", "--include=*.txt", "Time=", dir});
    Register("BM_OneComponent",
             [](const std::string& cli) {
                 return std::vector<std::string>{cli,          "search",      "--data",
                                                 ArchiveDir(), "--component", kComponent};
             },
             "grep",
             {"grep", "-rl", "--include=*.txt", std::string("Component=") + kComponent, dir});
    Register("BM_Chart",
             [](const std::string& cli) {
                 return std::vector<std::string>{cli, "chart", "--png", png, protocol};
             },
             "dump", {g_tools.front().path, "dump", protocol});

    benchmark::AddCustomContext("archive", dir + " (" + std::to_string(kProtocols) + ")");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove(png);
    return 0;
}
