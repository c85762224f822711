/*
 * Chooses the protocol paths to export from the viewer's rows and runs the export over them:
 * CoveredPaths keeps list order, and RunExport asks beforeEach before each path, then tallies
 * exportOne's outcomes into one report.
 */
#include "export/export_run.h"

namespace scopra {

std::vector<std::string> CoveredPaths(const std::vector<ExportRow>& rows, bool allRows) {
    std::vector<std::string> paths;
    for (const ExportRow& row : rows) {
        if (allRows || row.selected)
            paths.push_back(row.path);
    }
    return paths;
}

ExportRunReport RunExport(const std::vector<std::string>& paths,
                          const std::function<ExportOutcome(const std::string&)>& exportOne,
                          const std::function<bool(int done, int total)>& beforeEach) {
    ExportRunReport report;
    report.covered = static_cast<int>(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        // done is the count of paths handled so far, not of those exported: three paths give
        // (0,3), (1,3), (2,3). An empty beforeEach never stops the run; a stop leaves covered
        // above exported plus failed.
        if (beforeEach && !beforeEach(static_cast<int>(i), report.covered)) {
            report.cancelled = true;
            break;
        }
        ExportOutcome outcome = exportOne(paths[i]);
        if (outcome) {
            ++report.exported;
        } else {
            // A failure is recorded in path order and the loop goes on with the next path.
            report.failed.push_back({paths[i], std::move(outcome.reason)});
        }
    }
    return report;
}

}  // namespace scopra
