// Where the program's settings file lies and what it holds, as the preferences dialog reads
// it when it is created; also read at start-up before that dialog exists, so that the main
// window shows in the user's language from its first paint.
#pragma once

#include "frame/settings.h"

namespace scopra {

// Fills in the program name, the settings file (beside a portable program, else in the
// user's configuration folder), the default data directory and the system language.
void LocateSettings();

// The settings file's values (missing keys take their defaults). Needs LocateSettings().
SettingsValues ReadSettingsFile();

// LocateSettings(), then the file's values applied to the program's settings.
void LoadSettingsAtStart();

}  // namespace scopra
