#include "drawing_part.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "own_program.h"

namespace scopra::cli {

int RunInDrawingPart(std::string_view command, std::span<const std::string_view> args) {
    // Only the file beside the program itself: an absolute path, so neither the library
    // search path nor the current folder can put another library in its place.
    const std::string folder = OwnProgramFolder();
    const std::string path = folder + kDrawingPartFile;
    void* part = folder.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    DrawingEntry entry = nullptr;
    if (part != nullptr)
        entry = reinterpret_cast<DrawingEntry>(::dlsym(part, kDrawingEntryName));
    if (entry == nullptr) {
        const char* reason = ::dlerror();
        std::fprintf(stderr, "scopra-cli: %.*s needs the drawing part %s: %s\n",
                     static_cast<int>(command.size()), command.data(), path.c_str(),
                     reason != nullptr ? reason : "the program's folder is unknown");
        return kExitAttention;
    }
    // The arguments as the C strings the entry takes.
    std::vector<std::string> texts(args.begin(), args.end());
    std::vector<const char*> argv;
    argv.reserve(texts.size());
    for (const std::string& text : texts)
        argv.push_back(text.c_str());
    const std::string name(command);
    // The part stays loaded until the program ends: Qt's objects may live until then.
    return entry(name.c_str(), static_cast<int>(argv.size()), argv.data());
}

int RunChart(std::span<const std::string_view> args) {
    return RunInDrawingPart("chart", args);
}

int RunPrint(std::span<const std::string_view> args) {
    return RunInDrawingPart("print", args);
}

}  // namespace scopra::cli
