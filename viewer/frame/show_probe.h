// A hook for start-up benchmarks and tests, not a feature: main() calls QuitAfterFirstShow
// only when the environment holds SCOPRA_QUIT_AFTER_SHOW=1. The program then writes the line
// "shown" to its standard output once the window has been painted for the first time, and
// quits the way closing the main window does. Without the variable nothing changes.
//
// Qt Widgets only, so that the minimal program the start-up benchmark compares with uses the
// very same hook.
#pragma once

class QWidget;

namespace scopra {

// True when the environment asks for the hook (SCOPRA_QUIT_AFTER_SHOW=1).
bool QuitAfterShowRequested();

// Once `window` has been painted for the first time: "shown" on standard output, then
// QCoreApplication::quit(). Call before the message loop runs.
void QuitAfterFirstShow(QWidget* window);

}  // namespace scopra
