// "Plug-In auswählen": the file dialog of the export dialog's browse button, with the plug-in
// filters in their Linux forms (shared libraries beside ".dll"/".dcp", executables without
// extension beside ".exe", ".sh" beside ".bat"/".cmd") and a help button.
#pragma once

#include <QString>

class QWidget;

namespace scopra {

// The chosen file's full path; empty when the dialog was cancelled.
QString ChoosePluginFile(QWidget* parent, const QString& startFolder);

}  // namespace scopra
