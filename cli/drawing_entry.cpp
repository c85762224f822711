// The drawing part's entry point (drawing_part.h): the one symbol the library exports.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "drawing_commands.h"
#include "drawing_part.h"
#include "guarded_run.h"

namespace scopra::cli {
namespace {

// Commands are looked up by exact name in kDrawingCommands.
struct DrawingCommand {
    std::string_view name;
    CommandFunction run;
};

constexpr DrawingCommand kDrawingCommands[] = {
    {"chart", DrawChart},
    {"print", DrawPrint},
};

}  // namespace
}  // namespace scopra::cli

// Named as kDrawingEntryName says.
extern "C" __attribute__((visibility("default"))) int scopra_cli_draw_v1(const char* command,
                                                                         int argc,
                                                                         const char* const* argv) {
    using namespace scopra::cli;
    // The exported function must have exactly the DrawingEntry type the loader converts it to, so
    // a signature change fails to compile here.
    static_assert(std::is_same_v<decltype(&scopra_cli_draw_v1), DrawingEntry>);
    // The views point into the caller's C strings, which outlive this call.
    const std::vector<std::string_view> args(argv, argv + argc);
    for (const DrawingCommand& drawing : kDrawingCommands) {
        if (drawing.name == command)
            return RunGuarded([&] { return drawing.run(args); });
    }
    // An unknown command goes through RunGuarded like a known one, so it is reported as a usage
    // error with exit 2.
    return RunGuarded([&]() -> int {
        throw UsageError("unknown command " + std::string(command) + " (see scopra-cli --help)");
    });
}
