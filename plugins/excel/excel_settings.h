// The settings of the CSV export, section SETTINGS of the library's settings file (Excel.ini).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/protocol_ini.h"

namespace scopra::excel {

inline constexpr size_t kSettingTextLimit = 255;
// More decimals than a double carries only repeat its binary expansion; the setting is kept
// within 0 to this.
inline constexpr int kMaxDecimals = 20;

struct ExcelSettings {
    std::string extension = "csv";  // of the output file, without the dot
    std::string column = ",";       // column separator
    std::string number = ".";       // decimal separator
    int32_t decimals = 6;           // 0 to kMaxDecimals
};

// The characters a hexadecimal setting stands for: "0"-"9", "A"-"F", "a"-"f" and the
// characters 0 to 15 are digits, everything else is skipped; two digits in a row make one
// byte (high half first), a last digit without partner is dropped. "2c20" is ", ".
std::string HexSettingText(std::string_view setting);

ExcelSettings ReadExcelSettings(const ProtocolIni& ini);

}  // namespace scopra::excel
