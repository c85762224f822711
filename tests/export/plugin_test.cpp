#include "export/plugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include "../plugins/plugin_test_support.h"
#include "../util/file_size_limit.h"
#include "fixture_calls.h"

namespace scopra {
namespace {

using test::CrLf;
using test::ReadFile;
using test::TempFolder;
using test::WaitForFile;
using test::WriteFile;
using test::fs::copy_options;

std::string Fixture(const std::string& name) {
    return std::string(SCOPRA_EXPORT_FIXTURES) + "/" + name;
}

// A straight line from (0, 0) to (10, 2) of the component "Shaft 12": area 10, width 10.
const std::string kLine =
    CrLf({"[BASIC]", "Result=0", "Component=Shaft 12", "UnitX=mm", "UnitY=N",
          "Curve=10 2 10 2 0 0 10 2", "[CHART]", "Param=0 0 1 1 0 0 2", "Row1=0 0 A 2"});

class PluginHostTest : public ::testing::Test {
  protected:
    PluginHostTest() {
        protocol_ = folder_ / "protocol file.txt";
        WriteFile(protocol_, "[BASIC]\r\nResult=0\r\n");
    }
    // A copy of `source` in the temporary folder under `name`.
    std::string Copy(const std::string& source, const std::string& name) {
        std::string path = folder_ / name;
        test::fs::copy_file(source, path, copy_options::overwrite_existing);
        return path;
    }
    std::string Script(const std::string& name) {
        std::string path = folder_ / name;
        WriteFile(path,
                  "printf '%s\\n' \"$@\" > \"$0.args.part\" && mv \"$0.args.part\" \"$0.args\"\n");
        return path;
    }
    // The calls a loaded fixture library has recorded.
    static FixtureCalls Recorded(const std::string& path) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr)
            return {};
        auto recorder = reinterpret_cast<FixtureRecorderFunction>(dlsym(handle, "FixtureRecorder"));
        FixtureCalls calls = *recorder();
        dlclose(handle);
        return calls;
    }
    static bool IsLoaded(const std::string& path) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr)
            dlclose(handle);
        return handle != nullptr;
    }

    TempFolder folder_;
    std::string protocol_;
};

TEST_F(PluginHostTest, ClassifiesByExtensionAndMarker) {
    const std::string excel = test::PluginFolder() + "Excel.dcp";
    const std::string integral = test::PluginFolder() + "Integral.so";
    std::string notExecutable = Copy(Fixture("fixture_program"), "NotExecutable");
    ASSERT_EQ(chmod(notExecutable.c_str(), 0644), 0);
    test::fs::create_directory(folder_ / "folder.so");
    struct Case {
        std::string path;
        PluginKind kind;
        uint16_t flags;
    };
    const Case cases[] = {
        {integral, PluginKind::Library, 7},
        {excel, PluginKind::Library, 1},
        // A library without marker is no plug-in under ".so" or ".dll", but is one under
        // ".dcp", where no marker is looked for.
        {Copy(excel, "Excel.so"), PluginKind::None, 0},
        {Copy(Fixture("fixture_full.so"), "Plain.dll"), PluginKind::None, 0},
        {Copy(Fixture("fixture_full.so"), "Plain.DCP"), PluginKind::Library, 1},
        // A marker whose flag word is 0: a library, but one that cannot export.
        {Copy(Fixture("fixture_marker0.so"), "Zero.so"), PluginKind::Library, 0},
        {Copy(Fixture("fixture_program"), "Tool"), PluginKind::Program, 3},
        {Copy(Fixture("fixture_program"), "Tool.EXE"), PluginKind::Program, 3},
        {Copy(Fixture("fixture_program_plain"), "Plain"), PluginKind::None, 0},
        {notExecutable, PluginKind::None, 0},
        {Script("export.sh"), PluginKind::BatchFile, 9},
        {Script("EXPORT.BAT"), PluginKind::BatchFile, 9},
        {Script("run.cmd"), PluginKind::BatchFile, 9},
        {Script("notes.txt"), PluginKind::None, 0},
        {folder_ / "missing.so", PluginKind::None, 0},
        {folder_ / "missing.sh", PluginKind::None, 0},
        {folder_ / "folder.so", PluginKind::None, 0},
    };
    for (const Case& c : cases) {
        TPlugin plugin(c.path);
        EXPECT_EQ(plugin.Kind(), c.kind) << c.path;
        EXPECT_EQ(plugin.Flags(), c.flags) << c.path;
        EXPECT_EQ(plugin.CanExport(), (c.flags & 1) != 0) << c.path;
        EXPECT_FALSE(plugin.IsLoaded());  // classifying never loads
    }
    TPlugin integralPlugin(integral);
    EXPECT_TRUE(integralPlugin.HasSetup());
    EXPECT_TRUE(integralPlugin.ChangesProtocols());
    EXPECT_FALSE(integralPlugin.AcceptsOutputDirectory());
    EXPECT_TRUE(TPlugin(folder_ / "export.sh").AcceptsOutputDirectory());
}

