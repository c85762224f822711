// The routines of the program that need the desktop: the documents folder, the system
// language, opening a document with its application and starting a program.
#pragma once

#include <QString>
#include <QStringList>

namespace scopra {

// The user's documents folder (XDG), else the home folder; ends with "/".
QString PersonalFolder();

// The system language as a Windows language identifier (0x0407 German, 0x0409 English US
// ...), taken from the locale environment (LC_ALL, LC_MESSAGES, LANG).
int SystemLanguageId();

// Opens the file with the desktop's application for it (the viewer's double click).
bool OpenDocument(const QString& path);

// Starts a program with an argument list, never through a shell; does not wait. False when
// it cannot be started.
bool StartProgram(const QString& program, const QStringList& arguments);

}  // namespace scopra
