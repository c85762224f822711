#include "drawing_part.h"

#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "util/sibling_module.h"

namespace scopra::cli {

int RunInDrawingPart(std::string_view command, std::span<const std::string_view> args) {
    const SiblingModule part = LoadSiblingModule(kDrawingPartFile, kDrawingEntryName);
    const auto entry = part.Entry<DrawingEntry>();
    if (entry == nullptr) {
        std::fprintf(stderr, "scopra-cli: %.*s needs the drawing part %s: %s\n",
                     static_cast<int>(command.size()), command.data(), part.path.c_str(),
                     part.error.c_str());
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
