// The export run, without any window: which protocols of the viewer's list are exported, and
// the loop that passes them one by one to the plug-in, asks before each one whether to go on
// (the window processes its events and shows progress there), and counts what failed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace scopra {

// One row of the viewer's list, in list order.
struct ExportRow {
    std::string path;
    bool selected = false;
};

// The paths to export, in list order: every row with `allRows`, else the selected ones.
std::vector<std::string> CoveredPaths(const std::vector<ExportRow>& rows, bool allRows);

struct ExportRunReport {
    int covered = 0;                  // protocols the run was asked to export
    int exported = 0;                 // protocols the plug-in was called or started for
    std::vector<std::string> failed;  // paths the plug-in could not be given (list order)
    bool cancelled = false;           // stopped before the end
    bool pluginChosen = true;         // false: the dialog was confirmed without a plug-in
};

// Calls `beforeEach(done, total)` before each path (false stops the run there) and then
// `exportOne(path)` (false counts the path as failed; the run goes on).
ExportRunReport RunExport(const std::vector<std::string>& paths,
                          const std::function<bool(const std::string&)>& exportOne,
                          const std::function<bool(int done, int total)>& beforeEach);

}  // namespace scopra
