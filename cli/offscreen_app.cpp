#include "offscreen_app.h"

#include <cstdio>
#include <cstdlib>

namespace scopra::cli {
namespace {

// A terminal tool's stderr is for the user: Qt's notes about its own environment (a missing
// runtime folder, font fallbacks) are not, only its errors are.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "scopra-cli: %s\n", message.toLocal8Bit().constData());
    }
}

}  // namespace

std::unique_ptr<QGuiApplication> OffscreenApplication() {
    if (QGuiApplication::instance() != nullptr) {
        return nullptr;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        // Before the application, and so before any thread, exists.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);  // NOLINT(concurrency-mt-unsafe)
    }
    qInstallMessageHandler(QuietMessages);
    static int argc = 1;
    static char name[] = "scopra-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace scopra::cli
