// The commands that draw (chart, print) need Qt's GUI libraries, which take longer to load
// than most commands take to run. They live in a library of their own, the drawing part,
// which the program loads from its own folder only when one of them is asked for; every
// other command starts without any Qt library.
#pragma once

#include <span>
#include <string_view>

namespace scopra::cli {

// The drawing part's file name, beside the program.
inline constexpr char kDrawingPartFile[] = "scopra-cli-draw.so";

// Its one entry point: runs COMMAND with its arguments (argv[0..argc) after the command's
// name) and returns the exit code, having reported any failure itself. The number in the
// name changes whenever this signature does, so a stale drawing part is refused, not called.
inline constexpr char kDrawingEntryName[] = "scopra_cli_draw_v1";
using DrawingEntry = int (*)(const char* command, int argc, const char* const* argv);

// Loads the drawing part and runs `command` in it; a drawing part that cannot be loaded is
// reported on stderr (exit 1).
int RunInDrawingPart(std::string_view command, std::span<const std::string_view> args);

}  // namespace scopra::cli
