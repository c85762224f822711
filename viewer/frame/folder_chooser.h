// Asking the user for a folder. The windows that let the user pick a folder (the open
// dialog's "Anderer Pfad ...", the preferences' browse buttons) get a chooser passed in; the
// program's is the folder selection dialog, tests pass a fake.
#pragma once

#include <QString>

namespace scopra {

class FolderChooser {
  public:
    virtual ~FolderChooser() = default;
    // Asks modally under `caption` (no folder preselected). True when the user confirmed;
    // `*folder` then holds the chosen folder.
    virtual bool ChooseFolder(const QString& caption, QString* folder) = 0;
};

}  // namespace scopra
