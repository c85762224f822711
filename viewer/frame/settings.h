// The viewer's settings: what the settings file holds (SettingsValues) and the process-wide
// values derived from it (AppSettings). The preferences dialog is the only editor; every
// other window reads `Settings()`. Both belong to the GUI thread: work on other threads gets
// copies of what it needs (a report job its number format and colours), never a reference.
//
// Settings file: ProgramDir + ProgramName + ".ini" (Scopra.ini beside the program), read and
// written with the INI rules of ProtocolIni. Sections INTERNATIONAL, GENERAL, DATA, PLUGIN,
// COLOR, LICENCE. Qt-free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/dictionary.h"
#include "util/number_format.h"

namespace scopra {

class ProtocolIni;

// Windows colour values: 0x00BBGGRR (blue in the high byte, red in the low byte).
using WinColor = uint32_t;
constexpr WinColor kColorGreen = 0x008000;
constexpr WinColor kColorRed = 0x0000FF;
constexpr WinColor kColorGrey = 0x808080;

// GENERAL Position.
enum class PositionMode : int { Standard = 0, LoadAtStart = 1, LoadAndSave = 2 };

// The values of the settings file, as the preferences dialog shows them. Texts are UTF-8.
struct SettingsValues {
    int language = kGerman;                     // INTERNATIONAL Language, 0..6 (LanguageIndex)
    int help = kGerman;                         // INTERNATIONAL Help, 0..6
    int precision = 6;                          // INTERNATIONAL Precision, FixedPrecision -6..6
    bool adapt = false;                         // INTERNATIONAL Adapt: automatic decimals
    int digits = 6;                             // INTERNATIONAL Digits, 4..10 total digits
    int decimal = 1;                            // INTERNATIONAL Decimal: 0 ".", 1 ","
    int position = 0;                           // GENERAL Position (PositionMode)
    bool modeless = false;                      // GENERAL Modeless: stored and shown only
    std::string dataDirectory = "./Data";       // DATA Directory, absolute or relative
    int compare = 0;                            // DATA Compare: read, never written
    std::string pluginDirectory = "./Plug-In";  // PLUGIN Directory: stored and shown only
    WinColor good1 = kColorGreen;               // COLOR Good1: curve of an IO protocol
    WinColor bad1 = kColorRed;                  // COLOR Bad1: curve of an NIO protocol
    WinColor good2 = kColorGrey;                // COLOR Good2: stored and shown only
    WinColor bad2 = kColorGrey;                 // COLOR Bad2: stored and shown only
    std::string userName;                       // LICENCE User (scrambled with the company)
    std::string company;
    std::string logo;       // LICENCE Logo: path of the user's logo picture
    std::string copyright;  // LICENCE Copyright: the user's copyright line

    bool operator==(const SettingsValues&) const = default;
};

// The first-start values for a system language (0..6, see LanguageIndexFor).
SettingsValues DefaultSettings(int systemLanguage);

// Reads the settings document; missing or malformed keys take their defaults (the language
// default from `systemLanguage`).
// `defaultDataDirectory` is what a missing DATA Directory becomes ("./Data" beside the program,
// or the user's documents for an installed program without a sample archive).
SettingsValues ReadSettings(const ProtocolIni& ini, int systemLanguage,
                            std::string_view defaultDataDirectory = "./Data");
// Writes every key the preferences dialog owns, in the file's order; other keys (DATA
// Compare, keys added by hand) stay as they are.
void WriteSettings(ProtocolIni& ini, const SettingsValues& values);

// Writes `values` into the settings file at `path` (the keys WriteSettings owns; every other
// key stays as it is): the file is read, changed and replaced under a lock, through a
// temporary file, so that a full disk or a failing write leaves the old file whole. A
// missing file is created. False, with the reason in `error`, when it could not be written.
bool SaveSettingsFile(const std::string& path, const SettingsValues& values,
                      std::string* error = nullptr);

// The default user-interface language for a Windows language identifier (0x0407 German ...).
int LanguageIndexFor(int languageId);

// The process-wide values (Part of the program that every window reads).
struct AppSettings {
    SettingsValues values;  // as last applied (start, OK, "Abbrechen")

    std::string programName = "Scopra";  // base name of the program file; printed on reports
    std::string versionText = "V0.0.0.0";
    std::string settingsFile;  // ProgramDir + ProgramName + ".ini" (installed: the user's)
    std::string defaultDataDirectory = "./Data";  // for a file without DATA Directory
    std::string absoluteDataDir;                  // DATA Directory made absolute, ending with "/"
    std::string helpFile;       // ProgramDir + "Help/HelpNN.html" for the help language
    NumberFormat numberFormat;  // decimal character, precision, total digits of the values
    int systemLanguageId = 0x0409;

    bool restorePositions = false;      // windows take their saved positions (fixed at start)
    bool loadPositionsAtStart = false;  // the position mode asks for loading
    bool savePositions = false;         // windows save their positions when destroyed
};

const AppSettings& Settings();
// Only the start-up code and the preferences dialog change the settings.
AppSettings& MutableSettings();

// Derives the program's values from `settings.values`: number format, position flags,
// absolute data directory, help file. (The logo preview and the language are the windows'.)
void ApplySettings(AppSettings& settings);

}  // namespace scopra
