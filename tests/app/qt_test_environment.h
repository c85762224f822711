// The widget tests run with one QApplication on the offscreen platform, with the user's
// configuration (QSettings) in a temporary folder of their own.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

class QComboBox;

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace scopra::test {

// A fresh, empty temporary folder for one test (removed at the end of the run).
QString NewTempFolder(const QString& name);

// Runs `action` as soon as a modal dialog is up (while the code under test waits in exec()).
void WhenModal(std::function<void(QWidget* modal)> action);

// Processes events until `done` holds or `timeoutMs` has passed; returns `done()`.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Moves `combo` to the entry `text` with the arrow keys, as the user does; every step is an
// activation (what the box's handler hears). False when the box has no such entry.
bool ChooseWithKeys(QComboBox* combo, const QString& text);

// The texts of `window`'s visible labels, buttons, check boxes, radio buttons, group boxes and
// tabs that are cut off: narrower than their text needs, or lying partly outside their
// parent. The window must be shown.
QStringList CutTexts(QWidget* window);

// Removes everything saved in QSettings by earlier tests.
void ClearStoredPositions();

}  // namespace scopra::test
