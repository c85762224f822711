// How a program of the suite shows itself to the desktop: its application name (which the
// window system reports as the window class, the StartupWMClass of its desktop entry), its
// desktop entry's name (the application id under Wayland) and the suite's icon on its windows.
#pragma once

#include <QIcon>
#include <QString>

namespace scopra {

// The suite's icon, drawn from the same picture as the installed desktop icon.
QIcon SuiteIcon();

// Sets the application name, the desktop entry name (without ".desktop") and the window icon
// of every window. Call once, right after the QApplication is made.
void SetDesktopIdentity(const QString& applicationName, const QString& desktopEntry);

}  // namespace scopra
