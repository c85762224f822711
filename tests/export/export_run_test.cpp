/*
 * Tests the export run apart from the GUI. CoveredPaths picks all rows or only the selected ones.
 * RunExport calls an export function for each path, keeps the failures with their reasons, and
 * asks a callback before each protocol whether to go on. The file tests cover InstalledPlugins,
 * which lists the files in a folder that can export, and MatchesPluginFilter for the file dialog's
 * filters.
 */
#include "export/export_run.h"

#include <gtest/gtest.h>

#include "../plugins/plugin_test_support.h"
#include "export/installed_plugins.h"

namespace scopra {
namespace {

TEST(ExportRun, CoversAllOrTheSelectedRowsInListOrder) {
    const std::vector<ExportRow> rows = {{"c", true}, {"a", false}, {"b", true}};
    // true takes every row and false only the selected ones, both in list order.
    EXPECT_EQ(CoveredPaths(rows, true), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(CoveredPaths(rows, false), (std::vector<std::string>{"c", "b"}));
    // "Markierte Messprotokolle" with nothing selected exports nothing.
    EXPECT_TRUE(CoveredPaths({{"a", false}}, false).empty());
}

TEST(ExportRun, AFailureDoesNotStopTheRunAndCancelStopsBetweenProtocols) {
    std::vector<std::string> called;
    // A fake export that records each path and fails only for "bad", giving a reason.
    auto exportOne = [&](const std::string& path) {
        called.push_back(path);
        return path != "bad" ? ExportOutcome{true, ""} : ExportOutcome{false, "write-protected"};
    };
    ExportRunReport report = RunExport({"a", "bad", "c"}, exportOne, nullptr);
    EXPECT_EQ(called, (std::vector<std::string>{"a", "bad", "c"}));
    EXPECT_EQ(report.covered, 3);
    EXPECT_EQ(report.exported, 2);
    // A failure is kept with its reason and does not stop the run.
    EXPECT_EQ(report.failed, (std::vector<ExportFailure>{{"bad", "write-protected"}}));
    EXPECT_FALSE(report.cancelled);

    called.clear();
    std::vector<std::pair<int, int>> asked;
    // The callback gets (done, total) before each protocol. Here (0,3) and (1,3) return true, so a
    // and b are exported. Then (2,3) returns false, so c is never called and the run is marked
    // cancelled.
    report = RunExport({"a", "b", "c"}, exportOne, [&](int done, int total) {
        asked.emplace_back(done, total);
        return done < 2;  // "Abbrechen" pressed while the second protocol was exported
    });
    EXPECT_EQ(called, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(report.exported, 2);
    EXPECT_TRUE(report.cancelled);
}

TEST(InstalledPlugins, ListsTheFilesThatCanExportByName) {
    test::TempFolder folder;
    namespace fs = test::fs;
    fs::copy_file(test::PluginFolder() + "Integral.so", folder / "Integral.so");
    fs::copy_file(test::PluginFolder() + "Excel.dcp", folder / "Excel.dcp");
    // Excel's library under a .so name is left out, like a folder named sub.so, a settings file
    // and Setup. export.sh is listed.
    fs::copy_file(test::PluginFolder() + "Excel.dcp", folder / "NoMarker.so");
    test::WriteFile(folder / "Integral.ini", "[DEFAULT]\r\n");
    test::WriteFile(folder / "export.sh", "true\n");
    fs::create_directory(folder / "sub.so");
    EXPECT_EQ(InstalledPlugins(folder.Path()),
              (std::vector<std::string>{"Excel.dcp", "Integral.so", "export.sh"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(InstalledPlugins(folder / "missing").empty());
#ifdef SCOPRA_HAVE_SETUP
    // The program folder's plug-ins: Setup and the settings files beside them are none.
    ASSERT_TRUE(fs::is_regular_file(test::PluginFolder() + "Setup"));
#endif
    EXPECT_EQ(InstalledPlugins(test::PluginFolder()),
              (std::vector<std::string>{"Excel.dcp", "Integral.so"}));
}

TEST(InstalledPlugins, FileDialogFiltersInTheirLinuxForms) {
    struct Case {
        const char* name;
        bool executable;
        bool libraries, programs, scripts;
    };
    // Libraries match by extension in either case. Programs match by .exe or by the executable bit
    // (Setup). Scripts match .sh only when executable, and .bat or .cmd by name alone. An
    // executable notes.txt matches none.
    const Case cases[] = {
        {"Integral.so", false, true, false, false}, {"EXCEL.DLL", false, true, false, false},
        {"Excel.dcp", false, true, false, false},   {"Setup", true, false, true, false},
        {"README", false, false, false, false},     {"tool.exe", false, false, true, false},
        {"run.sh", true, false, false, true},       {"RUN.BAT", false, false, false, true},
        {"x.cmd", false, false, false, true},       {"notes.txt", true, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesPluginFilter(kFilterLibraries, c.name, c.executable), c.libraries)
            << c.name;
        EXPECT_EQ(MatchesPluginFilter(kFilterPrograms, c.name, c.executable), c.programs) << c.name;
        EXPECT_EQ(MatchesPluginFilter(kFilterScripts, c.name, c.executable), c.scripts) << c.name;
        EXPECT_EQ(MatchesPluginFilter(kFilterAllPlugins, c.name, c.executable),
                  c.libraries || c.programs || c.scripts)
            << c.name;
        // The all-files filter matches every name, executable or not.
        EXPECT_TRUE(MatchesPluginFilter(kFilterAllFiles, c.name, c.executable));
    }
}

}  // namespace
}  // namespace scopra
