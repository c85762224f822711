// Opening protocols from outside: the files a start is given, and the hand-over from a second
// start to the running program's viewer.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/hand_over.h"
#include "app/launch_files.h"
#include "app/window_order.h"
#include "display/browser_form.h"
#include "export/export_form.h"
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

// Starts the program a second time in `workDir` with `files`, as a user would, and waits for
// it to end; its exit code.
int SecondStart(const QString& runtime, const QString& workDir, const QStringList& files) {
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime);
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(workDir);
    second.start(QStringLiteral(SCOPRA_PROGRAM_DIR "/Scopra"), files);
    if (!test::WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 10000)) {
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

QStringList Rows(const TBrowserForm& viewer) {
    QStringList rows;
    for (int r = 0; r < viewer.RowCount(); ++r) {
        rows << viewer.RowPath(r);
    }
    rows.sort();
    return rows;
}

QString Protocol(const QTemporaryDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    std::filesystem::copy_file(std::string(SCOPRA_TEST_DATA) + "/display/io_full.txt",
                               path.toStdString());
    return path;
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
    ConnectHandOver(channel, &viewer);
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

    EXPECT_EQ(SecondStart(runtime.path(), data.path(), {QStringLiteral("A~1.txt")}), 0);
    ASSERT_TRUE(test::WaitUntil([&] { return shown; }, 10000));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{protocol});
    EXPECT_EQ(shownPath, protocol);
    qunsetenv("XDG_RUNTIME_DIR");
}

// Idle connections, an oversized message and a server that stopped: the channel stays open to
// the next real hand-over, holds a bounded number of connections and ignores the rest.
TEST(InstanceHandOver, FloodsAndAStoppedServerDoNotShutTheChannel) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString socketPath = runtime.filePath(QStringLiteral("Tarvex.socket"));
    InstanceChannel channel(socketPath);
    ASSERT_TRUE(channel.Listen());
    QSignalSpy received(&channel, &InstanceChannel::filesReceived);

    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 60; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(socketPath);
        ASSERT_TRUE(idle.back()->waitForConnected(1000)) << i;
        QCoreApplication::processEvents();  // the program accepts them as they come
    }
    QLocalSocket oversized;
    oversized.connectToServer(socketPath);
    ASSERT_TRUE(oversized.waitForConnected(1000));
    oversized.write(QByteArray(2 * 1024 * 1024, 'a'));
    const auto handOver = [&](const QString& path) {
        received.clear();
        EXPECT_TRUE(SendToRunningInstance(socketPath, {path}));
        return test::WaitUntil([&] { return received.count() == 1; }, 5000) &&
               received.at(0).at(0).toStringList() == QStringList{path};
    };
    EXPECT_TRUE(handOver(QStringLiteral("/data/a.txt")));
    EXPECT_LE(channel.OpenConnections(), 16);
    oversized.waitForBytesWritten(1000);
    oversized.disconnectFromServer();
    QTest::qWait(100);
    EXPECT_EQ(received.count(), 1) << "the oversized message is no hand-over";

    // The server stops (as after a failed accept): the channel listens again by itself.
    auto* server = channel.findChild<QLocalServer*>();
    ASSERT_NE(server, nullptr);
    server->close();
    EXPECT_TRUE(test::WaitUntil([&] { return server->isListening(); }, 5000));
    EXPECT_TRUE(handOver(QStringLiteral("/data/b.txt")));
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

