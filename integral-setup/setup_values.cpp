/*
 * Converts between the Integral plug-in's settings and the texts the Setup dialog shows, and loads
 * and saves the settings document. ReadSetupValues takes the result of
 * integral::ReadIntegralSettings and formats its three numbers with the user's decimal point.
 * WriteSetupValues parses those texts back and, only when all of them parse, writes the ten keys
 * into the GENERAL and DEFAULT sections. LoadSetupDocument reads the first readable file of the
 * read order, and SaveSetupDocument writes to the one target.
 */
#include "integral-setup/setup_values.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "plugins/integral/integral_settings.h"

namespace scopra::setup {
namespace {

constexpr std::string_view kGeneral = "GENERAL";
constexpr std::string_view kDefault = "DEFAULT";

}  // namespace

std::string FormatSettingsReal(double value, char decimalPoint) {
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back to the same double; if it
    // fails, the result is an empty string.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // Only the first '.' is replaced; with ',' as the decimal point, 2.5 becomes "2,5".
    if (size_t point = text.find('.'); point != std::string::npos)
        text[point] = decimalPoint;
    return text;
}

SetupValues ReadSetupValues(const ProtocolIni& ini, char decimalPoint) {
    const integral::IntegralSettings s = integral::ReadIntegralSettings(ini, decimalPoint);
    SetupValues v;
    v.minimumName = s.minimumLabel;
    v.maximumName = s.maximumLabel;
    v.areaName = s.areaLabel;
    v.referenceName = s.referenceLabel;
    v.widthName = s.widthLabel;
    v.component = s.componentMask;
    v.minArea = FormatSettingsReal(s.minArea, decimalPoint);
    v.maxArea = FormatSettingsReal(s.maxArea, decimalPoint);
    // Styles outside 0 to kStyleCount - 1 become -1; for example, 7 gives -1.
    v.style = s.style >= 0 && s.style < kStyleCount ? s.style : -1;
    v.offset = FormatSettingsReal(s.offset, decimalPoint);
    return v;
}

std::optional<std::string> WriteSetupValues(ProtocolIni& ini, const SetupValues& values,
                                            char decimalPoint) {
    double reals[3] = {};
    const std::string* texts[3] = {&values.minArea, &values.maxArea, &values.offset};
    // All three numbers are parsed before any key is written, so a bad text leaves `ini`
    // unchanged. Each number is saved in the form FormatSettingsReal gives its parsed value, not
    // as the user typed it.
    for (int i = 0; i < 3; ++i) {
        std::optional<double> real = integral::ParseSettingsReal(*texts[i], decimalPoint);
        if (!real)
            return *texts[i];
        reals[i] = *real;
    }
    ini.WriteString(kGeneral, "Minimum", values.minimumName);
    ini.WriteString(kGeneral, "Maximum", values.maximumName);
    ini.WriteString(kGeneral, "Area", values.areaName);
    ini.WriteString(kGeneral, "Reference", values.referenceName);
    ini.WriteString(kGeneral, "Width", values.widthName);
    ini.WriteString(kDefault, "Component", values.component);
    ini.WriteString(kDefault, "MinArea", FormatSettingsReal(reals[0], decimalPoint));
    ini.WriteString(kDefault, "MaxArea", FormatSettingsReal(reals[1], decimalPoint));
    ini.WriteInteger(kDefault, "Style", values.style);
    ini.WriteString(kDefault, "Offset", FormatSettingsReal(reals[2], decimalPoint));
    return std::nullopt;
}

SettingsFiles SetupSettingsFiles(std::string_view programFolder) {
    return SettingsFilesFor(programFolder, kSettingsFileName);
}

ProtocolIni LoadSetupDocument(const SettingsFiles& files) {
    ProtocolIni ini;
    // When no file in the read order is readable, the document stays empty.
    if (const std::optional<std::string> file = FirstReadableFile(files.readOrder))
        ini.LoadFile(*file);
    return ini;
}

bool SaveSetupDocument(const ProtocolIni& ini, const SettingsFiles& files, std::string* error) {
    const std::filesystem::path folder = std::filesystem::path(files.writeTo).parent_path();
    // The error_code overload keeps a failure to create the folder from throwing.
    std::error_code made;
    if (!folder.empty())
        std::filesystem::create_directories(folder, made);
    // A folder that could not be made shows as the save's own error.
    return ini.SaveFile(files.writeTo, error);
}

}  // namespace scopra::setup
