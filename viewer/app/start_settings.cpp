#include "app/start_settings.h"

#include <optional>
#include <string>

#include "frame/install_paths.h"
#include "frame/system_services.h"
#include "protocol/protocol_ini.h"
#include "util/paths.h"
#include "util/settings_location.h"

namespace scopra {

void LocateSettings() {
    AppSettings& settings = MutableSettings();
    const Directories& dirs = ProgramDirectories();
    if (!dirs.programName.empty()) {
        settings.programName = dirs.programName;
    }
    // A portable program folder keeps its settings beside the program; an installed
    // (read-only) one keeps them in the user's configuration folder.
    const std::string settingsName = settings.programName + ".ini";
    const std::optional<std::string> beside = PortableSettingsFile(dirs.programDir, settingsName);
    settings.settingsFile = beside ? *beside : UserConfigFolder() + settingsName;
    settings.defaultDataDirectory =
        DefaultDataDirectory(dirs.programDir, beside.has_value(),
                             beside ? std::string() : PersonalFolder().toStdString());
    settings.systemLanguageId = SystemLanguageId();
}

SettingsValues ReadSettingsFile() {
    ProtocolIni ini;
    ini.LoadFile(Settings().settingsFile);  // a missing file reads as empty: all defaults
    return ReadSettings(ini, LanguageIndexFor(Settings().systemLanguageId),
                        Settings().defaultDataDirectory);
}

void LoadSettingsAtStart() {
    LocateSettings();
    AppSettings& settings = MutableSettings();
    settings.values = ReadSettingsFile();
    ApplySettings(settings);
}

}  // namespace scopra