TEST_F(PluginHostTest, NameAndVersion) {
    TPlugin excel(Copy(test::PluginFolder() + "Excel.dcp", "Excel.dll"));
    EXPECT_EQ(excel.PluginFileName(), "EXCEL.DLL");
    EXPECT_EQ(TPlugin(Copy(test::PluginFolder() + "Excel.dcp", "Prüfung.dcp")).PluginFileName(),
              "PRÜFUNG.DCP");
    EXPECT_EQ(TPlugin(test::PluginFolder() + "Integral.so").PluginVersion(), SCOPRA_VERSION_TEXT);
    EXPECT_EQ(TPlugin(Script("export.sh")).PluginVersion(), "");
    EXPECT_EQ(excel.Kind(), PluginKind::None);  // no marker under ".dll"
    // The file is reached by its path as given, not by the upper-cased one.
    EXPECT_EQ(TPlugin(Copy(test::PluginFolder() + "Excel.dcp", "excel.dcp")).Kind(),
              PluginKind::Library);
}

TEST_F(PluginHostTest, CallsTheExtendedEntryLazilyAndUnloadsAtTheEnd) {
    const std::string path = Copy(Fixture("fixture_full.so"), "Full.dcp");
    {
        TPlugin plugin(path);
        EXPECT_FALSE(IsLoaded(path));
        EXPECT_FALSE(plugin.ExportProtocol(folder_ / "gone.txt", ""));
        EXPECT_FALSE(IsLoaded(path));  // a missing protocol calls and loads nothing

        EXPECT_TRUE(plugin.ExportProtocol(protocol_, ""));
        FixtureCalls calls = Recorded(path);
        EXPECT_EQ(calls.exportExCalls, 1);
        EXPECT_EQ(calls.exportCalls, 0);
        EXPECT_TRUE(calls.directoryWasNull);
        EXPECT_EQ(calls.lastReserved, 0);
        EXPECT_STREQ(calls.lastPath, protocol_.c_str());

        EXPECT_TRUE(plugin.ExportProtocol(protocol_, "/some/folder"));
        calls = Recorded(path);
        EXPECT_EQ(calls.exportExCalls, 2);
        EXPECT_FALSE(calls.directoryWasNull);
        EXPECT_STREQ(calls.lastDirectory, "/some/folder");

        // The setup unloads the library, so that the next export reads its settings anew (the
        // test holds a handle of its own to see what the library recorded).
        void* held = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(plugin.RunSetup());
        EXPECT_FALSE(plugin.IsLoaded());
        EXPECT_EQ(Recorded(path).setupCalls, 1);
        dlclose(held);
        EXPECT_FALSE(IsLoaded(path));
        EXPECT_TRUE(plugin.ExportProtocol(protocol_, ""));
        EXPECT_TRUE(plugin.IsLoaded());
    }
    EXPECT_FALSE(IsLoaded(path));
}

TEST_F(PluginHostTest, FallsBackToThePlainEntryAndAnswersFalseWithoutOne) {
    const std::string exportOnly = Copy(Fixture("fixture_export_only.so"), "Only.so");
    TPlugin plugin(exportOnly);
    EXPECT_TRUE(plugin.ExportProtocol(protocol_, "/ignored"));
    EXPECT_EQ(Recorded(exportOnly).exportCalls, 1);
    EXPECT_STREQ(Recorded(exportOnly).lastPath, protocol_.c_str());
    EXPECT_FALSE(plugin.RunSetup());  // no setup entry

    TPlugin setupOnly(Copy(Fixture("fixture_setup_only.so"), "SetupOnly.so"));
    EXPECT_FALSE(setupOnly.ExportProtocol(protocol_, ""));
    EXPECT_TRUE(setupOnly.RunSetup());

    // A file that cannot be loaded leaves every entry absent.
    std::string broken = folder_ / "Broken.dcp";
    WriteFile(broken, "not a library");
    TPlugin brokenPlugin(broken);
    EXPECT_EQ(brokenPlugin.Kind(), PluginKind::Library);
    EXPECT_FALSE(brokenPlugin.ExportProtocol(protocol_, ""));
    EXPECT_FALSE(brokenPlugin.RunSetup());
    EXPECT_FALSE(brokenPlugin.IsLoaded());

    TPlugin none(folder_ / "missing.so");
    EXPECT_FALSE(none.ExportProtocol(protocol_, ""));
    EXPECT_FALSE(none.RunSetup());
}

