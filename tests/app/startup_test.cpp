// The program itself: one instance at a time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

QProcessEnvironment Environment(const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    return env;
}

TEST(Startup, ASecondStartEndsAtOnceWithExitCodeZero) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = QStringLiteral(SCOPRA_PROGRAM_DIR "/Scopra");

    QProcess first;
    first.setProcessEnvironment(Environment(folder.path()));
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(5000));
    // The first instance holds the lock once it runs; give it a moment to get there.
    QThread::msleep(1500);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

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

}  // namespace
