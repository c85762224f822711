// Parts of the suite that pull in heavy libraries (Qt's GUI for drawing, libpq for a shared
// archive index) live in module libraries of their own, loaded only when needed, so that
// everything else starts without them. A module is taken from the running program's own
// folder and only from there: by its full path, so neither the library search path nor the
// current folder can put another library in its place. Its one entry point carries the
// interface's version in its name, so a module left by an older build is refused, not called.
#pragma once

#include <string>
#include <string_view>

namespace scopra {

struct SiblingModule {
    std::string path;       // the file looked for (empty when the program's folder is unknown)
    void* entry = nullptr;  // the entry point, or null
    std::string error;      // why there is none (the loader's words)

    // The entry point as the function type the caller expects, or null.
    template <class Function>
    Function Entry() const {
        return reinterpret_cast<Function>(entry);
    }
};

// Loads `file` from the running program's folder and looks up its entry point `entry`. The
// module stays loaded until the program ends (objects it made may live until then).
SiblingModule LoadSiblingModule(std::string_view file, const char* entry);

}  // namespace scopra
