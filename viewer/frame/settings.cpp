/*
 * Reads and writes the program's settings sections. Raw keys become SettingsValues, with each
 * out-of-range value replaced by its default. From those values it derives the number format,
 * position mode, data path and help path held by the one process-wide AppSettings. Texts move
 * between Windows-1252 and UTF-8 so that both older files and letters outside Windows-1252
 * survive. ApplySettings must run again after the values change for the derived fields to follow.
 */
#include "frame/settings.h"

#include "frame/user_info.h"
#include "protocol/protocol_ini.h"
#include "util/codepage.h"
#include "util/file_lock.h"
#include "util/number_format.h"
#include "util/numbers.h"
#include "util/paths.h"

namespace scopra {
namespace {

constexpr std::string_view kInternational = "INTERNATIONAL";
constexpr std::string_view kGeneral = "GENERAL";
constexpr std::string_view kData = "DATA";
constexpr std::string_view kPlugin = "PLUGIN";
constexpr std::string_view kColor = "COLOR";
constexpr std::string_view kLicence = "LICENCE";

// A value outside its list gives the key's default: the dialog could not show it, and the
// program would have no meaning for it.
int ReadInRange(const ProtocolIni& ini, std::string_view section, std::string_view key, int low,
                int high, int fallback) {
    int value = ini.ReadInteger(section, key, fallback);
    // Example: a Precision of 9 lies outside -6..6 and reads as 6.
    return value >= low && value <= high ? value : fallback;
}

bool ReadBool(const ProtocolIni& ini, std::string_view section, std::string_view key,
              bool fallback) {
    // Any nonzero integer counts as true.
    return ini.ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

// True for valid UTF-8 that holds at least one multi-byte character.
bool IsValidUtf8WithMultibyte(std::string_view bytes) {
    bool multibyte = false;
    for (std::size_t i = 0; i < bytes.size();) {
        auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t follow = 0;
        // Lead bytes 0xC0 and 0xC1 would only start overlong forms, so 2-byte leads begin at 0xC2.
        // Bytes above 0xF4 and stray continuation bytes reach the 0x80 branch and fail.
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
        } else if (c >= 0x80) {
            return false;
        }
        // The lead needs all its follow bytes before the end: a lone 0xC4 as the last byte fails.
        if (i + follow >= bytes.size() && follow > 0) {
            return false;
        }
        for (std::size_t k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        multibyte = multibyte || follow > 0;
        i += follow + 1;
    }
    // Pure ASCII returns false and is read as Windows-1252, where it means the same.
    return multibyte;
}

// Plain texts of the file are Windows-1252. A text that has no Windows-1252 form (a Czech
// "č", say) is kept as UTF-8 rather than losing letters; reading tells the two apart.
std::string ReadText(const ProtocolIni& ini, std::string_view section, std::string_view key) {
    std::string bytes = ini.ReadString(section, key, "");
    // Example: the bytes 0xC4 0x8D form one valid 2-byte sequence and are kept as UTF-8. A single
    // 0xE9 byte announces two follow bytes that are missing, so it fails the check and is
    // converted from Windows-1252.
    return IsValidUtf8WithMultibyte(bytes) ? bytes : Cp1252ToUtf8(bytes);
}

void WriteText(ProtocolIni& ini, std::string_view section, std::string_view key,
               std::string_view utf8) {
    std::string bytes = Utf8ToCp1252(utf8);
    // The text is stored as Windows-1252 only when converting back gives the same UTF-8, that is,
    // when no letter was lost. Otherwise the UTF-8 bytes are stored, which ReadText recognises.
    ini.WriteString(section, key, Cp1252ToUtf8(bytes) == utf8 ? bytes : std::string(utf8));
}

}  // namespace

int LanguageIndexFor(int languageId) {
    switch (languageId) {
        case 0x0407:
        case 0x0807:
        case 0x0C07:
        case 0x1007:
        case 0x1407:
            return kGerman;
        case 0x040C:
        case 0x080C:
        case 0x0C0C:
        case 0x100C:
        case 0x140C:
            return kFrench;
        case 0x0410:
        case 0x0810:
            return kItalian;
        case 0x0416:
        case 0x0816:
            return kPortuguese;
        case 0x0405:
            return kCzech;
        default:
            break;
    }
    // Spanish: 0x040A, 0x080A, ... 0x500A.
    if ((languageId & 0x3FF) == 0x0A && languageId >= 0x040A && languageId <= 0x500A) {
        return kSpanish;
    }
    return kEnglish;
}

SettingsValues DefaultSettings(int systemLanguage) {
    SettingsValues values;
    values.language = systemLanguage;
    values.help = systemLanguage;
    // English defaults to '.' as the decimal sign (0) and the other languages to ',' (1), as
    // ApplySettings maps it.
    values.decimal = systemLanguage == kEnglish ? 0 : 1;
    return values;
}

SettingsValues ReadSettings(const ProtocolIni& ini, int systemLanguage,
                            std::string_view defaultDataDirectory) {
    SettingsValues v = DefaultSettings(systemLanguage);
    v.language =
        ReadInRange(ini, kInternational, "Language", 0, kLanguageCount - 1, systemLanguage);
    // Help falls back to the language just read, not the system language, so a file naming only
    // Language keeps the help in that language.
    v.help = ReadInRange(ini, kInternational, "Help", 0, kLanguageCount - 1, v.language);
    v.precision = ReadInRange(ini, kInternational, "Precision", -6, 6, 6);
    v.adapt = ReadBool(ini, kInternational, "Adapt", false);
    v.digits = ReadInRange(ini, kInternational, "Digits", 4, 10, 6);
    // The decimal default follows the language read, as in DefaultSettings.
    v.decimal = ReadInRange(ini, kInternational, "Decimal", 0, 1, v.language == kEnglish ? 0 : 1);
    v.position = ReadInRange(ini, kGeneral, "Position", 0, 2, 0);
    v.modeless = ReadBool(ini, kGeneral, "Modeless", false);
    // Paths are the file system's own bytes.
    v.dataDirectory = ini.ReadString(kData, "Directory", defaultDataDirectory);
    v.compare = ini.ReadInteger(kData, "Compare", 0);
    v.pluginDirectory = ini.ReadString(kPlugin, "Directory", "./Plug-In");
    v.good1 =
        static_cast<WinColor>(ini.ReadInteger(kColor, "Good1", static_cast<int32_t>(kColorGreen)));
    v.bad1 =
        static_cast<WinColor>(ini.ReadInteger(kColor, "Bad1", static_cast<int32_t>(kColorRed)));
    v.good2 =
        static_cast<WinColor>(ini.ReadInteger(kColor, "Good2", static_cast<int32_t>(kColorGrey)));
    v.bad2 =
        static_cast<WinColor>(ini.ReadInteger(kColor, "Bad2", static_cast<int32_t>(kColorGrey)));
    // An undecodable User value leaves name and company as DefaultSettings left them.
    if (std::optional<UserInfo> user = DecodeUserInfo(ini.ReadView(kLicence, "User", ""))) {
        v.userName = user->name;
        v.company = user->company;
    }
    v.logo = ini.ReadString(kLicence, "Logo", "");
    v.copyright = ReadText(ini, kLicence, "Copyright");
    return v;
}

void WriteSettings(ProtocolIni& ini, const SettingsValues& v) {
    ini.WriteInteger(kInternational, "Language", v.language);
    ini.WriteInteger(kInternational, "Help", v.help);
    ini.WriteInteger(kInternational, "Precision", v.precision);
    ini.WriteInteger(kInternational, "Adapt", v.adapt ? 1 : 0);
    ini.WriteInteger(kInternational, "Digits", v.digits);
    ini.WriteInteger(kInternational, "Decimal", v.decimal);
    ini.WriteInteger(kGeneral, "Position", v.position);
    ini.WriteInteger(kGeneral, "Modeless", v.modeless ? 1 : 0);
    ini.WriteString(kData, "Directory", v.dataDirectory);
    ini.WriteString(kPlugin, "Directory", v.pluginDirectory);
    ini.WriteInteger(kColor, "Good1", static_cast<int32_t>(v.good1));
    ini.WriteInteger(kColor, "Bad1", static_cast<int32_t>(v.bad1));
    ini.WriteInteger(kColor, "Good2", static_cast<int32_t>(v.good2));
    ini.WriteInteger(kColor, "Bad2", static_cast<int32_t>(v.bad2));
    ini.WriteString(kLicence, "User", EncodeUserInfo({v.userName, v.company}));
    ini.WriteString(kLicence, "Logo", v.logo);
    WriteText(ini, kLicence, "Copyright", v.copyright);
}

bool SaveSettingsFile(const std::string& path, const SettingsValues& values, std::string* error) {
    return UpdateFile(
        path,
        [&values](const std::optional<std::string>& old) -> std::optional<std::string> {
            // Without old content the settings start from an empty text. Otherwise WriteSettings
            // sets its keys on the file's current content, and the serialized result is what
            // UpdateFile writes.
            ProtocolIni ini = ProtocolIni::FromBytes(old.value_or(std::string()));
            WriteSettings(ini, values);
            return ini.Serialize();
        },
        error);
}

const AppSettings& Settings() {
    return MutableSettings();
}

AppSettings& MutableSettings() {
    // One instance for the process, built on the first call; Settings hands out the same object
    // read-only.
    static AppSettings settings;
    return settings;
}

void ApplySettings(AppSettings& s) {
    const SettingsValues& v = s.values;
    // The digit count only takes part when adapt is on; otherwise -1 goes in its place.
    s.numberFormat = NumberFormat{v.decimal == 0 ? '.' : ',', v.precision, v.adapt ? v.digits : -1};
    // Read through ReadSettings, position is 0..2, matching the three cases; any other value
    // leaves both flags as they were.
    switch (static_cast<PositionMode>(v.position)) {
        case PositionMode::Standard:
            s.loadPositionsAtStart = false;
            s.savePositions = false;
            break;
        case PositionMode::LoadAtStart:
            s.loadPositionsAtStart = true;
            s.savePositions = false;
            break;
        case PositionMode::LoadAndSave:
            s.loadPositionsAtStart = true;
            s.savePositions = true;
            break;
    }
    s.absoluteDataDir = MakeAbsolutePath(v.dataDirectory);
    // The trailing slash lets file names be appended directly; an empty result becomes "/".
    if (s.absoluteDataDir.empty() || s.absoluteDataDir.back() != '/') {
        s.absoluteDataDir += '/';
    }
    s.helpFile =
        ProgramDirectories().programDir + "Help/Help" + PaddedIntText(v.help, 2, true) + ".html";
}

}  // namespace scopra
