#include "app/window_set.h"

namespace scopra {
namespace {
WindowSet* g_instance = nullptr;
}

WindowSet::WindowSet() {
    if (g_instance == nullptr) {
        g_instance = this;
    }
}

WindowSet::~WindowSet() {
    DestroyAll();
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

WindowSet* WindowSet::Instance() {
    return g_instance;
}

void WindowSet::DestroyAll() {
    // Last created first: a window may rely on those created before it until its end.
    while (!windows_.empty()) {
        QWidget* window = windows_.back().get();
        for (auto it = byType_.begin(); it != byType_.end();) {
            it = it->second == window ? byType_.erase(it) : std::next(it);
        }
        windows_.pop_back();
    }
}

}  // namespace scopra
