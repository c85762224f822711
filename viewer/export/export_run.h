// The export run, without any window: which protocols of the viewer's list are exported, and
// the loop that passes them one by one to the plug-in, asks before each one whether to go on
// (the window processes its events and shows progress there), and counts what failed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "export/plugin.h"

namespace scopra {

// One row of the viewer's list, in list order.
struct ExportRow {
    std::string path;
    bool selected = false;
};

// The paths to export, in list order: every row with `allRows`, else the selected ones.
std::vector<std::string> CoveredPaths(const std::vector<ExportRow>& rows, bool allRows);

// A protocol the run did not export, and why.
struct ExportFailure {
    std::string path;
    std::string reason;
    bool operator==(const ExportFailure&) const = default;
};

struct ExportRunReport {
    int covered = 0;   // protocols the run was asked to export
    int exported = 0;  // protocols done (see ExportOutcome)
    // Protocols the plug-in could not be given or, for a plug-in that writes into protocols,
    // did not write (list order).
    std::vector<ExportFailure> failed;
    bool cancelled = false;    // stopped before the end
    bool pluginChosen = true;  // false: the dialog was confirmed without a plug-in
};

// Calls `beforeEach(done, total)` before each path (false stops the run there) and then
// `exportOne(path)` (an outcome not done counts the path as failed; the run goes on).
ExportRunReport RunExport(const std::vector<std::string>& paths,
                          const std::function<ExportOutcome(const std::string&)>& exportOne,
                          const std::function<bool(int done, int total)>& beforeEach);

}  // namespace scopra
