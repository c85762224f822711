#include "offscreen_app.h"

#include <cstdlib>

namespace scopra::cli {

std::unique_ptr<QGuiApplication> OffscreenApplication() {
    if (QGuiApplication::instance() != nullptr) {
        return nullptr;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char name[] = "scopra-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace scopra::cli
