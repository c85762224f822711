/*
 * Tests the message window that reads the scrambled event file. Pressing the open button shortens
 * the file to its last records, builds the list off the GUI thread and shows it in a list window
 * that later presses reuse. OpenList clicks and then waits until Loading turns false, and it has
 * to finish before the list window or the stored file is checked. The other tests cover a missing
 * file, a file kept locked by a writer, and a second start of the program that exits while the
 * first one still holds its lock file in the runtime folder.
 */
#include "event-viewer/message_form.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "../app/qt_test_environment.h"
#include "../plugins/plugin_test_support.h"
#include "event-viewer/event_file.h"
#include "util/file_lock.h"

namespace scopra::events {
namespace {

// Record i gets the fields "Ereignis i Feld 1" to "Feld 9". That lets the shown list be searched
// for the first and the last record, and 300 such records are more than kMaximumFileSize.
std::string Records(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string fields[9];
        for (int f = 0; f < 9; ++f)
            fields[f] = "Ereignis " + std::to_string(i) + " Feld " + std::to_string(f + 1);
        text += EventRecord(fields);
    }
    return text;
}

// Finds the button by object name and gives null when no child has that name.
QPushButton* Button(TMessageForm& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

// "Ereignisliste öffnen", and back once the list is up.
void OpenList(TMessageForm& form) {
    QTest::mouseClick(Button(form, "OPEN_FILE"), Qt::LeftButton);
    // The click only starts the run. WaitUntil then polls until the form has stopped loading, and
    // a timeout fails the test here.
    ASSERT_TRUE(test::WaitUntil([&form] { return !form.Loading(); }));
}

TEST(MessageForm, OpeningTheListShortensTheFileAndShowsTheRecords) {
    test::TempFolder folder;
    const std::string file = folder / "QsStat.sta";
    const std::string text = Records(300);
    // Without this size the file would not be shortened, ShortenedText would give no value, and
    // dereferencing it below would be wrong.
    ASSERT_GT(text.size(), kMaximumFileSize);
    test::WriteFile(file, Scramble(text));
    TMessageForm form(QString::fromStdString(file));
    form.show();
    OpenList(form);
    ASSERT_NE(form.ListWindow(), nullptr);
    EXPECT_TRUE(form.ListWindow()->isVisible());
    const std::string stored = *test::ReadFile(file);
    EXPECT_LE(stored.size(), kMaximumFileSize);
    // Once unscrambled, the stored file must match the shortened plain text exactly. So record 0
    // has to drop out of the list while record 299 stays in.
    EXPECT_EQ(Unscramble(stored), *ShortenedText(text));
    const QString list = form.ListWindow()->ListText();
    EXPECT_TRUE(list.contains(QStringLiteral("Ereignis 299 Feld 9")));
    EXPECT_FALSE(list.contains(QStringLiteral("Ereignis 0 Feld 1")));
    // This line of 103 dashes goes only between records, so finding it shows that more than one
    // record is listed.
    EXPECT_TRUE(list.contains(QString(103, QLatin1Char('-'))));
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("OPEN_FILE"))->isEnabled());
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("QUIT"))->isEnabled());
    // When loading is done the buttons are enabled again and the progress bar is hidden again.
    EXPECT_TRUE(form.findChild<QProgressBar*>(QStringLiteral("SLIDE"))->isHidden());

    // A second press shows the list anew in the same window; no backup files are left.
    TEventListForm* first = form.ListWindow();
    OpenList(form);
    EXPECT_EQ(form.ListWindow(), first);
    // The folder holds only the event file, so shortening it leaves no copy or temporary file
    // behind.
    EXPECT_EQ(
        std::distance(test::fs::directory_iterator(folder.Path()), test::fs::directory_iterator()),
        1);
    form.close();
}

TEST(MessageForm, AMissingFileIsReportedAndEndsTheProgram) {
    test::TempFolder folder;
    TMessageForm form(QString::fromStdString(folder / "QsStat.sta"));
    int missing = 0;
    QObject::connect(&form, &TMessageForm::eventFileMissing, [&] { ++missing; });
    QString title;
    // Accepts the message box as soon as it comes up and keeps its title, so the click below does
    // not wait on the box.
    test::WhenModal([&](QWidget* modal) {
        title = modal->windowTitle();
        static_cast<QMessageBox*>(modal)->accept();
    });
    Button(form, "OPEN_FILE")->click();
    EXPECT_EQ(title, "Keine Ereignisse vorhanden");
    // The missing file is signalled once and no list window is created.
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(form.ListWindow(), nullptr);
}

