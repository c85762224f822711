// The program itself: one instance at a time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Runs the program with `folder` as its runtime and configuration folder.
QProcessEnvironment Environment(const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    return env;
}

// True once the program started with Environment(folder) is up: it listens for later starts
// (socket beside its lock) only when its window is shown and it ends cleanly on a signal.
// Waits long enough for a sanitizer build on a busy machine.
bool WaitUntilRunning(const QString& folder, const QProcess& process) {
    const QString socket = folder + QStringLiteral("/Tarvex.socket");
    for (int waited = 0; waited < 30000 && process.state() == QProcess::Running; waited += 50) {
        if (QFile::exists(socket)) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

TEST(Startup, ASecondStartEndsAtOnceWithExitCodeZero) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = QStringLiteral(SCOPRA_PROGRAM_DIR "/Scopra");

    QProcess first;
    first.setProcessEnvironment(Environment(folder.path()));
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(5000));
    ASSERT_TRUE(WaitUntilRunning(folder.path(), first))
        << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(Environment(folder.path()));
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished(5000);

    // Once the first has gone, a start runs again.
    QProcess third;
    third.setProcessEnvironment(Environment(folder.path()));
    third.start(program, {});
    ASSERT_TRUE(third.waitForStarted(5000));
    EXPECT_FALSE(third.waitForFinished(1000));
    third.kill();
    third.waitForFinished(5000);
}

TEST(Startup, EndingTheProgramWritesThePositionHeaderAndTheMainWindowsPlace) {
    // A program folder of its own, so the settings file written here stays here.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.path() + QStringLiteral("/Scopra");
    ASSERT_TRUE(QFile::copy(QStringLiteral(SCOPRA_PROGRAM_DIR "/Scopra"), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::copy(QStringLiteral(SCOPRA_PROGRAM_DIR "/Scopra.mld"),
                folder.path() + QStringLiteral("/Scopra.mld"));
    QFile settings(folder.path() + QStringLiteral("/Scopra.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[GENERAL]\r\nPosition=2\r\n");  // load at start and save at the end
    settings.close();

    QProcess run;
    run.setProcessEnvironment(Environment(folder.path()));
    run.start(program, {});
    ASSERT_TRUE(run.waitForStarted(5000));
    ASSERT_TRUE(WaitUntilRunning(folder.path(), run)) << run.readAllStandardError().toStdString();
    run.terminate();  // the session ends: the program ends as if its window were closed
    ASSERT_TRUE(run.waitForFinished(5000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);

    QSettings store(folder.path() + QStringLiteral("/Ostrak/Tarvex.conf"), QSettings::IniFormat);
    EXPECT_EQ(store.value(QStringLiteral("Position/Active")).toInt(), 1);
    EXPECT_GT(store.value(QStringLiteral("Position/Width")).toInt(), 0);
    EXPECT_GT(store.value(QStringLiteral("Position/Height")).toInt(), 0);
    EXPECT_TRUE(store.contains(QStringLiteral("Position/Viewer/Left")));
    EXPECT_TRUE(store.contains(QStringLiteral("Position/Viewer/Top")));
}

// The start-up benchmark's hook: the program says "shown" once its main window is painted and
// then ends the way closing that window does.
TEST(Startup, TheShowHookReportsTheFirstPaintAndEndsTheProgramCleanly) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment env = Environment(folder.path());
    env.insert(QStringLiteral("SCOPRA_QUIT_AFTER_SHOW"), QStringLiteral("1"));

    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QStringLiteral(SCOPRA_PROGRAM_DIR "/Scopra"), {});
    ASSERT_TRUE(run.waitForFinished(20000)) << "the hook did not end the program";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.readAllStandardOutput(), QByteArray("shown\n"));
    // The end ran as usual: the position header was written.
    QSettings store(folder.path() + QStringLiteral("/Ostrak/Tarvex.conf"), QSettings::IniFormat);
    EXPECT_TRUE(store.contains(QStringLiteral("Position/Active")));
}

TEST(Startup, HelpAndVersionPrintAndEndWithoutADisplay) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A platform that needs a display which is not there: making the application would fail.
    QProcessEnvironment env = Environment(folder.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    struct Case {
        const char* argument;
        const char* starts;
    };
    for (const Case& c :
         {Case{"--help", "usage: scopra [FILE|FOLDER]..."}, Case{"-h", "usage: scopra"},
          Case{"--version", "Scopra V" SCOPRA_VERSION}}) {
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(QStringLiteral(SCOPRA_PROGRAM_DIR "/Scopra"), {QString::fromLatin1(c.argument)});
        ASSERT_TRUE(run.waitForFinished(5000)) << c.argument;
        EXPECT_EQ(run.exitCode(), 0) << c.argument << run.readAllStandardError().toStdString();
        EXPECT_TRUE(run.readAllStandardOutput().startsWith(c.starts)) << c.argument;
    }
}

}  // namespace
