// Opening protocols from outside: the files a start is given, and the hand-over from a second
// start to the running program's viewer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "app/launch_files.h"
#include "display/browser_form.h"
#include "frame/instance_channel.h"
#include "frame/single_instance.h"
#include "qt_test_environment.h"

namespace scopra {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(LaunchFiles, FilesInArgumentOrderFoldersAsTheirProtocolsMissingLeftOut) {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    std::filesystem::create_directories(root / "day" / "sub");
    WriteFile(root / "b.txt", "[BASIC]\nTime=5\n");
    WriteFile(root / "day" / "z.txt", "[BASIC]\nTime=7\n");
    WriteFile(root / "day" / "a.txt", "[BASIC]\nTime=6\n");
    WriteFile(root / "day" / "notes.csv", "x");

    const std::vector<std::string> files = LaunchFiles(
        {"b.txt", (root / "day").string(), "missing.txt", "", "./day/../b.txt"}, root.string());
    const std::vector<std::string> expected = {
        (root / "b.txt").string(), (root / "day" / "a.txt").string(),
        (root / "day" / "z.txt").string(), (root / "b.txt").string()};
    EXPECT_EQ(files, expected);
}

TEST(InstanceHandOver, ASecondStartHandsItsFilesToTheRunningViewer) {
    // This test plays the running program: it holds the lock and listens, as Scopra does.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    SingleInstanceLock lock;
    ASSERT_TRUE(lock.TryAcquire());
    InstanceChannel channel(InstanceSocketPath(QFile::decodeName(lock.Path().c_str())));
    ASSERT_TRUE(channel.Listen());
    TBrowserForm viewer;
    QObject::connect(&channel, &InstanceChannel::filesReceived, &viewer,
                     &TBrowserForm::ShowProtocolsFromOutside, Qt::QueuedConnection);
    QSignalSpy received(&channel, &InstanceChannel::filesReceived);

    QTemporaryDir data;
    const QString protocol = data.filePath(QStringLiteral("A~1.txt"));
    WriteFile(protocol.toStdString(), "[BASIC]\nTime=5\nComponent=Welle\n");

    // The viewer runs modally once it has the files; look at it, then close it.
    bool shown = false;
    QString shownPath;
    test::WhenModal([&](QWidget* modal) {
        shown = modal == &viewer;
        shownPath = viewer.RowCount() > 0 ? viewer.RowPath(0) : QString();
        viewer.close();
    });

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime.path());
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(data.path());
    second.start(QStringLiteral(SCOPRA_PROGRAM_DIR "/Scopra"), {QStringLiteral("A~1.txt")});
    ASSERT_TRUE(test::WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(test::WaitUntil([&] { return shown; }, 10000));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{protocol});
    EXPECT_EQ(shownPath, protocol);
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(InstanceHandOver, WithoutARunningProgramNothingIsSent) {
    QTemporaryDir runtime;
    EXPECT_FALSE(SendToRunningInstance(runtime.filePath(QStringLiteral("Tarvex.socket")),
                                       {QStringLiteral("/tmp/a.txt")}));
}

// Without a private folder for the lock there is no hand-over either: a socket by a bare
// name would lie in the temporary folder all users share.
TEST(InstanceHandOver, WithoutALockFileThereIsNoSocket) {
    EXPECT_TRUE(InstanceSocketPath(QString()).isEmpty());
    InstanceChannel channel(InstanceSocketPath(QString()));
    EXPECT_FALSE(channel.Listen());
    EXPECT_FALSE(SendToRunningInstance(QString(), {QStringLiteral("/tmp/a.txt")}));
}

}  // namespace
}  // namespace scopra
