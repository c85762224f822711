// Exporting 1000 listed protocols from the viewer window through each plug-in (the export
// run: the plug-in called off the GUI thread, the progress window, the plug-in released, and
// the list and display read again afterwards), side by side with `scopra-cli export` of the
// same files (the process started and waited for). The protocols are a generated archive;
// Integral writes into them, so every round starts from fresh copies (not timed).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_generator.h"
#include "display/browser_form.h"
#include "export/export_form.h"
#include "export/export_runner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kProtocols = 1000;

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "program";
}

struct Corpus {
    fs::path root;
    std::vector<fs::path> originals;

    Corpus() {
        root = fs::temp_directory_path() / ("scopra-bench-export-" + std::to_string(::getpid()));
        scopra::archive::ArchiveOptions options;
        options.count = kProtocols;
        options.seed = 11;
        std::string error;
        scopra::archive::WriteArchive(options, (root / "originals").string(), "", &error);
        for (const auto& entry : fs::recursive_directory_iterator(root / "originals")) {
            if (entry.is_regular_file())
                originals.push_back(entry.path());
        }
    }
    ~Corpus() {
        std::error_code error;
        fs::remove_all(root, error);
    }
    // Fresh copies of the originals in `name` (what an export wrote beside them removed).
    std::vector<std::string> Working(const std::string& name) const {
        fs::remove_all(root / name);
        fs::create_directories(root / name);
        std::vector<std::string> paths;
        int i = 0;
        for (const fs::path& original : originals) {
            fs::path copy = root / name / ("p" + std::to_string(i++) + ".txt");
            fs::copy_file(original, copy);
            paths.push_back(copy.string());
        }
        return paths;
    }
};

const Corpus& TheCorpus() {
    static Corpus corpus;
    return corpus;
}

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_export";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// scopra-cli export --plugin PLUGIN PROTOCOL..., waited for.
void BM_CliExport(benchmark::State& state, const char* plugin) {
    const std::string cli = (ProgramFolder() / "scopra-cli").string();
    const std::string pluginPath = (ProgramFolder() / "Plug-In" / plugin).string();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> args = {cli, "export", "--plugin", pluginPath};
        for (std::string& path : TheCorpus().Working("cli"))
            args.push_back(std::move(path));
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        state.ResumeTiming();
        pid_t pid = 0;
        if (posix_spawn(&pid, cli.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("scopra-cli cannot be started");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    state.counters["protocols"] = static_cast<double>(TheCorpus().originals.size());
}

// The viewer's run after "OK": the viewer window lists the protocols and shows the first,
// the export dialog holds the plug-in.
void BM_ViewerExport(benchmark::State& state, const char* plugin) {
    App();
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((TheCorpus().root / "config").string()));
    scopra::TBrowserForm browser;
    scopra::TExportForm form;
    const QString pluginPath = QFile::decodeName(
        QByteArray::fromStdString((ProgramFolder() / "Plug-In" / plugin).string()));
    for (auto _ : state) {
        state.PauseTiming();
        QStringList listed;
        std::vector<std::string> paths = TheCorpus().Working("viewer");
        for (const std::string& path : paths)
            listed << QFile::decodeName(QByteArray::fromStdString(path));
        browser.FillProtocolList(listed);
        browser.show();
        QApplication::processEvents();
        std::vector<std::string> rows;
        for (int r = 0; r < browser.RowCount(); ++r)
            rows.push_back(QFile::encodeName(browser.RowPath(r)).toStdString());
        form.findChild<QLineEdit*>(QStringLiteral("EditPluginSpecial"))->setText(pluginPath);
        form.findChild<QRadioButton*>(QStringLiteral("RadioPluginSpecial"))->setChecked(true);
        form.EvaluatePlugin();
        state.ResumeTiming();

        scopra::ExportRunReport report;
        QEventLoop untilDone;
        scopra::ExportProtocols(form, rows, &browser, [&](const scopra::ExportRunReport& done) {
            report = done;
            untilDone.quit();
        });
        untilDone.exec();
        browser.RefreshProtocols();
        QApplication::processEvents();

        state.PauseTiming();
        if (report.exported != static_cast<int>(rows.size()))
            state.SkipWithError("not every protocol was exported");
        browser.hide();
        state.ResumeTiming();
    }
    state.counters["protocols"] = static_cast<double>(TheCorpus().originals.size());
}

BENCHMARK_CAPTURE(BM_CliExport, Excel, "Excel.dcp")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewerExport, Excel, "Excel.dcp")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CliExport, Integral, "Integral.so")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewerExport, Integral, "Integral.so")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