// The list is made off the GUI thread: while it waits (here for the file's lock, held by a
// plug-in writing events) the window answers, shows that it works, and does not start a
// second run.
TEST(MessageForm, TheWindowAnswersWhileTheListIsMade) {
    test::TempFolder folder;
    const std::string file = folder / "QsStat.sta";
    test::WriteFile(file, Scramble(Records(300)));  // long enough to be shortened
    TMessageForm form(QString::fromStdString(file));
    int shown = 0;
    QObject::connect(&form, &TMessageForm::listShown, [&] { ++shown; });
    form.show();
    // Holding this lock on the event file keeps the run from finishing. That leaves time to check
    // the form while it is still loading.
    std::optional<LockedFile> writer = LockedFile::Open(file);
    ASSERT_TRUE(writer.has_value());

    QTest::mouseClick(Button(form, "OPEN_FILE"), Qt::LeftButton);
    // Right after the click, the form is loading, both buttons are disabled, and the progress bar
    // and wait text are shown.
    EXPECT_TRUE(form.Loading());
    EXPECT_FALSE(Button(form, "OPEN_FILE")->isEnabled());
    EXPECT_FALSE(Button(form, "QUIT")->isEnabled());
    EXPECT_FALSE(form.findChild<QProgressBar*>(QStringLiteral("SLIDE"))->isHidden());
    EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("TEXT_WAIT"))->isHidden());
    // The help opens meanwhile; a second press on the disabled button does nothing.
    QTest::mouseClick(Button(form, "HELP"), Qt::LeftButton);
    ASSERT_TRUE(test::WaitUntil([&form] {
        auto* help = form.findChild<QWidget*>(QStringLiteral("MessageHelp"));
        return help != nullptr && help->isVisible();
    }));
    QTest::mouseClick(Button(form, "OPEN_FILE"), Qt::LeftButton);
    EXPECT_TRUE(form.Loading());
    // Still no list window. Together with the single listShown counted later, this shows that the
    // second press started no second run.
    EXPECT_EQ(form.ListWindow(), nullptr);

    // Releasing the lock lets the waiting run go on to shorten the file and show the list.
    writer.reset();
    ASSERT_TRUE(test::WaitUntil([&form] { return !form.Loading(); }));
    EXPECT_EQ(shown, 1);
    ASSERT_NE(form.ListWindow(), nullptr);
    EXPECT_TRUE(form.ListWindow()->isVisible());
    EXPECT_TRUE(Button(form, "OPEN_FILE")->isEnabled());
    EXPECT_LE(test::ReadFile(file)->size(), kMaximumFileSize);
    form.close();
}

TEST(MessageProgram, ASecondStartEndsAtOnce) {
    test::TempFolder folder;
    const QString program = QString::fromStdString(folder / "Message");
    // SCOPRA_MESSAGE_PROGRAM is the built program's path. The copy runs from the temporary folder,
    // which also gets a short event file.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SCOPRA_MESSAGE_PROGRAM), program));
    test::WriteFile(folder / "QsStat.sta", Scramble(Records(3)));
    test::fs::create_directory(folder / "runtime");
    // A runtime folder is the user's alone, as the desktop makes it.
    test::fs::permissions(folder / "runtime", test::fs::perms::owner_all,
                          test::fs::perm_options::replace);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the GUI program run without a display. XDG_RUNTIME_DIR sends
    // both starts to the same runtime folder, where the lock file is made.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(folder / "runtime"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first holds the lock once its lock file is there.
    ASSERT_TRUE(test::WaitUntil(
        [&] { return QFile::exists(QString::fromStdString(folder / "runtime/Tarvex-Message")); }));
    QProcess second;
    second.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    second.start(program, {});
    // The second start has to exit with code 0 in well under the 5 s wait, while the first keeps
    // running. That shows it ended because the lock was held.
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The first instance does not end on its own, so it is killed and then reaped.
    first.kill();
    first.waitForFinished();
}

}  // namespace
}  // namespace scopra::events
