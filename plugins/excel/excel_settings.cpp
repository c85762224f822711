/*
 * Reads section SETTINGS into ExcelSettings, keeping the struct's defaults for missing keys. The
 * extension is plain text, the two separators are hexadecimal digits turned into bytes by
 * HexSettingText, and the decimals are clamped.
 */
#include "plugins/excel/excel_settings.h"

#include <algorithm>

namespace scopra::excel {
namespace {

int HexDigit(unsigned char c) {
    // Codes 0 to 15 are taken as their own value, so raw half-byte characters count the same as
    // their digit forms.
    if (c <= 15)
        return c;
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string Limited(std::string text) {
    if (text.size() > kSettingTextLimit)
        text.resize(kSettingTextLimit);
    return text;
}

}  // namespace

std::string HexSettingText(std::string_view setting) {
    std::string text;
    int high = -1;
    for (char c : setting) {
        int digit = HexDigit(static_cast<unsigned char>(c));
        if (digit < 0)
            continue;
        // high is -1 while no first half is waiting, so "1" alone or a third digit after a full
        // pair stays unpaired and is dropped.
        if (high < 0) {
            high = digit;
        } else {
            text += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    return text;
}

ExcelSettings ReadExcelSettings(const ProtocolIni& ini) {
    constexpr std::string_view kSection = "SETTINGS";
    ExcelSettings settings;
    settings.extension = Limited(ini.ReadString(kSection, "Extension", "csv"));
    // The limit holds for the setting as written, before its digits are turned into bytes.
    settings.column =
        HexSettingText(ini.ReadView(kSection, "Column", "2c").substr(0, kSettingTextLimit));
    settings.number =
        HexSettingText(ini.ReadView(kSection, "Number", "2e").substr(0, kSettingTextLimit));
    // Decimals=-3 becomes 0, and 50 becomes kMaxDecimals.
    settings.decimals = std::clamp(ini.ReadInteger(kSection, "Decimals", 6), 0, kMaxDecimals);
    return settings;
}

}  // namespace scopra::excel
