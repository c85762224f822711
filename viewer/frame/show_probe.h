// What happens once a window has been painted for the first time: the rest of the start-up
// (AfterFirstPaint), and a hook for start-up benchmarks and tests (QuitAfterFirstShow).
//
// The hook is not a feature: main() calls QuitAfterFirstShow only when the environment holds
// SCOPRA_QUIT_AFTER_SHOW=1. The program then writes the line "shown" to its standard output
// once the window has been painted for the first time, and quits the way closing the main
// window does, after what AfterFirstPaint started has run. Without the variable nothing
// changes.
//
// Qt Widgets only, so that the minimal program the start-up benchmark compares with uses the
// very same hook.
#pragma once

#include <functional>

class QWidget;

namespace scopra {

// Runs `then` once, in the event loop right after `window` has been painted for the first
// time (and so reached the screen), or after `latestMs` should no paint come (a window that
// is never exposed; a negative value: wait for the paint however long). Call before the
// message loop runs.
void AfterFirstPaint(QWidget* window, std::function<void()> then, int latestMs = 1000);

// True when the environment asks for the hook (SCOPRA_QUIT_AFTER_SHOW=1).
bool QuitAfterShowRequested();

// Once `window` has been painted for the first time: "shown" on standard output, then
// QCoreApplication::quit() once the work the first paint started has run. Call before the
// message loop runs, after any AfterFirstPaint of the same window, so that "shown" comes
// first.
void QuitAfterFirstShow(QWidget* window);

}  // namespace scopra