// With the export dialog open, a second start's files wait: the list behind the dialog stays
// the one the user sees, "OK" exports exactly it, and the files are shown once the dialog and
// the run's messages have closed.
TEST(InstanceHandOver, AHandOverWaitsWhileADialogIsOpenAndTheRunCoversTheListSeenAtOk) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    SingleInstanceLock lock;
    ASSERT_TRUE(lock.TryAcquire());
    InstanceChannel channel(InstanceSocketPath(QFile::decodeName(lock.Path().c_str())));
    ASSERT_TRUE(channel.Listen());
    TBrowserForm viewer;
    TExportForm form;
    form.SetInstalledPluginFolder(QStringLiteral(SCOPRA_PROGRAM_DIR "/Plug-In"));
    ConnectViewerExport(&viewer, &form);
    ConnectHandOver(channel, &viewer);
    QSignalSpy received(&channel, &InstanceChannel::filesReceived);

    QTemporaryDir seen;
    QTemporaryDir handed;
    const QStringList seenFiles = {Protocol(seen, QStringLiteral("a.txt")),
                                   Protocol(seen, QStringLiteral("b.txt"))};
    const QString handedFile = Protocol(handed, QStringLiteral("c.txt"));
    ASSERT_TRUE(viewer.FillProtocolList(seenFiles));
    viewer.show();

    // Plays the user: while the export dialog is open, Scopra is started with another file;
    // then "Excel.dcp", all listed protocols, "OK"; every message is confirmed.
    QStringList rowsBehindTheDialog;
    QStringList messages;
    int secondExit = -1;
    bool answered = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            box->accept();
        } else if (auto* dialog = qobject_cast<TExportForm*>(modal); dialog && !answered) {
            answered = true;
            secondExit = SecondStart(runtime.path(), handed.path(), {QStringLiteral("c.txt")});
            test::WaitUntil([&] { return received.count() == 1; }, 10000);
            test::WaitUntil([] { return false; }, 200);  // room for a hand-over to land
            rowsBehindTheDialog = Rows(viewer);
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("ComboPluginsInstalled"));
            EXPECT_TRUE(test::ChooseWithKeys(combo, QStringLiteral("Excel.dcp")));
            dialog->findChild<QRadioButton*>(QStringLiteral("RadioFilesAll"))->setChecked(true);
            dialog->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
        }
    });
    user.start(5);
    viewer.findChild<QPushButton*>(QStringLiteral("ButtonExport"))->click();
    // The run goes on behind its progress window; its closing message ends it.
    ASSERT_TRUE(test::WaitUntil([&] { return !messages.isEmpty(); }, 20000));
    user.stop();

    EXPECT_EQ(secondExit, 0);
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(rowsBehindTheDialog, seenFiles);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("2 von 2 Messprotokollen exportiert."));
    EXPECT_TRUE(QFile::exists(seen.filePath(QStringLiteral("a.csv"))));
    EXPECT_TRUE(QFile::exists(seen.filePath(QStringLiteral("b.csv"))));
    EXPECT_FALSE(QFile::exists(handed.filePath(QStringLiteral("c.csv"))));
    EXPECT_TRUE(test::WaitUntil([&] { return Rows(viewer) == QStringList{handedFile}; }));
    viewer.hide();
    qunsetenv("XDG_RUNTIME_DIR");
}

// Hand-overs wait for every modal dialog, nested ones too, and keep their order.
TEST(InstanceHandOver, HandOversWaitForEveryModalDialogAndKeepTheirOrder) {
    QWidget viewer;
    HandOverGate gate(&viewer);
    QSignalSpy ready(&gate, &HandOverGate::filesReady);
    QDialog outer;
    QDialog inner(&outer);
    int readyWhileOpen = -1;
    test::WhenModal([&](QWidget*) {
        gate.Offer({QStringLiteral("/x.txt")});
        test::WhenModal([&](QWidget* modal) {
            if (modal != &inner) {
                return;
            }
            gate.Offer({QStringLiteral("/y.txt")});
            test::WaitUntil([] { return false; }, 100);
            inner.accept();
        });
        inner.exec();
        test::WaitUntil([] { return false; }, 100);
        readyWhileOpen = static_cast<int>(ready.count());
        outer.accept();
    });
    outer.exec();
    EXPECT_EQ(readyWhileOpen, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return ready.count() == 2; }));
    EXPECT_EQ(ready.at(0).at(0).toStringList(), QStringList{QStringLiteral("/x.txt")});
    EXPECT_EQ(ready.at(1).at(0).toStringList(), QStringList{QStringLiteral("/y.txt")});
    EXPECT_EQ(gate.Pending(), 0);
}

// A minimised viewer comes back (keeping its maximised size) when files are handed over; the
// viewer running modally on its own list holds nothing back.
TEST(InstanceHandOver, AMinimisedViewerIsRestoredAndRaised) {
    InstanceChannel channel(QString{});
    TBrowserForm viewer;
    ConnectHandOver(channel, &viewer);
    QTemporaryDir data;
    const QString first = Protocol(data, QStringLiteral("a.txt"));
    const QString handed = Protocol(data, QStringLiteral("b.txt"));
    bool listed = false;
    Qt::WindowStates after;
    test::WhenModal([&](QWidget*) {
        viewer.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
        emit channel.filesReceived({handed});
        listed = test::WaitUntil([&] { return Rows(viewer) == QStringList{handed}; });
        after = viewer.windowState();
        viewer.close();
    });
    viewer.ShowProtocols({first});
    EXPECT_TRUE(listed);
    EXPECT_FALSE(after.testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(after.testFlag(Qt::WindowMaximized));
}

}  // namespace
}  // namespace scopra
