// What the Setup dialog shows and saves of Integral.ini, without any window: the texts of its
// fields, read from the INI document and written back into it. Reals are shown and written in
// the user's number format (`decimalPoint`), as the plug-in reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/protocol_ini.h"
#include "util/settings_location.h"

namespace scopra::setup {

// The texts of the dialog's fields. Names and the mask are as the file holds them (Windows-1252
// bytes); `style` is the position in the reference list, -1 for no selection.
struct SetupValues {
    std::string component;
    std::string minArea;
    std::string maxArea;
    int32_t style = 0;
    std::string offset;
    std::string minimumName;
    std::string maximumName;
    std::string areaName;
    std::string referenceName;
    std::string widthName;
};

// The number of reference styles the dialog offers (0 to 4).
constexpr int32_t kStyleCount = 5;

// The shortest decimal text that reads back as `value`, with `decimalPoint` as separator.
std::string FormatSettingsReal(double value, char decimalPoint);

// The fields from the document (missing keys give the plug-in's defaults); a style outside 0 to
// 4 gives -1.
SetupValues ReadSetupValues(const ProtocolIni& ini, char decimalPoint);

// Writes the fields into the document. When the minimum, maximum or offset text is not a number
// nothing is written and that text is returned.
std::optional<std::string> WriteSetupValues(ProtocolIni& ini, const SetupValues& values,
                                            char decimalPoint);

// The settings Setup edits: Integral.ini, whatever the library is called. In a portable
// program folder the file beside the program, read and written there; in an installed one
// read from the user's own file, else the system's defaults, else the file beside the
// program, and saved as the user's own file (util/settings_location.h).
inline constexpr std::string_view kSettingsFileName = "Integral.ini";
SettingsFiles SetupSettingsFiles(std::string_view programFolder);

// The settings document Setup shows: the first of `files.readOrder` that exists (empty when
// none does).
ProtocolIni LoadSetupDocument(const SettingsFiles& files);

// Saves `ini` as `files.writeTo`, creating the user's configuration folder when it is
// missing. On failure the old file is as it was and `error` says why.
bool SaveSetupDocument(const ProtocolIni& ini, const SettingsFiles& files, std::string* error);

}  // namespace scopra::setup