TEST_F(PluginHostTest, StartsProgramsAndScriptsWithAnArgumentList) {
    // The output directory never reaches a program or script: only the protocol path does,
    // as one argument however many blanks it holds.
    const std::string program = Copy(Fixture("fixture_program"), "Tool");
    TPlugin tool(program);
    EXPECT_TRUE(tool.ExportProtocol(protocol_, folder_.Path()));
    EXPECT_EQ(WaitForFile(program + ".args"), protocol_ + "\n");
    test::fs::remove(program + ".args");
    EXPECT_TRUE(tool.RunSetup());
    EXPECT_EQ(WaitForFile(program + ".args"), "/s\n");

    const std::string script = Script("export.sh");
    TPlugin batch(script);
    EXPECT_TRUE(batch.ExportProtocol(protocol_, folder_.Path()));
    EXPECT_EQ(WaitForFile(script + ".args"), protocol_ + "\n");
    EXPECT_FALSE(batch.ExportProtocol(folder_ / "gone.txt", ""));
}

// Integral writes its verdict back into the protocol and reports nothing: the host names
// each protocol it did not write, with the reason, instead of counting it as done.
TEST_F(PluginHostTest, AProtocolAWriteBackPluginDidNotWriteIsNamedWithTheReason) {
    const std::string integral = Copy(test::PluginFolder() + "Integral.so", "Integral.so");
    WriteFile(folder_ / "Integral.ini", CrLf({"[DEFAULT]", "Component=Shaft*"}));
    auto protocol = [this](const std::string& name, const std::string& text = kLine) {
        WriteFile(folder_ / name, text);
        return folder_ / name;
    };
    const std::string judged = protocol("judged.txt");
    const std::string readOnly = protocol("readonly.txt");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    protocol("target.txt");
    ASSERT_EQ(symlink("target.txt", (folder_ / "link.txt").c_str()), 0);
    const std::string linked = protocol("linked.txt");
    ASSERT_EQ(link(linked.c_str(), (folder_ / "linked again.txt").c_str()), 0);
    std::string otherComponent = kLine;
    otherComponent.replace(otherComponent.find("Shaft 12"), 8, "Gear 7");
    const std::string skipped = protocol("gear.txt", otherComponent);
    const struct {
        std::string path;
        bool done;
        std::string reason;
    } cases[] = {
        {judged, true, ""},
        {readOnly, false, "write-protected"},
        {folder_ / "link.txt", false, "a symbolic link"},
        {linked, false, "2 hard links (replacing it would split them)"},
        // Left alone by the plug-in's own choice (its component mask): not written either.
        {skipped, false, "left unchanged by the plug-in (not judged, or it could not be written)"},
    };
    TPlugin plugin(integral);
    for (const auto& c : cases) {
        const std::string before = ReadFile(c.path).value_or("");
        ExportOutcome outcome = plugin.ExportProtocol(c.path, "");
        EXPECT_EQ(outcome.done, c.done) << c.path;
        EXPECT_EQ(outcome.reason, c.reason) << c.path;
        EXPECT_EQ(ReadFile(c.path) != before, c.done) << c.path;
    }

    // A full disk: the plug-in cannot replace the protocol and says nothing.
    const std::string full = protocol("full.txt", kLine + std::string(500, ';') + "\r\n");
    {
        test::FileSizeLimit limit(kLine.size() + 50);
        ASSERT_TRUE(limit.Active());
        ExportOutcome outcome = plugin.ExportProtocol(full, "");
        limit.Lift();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.reason.rfind("left unchanged by the plug-in", 0), 0u) << outcome.reason;
    }

    // A plug-in that only reads protocols is not asked to write them.
    TPlugin excel(Copy(test::PluginFolder() + "Excel.dcp", "Excel.dcp"));
    EXPECT_TRUE(excel.ExportProtocol(readOnly, ""));
    EXPECT_TRUE(test::fs::exists(folder_ / "readonly.csv"));
}

// The settings that Setup saves reach the next export of the same dialog: the library, loaded
// for the setup call, is loaded anew for the export and reads them then.
TEST_F(PluginHostTest, AnExportAfterTheSetupUsesTheSettingsItSaved) {
    const std::string integral = Copy(test::PluginFolder() + "Integral.so", "Integral.so");
    WriteFile(folder_ / "Integral.ini", CrLf({"[DEFAULT]", "MaxArea=1"}));
    // A stand-in for the setup program: saves wider limits, then says so.
    const std::string setup = folder_ / "Setup";
    WriteFile(setup,
              "#!/bin/sh\n"
              "cd \"$(dirname \"$0\")\" && printf '[DEFAULT]\\nMaxArea=100\\n' > Integral.ini &&"
              " echo saved > setup-saved.txt\n");
    ASSERT_EQ(chmod(setup.c_str(), 0755), 0);
    const std::string path = folder_ / "line.txt";
    WriteFile(path, kLine);

    TPlugin plugin(integral);
    ASSERT_TRUE(plugin.RunSetup());
    ASSERT_EQ(WaitForFile(folder_ / "setup-saved.txt"), "saved\n");
    ASSERT_TRUE(plugin.ExportProtocol(path, ""));
    // Area 10 within the saved limits 0 to 100: in order.
    EXPECT_NE(ReadFile(path).value_or("").find("[PLUGIN1]\r\nResult=0 Integral"), std::string::npos)
        << ReadFile(path).value_or("");
}

}  // namespace
}  // namespace scopra
