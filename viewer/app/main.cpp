// Scopra: start, run and end of the viewer program.
#include <QApplication>
#include <filesystem>
#include <system_error>

#include "app/main_form.h"
#include "frame/quit_on_signal.h"
#include "frame/settings.h"
#include "frame/single_instance.h"
#include "frame/window_positions.h"
#include "app/window_set.h"
#include "util/paths.h"
#include "util/version_info.h"

namespace {

std::string ProgramPath(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(argv0 != nullptr ? argv0 : "Scopra") : self.string();
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace scopra;

    // 1. Before any window: directories (the program folder becomes current), version text.
    const std::string program = ProgramPath(argc > 0 ? argv[0] : nullptr);
    InitDirectories(program);
    MutableSettings().versionText = VersionTextOf(program);

    // 2. One instance only: a second start ends here, silently and successfully.
    SingleInstanceLock lock;
    if (!lock.TryAcquire()) {
        return 0;
    }

    // 3. The application; the position flags need to know the screen.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scopra"));
    QApplication::setQuitOnLastWindowClosed(false);  // the main window alone ends the program
    QuitOnTerminationSignals();
    MutableSettings().restorePositions = ReadRestorePositions(ScreenSize());

    // 4. Every window, once, in the fixed order; then the message loop.
    WindowSet windows;
    windows.CreateAll();
    windows.Find<TMainForm>()->show();
    const int exitCode = QApplication::exec();

    // End: current directory back, position header, then the windows (each saves its place).
    RestoreStartDirectory();
    WritePositionHeader(Settings().loadPositionsAtStart, ScreenSize());
    windows.DestroyAll();
    return exitCode;
}
