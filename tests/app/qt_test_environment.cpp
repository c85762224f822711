/*
 * Sets up one QApplication for the whole test run and supplies helpers that drive it. A gtest
 * global environment builds the application before the first test, on the offscreen platform with
 * a German LANG. The XDG config and runtime folders point into one temporary folder, and both the
 * application and the folder are released after the last test. The helpers assume that environment
 * is up. NewTempFolder makes numbered folders inside that temporary folder, WhenModal and
 * WaitUntil run work from the event loop, ChooseWithKeys and CutTexts act on widgets the way a
 * user or a layout check would, and ClearStoredPositions empties one fixed QSettings store.
 */
#include "qt_test_environment.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace scopra::test {
namespace {

// Registered once during static initialisation; gtest calls SetUp before the first test and
// TearDown after the last, so every test shares this application.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        root_ = std::make_unique<QTemporaryDir>();
        QDir(root_->path()).mkpath(QStringLiteral("config"));
        QDir(root_->path()).mkpath(QStringLiteral("runtime"));
        // Owner-only access (0700) is the mode the XDG rules require of a runtime directory.
        QFile::setPermissions(root_->path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // These variables are set before the QApplication exists, so Qt reads the temporary
        // folders; overwrite=1 keeps the user's real configuration out of the tests.
        setenv("XDG_CONFIG_HOME",
               (root_->path() + QStringLiteral("/config")).toLocal8Bit().constData(), 1);
        setenv("XDG_RUNTIME_DIR",
               (root_->path() + QStringLiteral("/runtime")).toLocal8Bit().constData(), 1);
        // Overwrite=0 keeps a platform the caller chose and falls back to offscreen otherwise.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("LANG", "de_DE.UTF-8", 1);
        // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed to let LANG decide
        // the locale.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        // Static because QApplication keeps references to argc and argv for its whole lifetime.
        static int argc = 1;
        static char name[] = "app_widget_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        // Without this, a test that closes its last window would end the application for all later
        // tests.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override {
        // The application goes first, then the temporary folder with everything the tests wrote
        // into it.
        app_.reset();
        root_.reset();
    }
    // Empty before SetUp and after TearDown.
    static QString Root() { return root_ ? root_->path() : QString(); }

  private:
    // Static so the free helpers can reach the folder through Root() without an instance.
    static inline std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<QApplication> app_;
};

// gtest owns the environment once it is registered; the pointer is kept only to force the
// registration.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

QString NewTempFolder(const QString& name) {
    static int counter = 0;
    // The counter makes every call unique across the run: "program" gives ".../program1", then
    // ".../program2".
    QString path = QtEnvironment::Root() + QStringLiteral("/") + name + QString::number(++counter);
    // Clears any leftovers before the folder is created empty.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

// Must be called before the code that opens the dialog. That code blocks in exec(), whose nested
// event loop still fires this timer every 10 ms.
void WhenModal(std::function<void(QWidget* modal)> action) {
    auto* timer = new QTimer();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget();
            modal != nullptr && modal->isVisible()) {
            // Stopped before the action runs, so the action runs only once even if it opens
            // another modal.
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // Each pass handles events for at most 20 ms. The final done() is returned, so a condition
    // that becomes true right at the timeout still counts.
    while (!done() && clock.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

bool ChooseWithKeys(QComboBox* combo, const QString& text) {
    const int wanted = combo->findText(text);
    if (wanted < 0) {
        return false;
    }
    // One KeyPress moves one step. For example, from index 0 to wanted index 2 it sends Key_Down
    // twice.
    while (combo->currentIndex() != wanted) {
        const int before = combo->currentIndex();
        QKeyEvent key(QEvent::KeyPress, before < wanted ? Qt::Key_Down : Qt::Key_Up,
                      Qt::NoModifier);
        QApplication::sendEvent(combo, &key);
        // An index that does not move would loop forever, so the function gives up with false
        // instead.
        if (combo->currentIndex() == before) {
            return false;  // the box does not move (disabled)
        }
    }
    return true;
}

// Only widgets whose own top-level window is `window` are checked; widgets of child dialogs are
// skipped.
QStringList CutTexts(QWidget* window) {
    QStringList cut;
    // '&' marks a mnemonic and is not drawn, so it is removed before measuring and before
    // reporting.
    auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        QString text;
        int needed = 0;
        const QFontMetrics metrics = widget->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A wrapping label can grow taller instead of wider, so its width says nothing about
            // cut text.
            if (label->wordWrap() || label->text().isEmpty())
                continue;
            text = label->text();
            needed = label->sizeHint().width();
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            text = check->text();
            needed = check->sizeHint().width();
        } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            text = radio->text();
            needed = radio->sizeHint().width();
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            text = button->text();
            // The width is the text, plus the icon and a 4-pixel gap when an icon is set, plus the
            // style's button margin on both sides.
            needed = metrics.horizontalAdvance(plain(text)) +
                     (button->icon().isNull() ? 0 : button->iconSize().width() + 4) +
                     2 * widget->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            text = group->title();
            needed = metrics.horizontalAdvance(plain(text)) + 8;
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            // Each tab is judged alone: it counts as cut if it is narrower than its text or
            // reaches outside the bar. Tab texts are reported with their '&'.
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabRect(i).width() < metrics.horizontalAdvance(plain(tabs->tabText(i))) ||
                    !tabs->rect().contains(tabs->tabRect(i)))
                    cut << tabs->tabText(i);
            }
            // Tab bars skip the widget-level check below.
            continue;
        } else {
            continue;
        }
        if (text.isEmpty())
            continue;
        const QWidget* parent = widget->parentWidget();
        // A widget counts as cut if it is narrower than its text needs, or if its geometry leaves
        // its parent's rectangle.
        if (widget->width() < needed ||
            (parent != nullptr && !parent->rect().contains(widget->geometry())))
            cut << plain(text);
    }
    return cut;
}

void ClearStoredPositions() {
    // This fixed organisation/application pair is the store that holds the saved window positions.
    // Under XDG_CONFIG_HOME it lies in the temporary folder.
    QSettings(QStringLiteral("Ostrak"), QStringLiteral("Tarvex")).clear();
}

}  // namespace scopra::test
