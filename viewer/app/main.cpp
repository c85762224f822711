// Scopra: start, run and end of the viewer program.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line_info.h"
#include "app/hand_over.h"
#include "app/launch_files.h"
#include "app/main_form.h"
#include "app/start_settings.h"
#include "app/window_order.h"
#include "frame/desktop_identity.h"
#include "frame/instance_channel.h"
#include "frame/quit_on_signal.h"
#include "frame/settings.h"
#include "frame/show_probe.h"
#include "frame/single_instance.h"
#include "frame/window_positions.h"
#include "printing/report_job.h"
#include "util/paths.h"
#include "util/process.h"
#include "util/version_info.h"

namespace {

// The files given on the command line, as full paths (folders stand for their protocols).
// Read before the program folder becomes current, so relative names mean what the user meant.
QStringList LaunchArguments(int argc, char* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    std::error_code error;
    const std::string cwd = std::filesystem::current_path(error).string();
    QStringList files;
    for (const std::string& file : scopra::LaunchFiles(arguments, cwd)) {
        files.push_back(QFile::decodeName(QByteArray::fromStdString(file)));
    }
    return files;
}

std::string ProgramPath(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(argv0 != nullptr ? argv0 : "Scopra") : self.string();
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace scopra;
    // 0. --help and --version print and end here, before anything needs a display.
    if (const std::optional<int> answered = AnswerCommandLineInfo(argc, argv)) {
        return *answered;
    }

    // 1. Before any window or thread: directories (the program folder becomes current),
    // version text, the heap tuning of printing.
    const QStringList launchFiles = LaunchArguments(argc, argv);
    const std::string program = ProgramPath(argc > 0 ? argv[0] : nullptr);
    InitDirectories(program);
    MutableSettings().versionText = VersionTextOf(program);
    KeepPageBuffers();
    IgnoreFileSizeSignal();

    // 2. One instance only: a second start ends here, successfully; files it was given go to
    // the running program, which shows them.
    SingleInstanceLock lock;
    const QString socketPath = InstanceSocketPath(QFile::decodeName(lock.Path().c_str()));
    if (!lock.TryAcquire()) {
        if (!launchFiles.isEmpty()) {
            QCoreApplication core(argc, argv);
            SendToRunningInstance(socketPath, launchFiles);
        }
        return 0;
    }

    // 3. The application; the position flags need to know the screen.
    QApplication app(argc, argv);
    SetDesktopIdentity(QStringLiteral("Scopra"), QStringLiteral("com.ostrak.Scopra"));
    QApplication::setQuitOnLastWindowClosed(false);  // the main window alone ends the program
    QuitOnTerminationSignals();
    MutableSettings().restorePositions = ReadRestorePositions(ScreenSize());

    // 4. Every window, once, in the fixed order; then the message loop. The main window is
    // shown as soon as it exists, with the settings read for it (the language it shows);
    // the other windows follow right after its first paint, before any input is handled,
    // and the preferences among them read the settings again as they always do.
    WindowOrder windows{WindowOrder::MainWindowFirst{}};
    LoadSettingsAtStart();
    // Files from later starts (and from this one's command line) open in the viewer, once no
    // modal dialog is open.
    InstanceChannel channel(socketPath);
    AfterFirstPaint(windows.MainForm(), [&windows, &channel, &launchFiles] {
        windows.CreateRest();
        HandOverGate* handOver = ConnectHandOver(channel, windows.BrowserForm());
        channel.Listen();
        if (!launchFiles.isEmpty()) {
            handOver->Offer(launchFiles);
        }
    });
    if (QuitAfterShowRequested()) {  // start-up benchmarks and tests only
        QuitAfterFirstShow(windows.MainForm());
    }
    windows.MainForm()->show();
    const int exitCode = QApplication::exec();

    // End: current directory back, position header, then the windows (each saves its place).
    RestoreStartDirectory();
    WritePositionHeader(Settings().loadPositionsAtStart, ScreenSize());
    windows.DestroyAll();
    return exitCode;
}
