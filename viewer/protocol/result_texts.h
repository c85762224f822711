// The German texts shown for the codes of a protocol: verdicts, window styles and their
// settings, NUMERIC identifiers and units, error code hints and checksum states. Every text
// passes through Translate before it is returned (units excepted).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/checksum.h"

namespace scopra {

// -1 empty, 0 "IO", anything else "NIO".
std::string ResultText(int32_t value);

// "Aus", "Durchlauf", ... and the short codes "(D)", "(H)", ...; empty for unknown styles
// (and the code of style 0).
std::string WindowStyleName(int32_t style);
std::string WindowStyleCode(int32_t style);

// The captions of a window definition's three trailing values (which 0, 1, 2), the texts of
// the entry and exit values, and the text of the direction value. Styles 1 to 7 name sides
// and a direction, the switch styles 10 and 11 three switches; empty otherwise.
std::string WindowOptionName(int32_t style, int which);
std::string WindowSideName(int32_t style, int32_t value);
std::string WindowDirectionName(int32_t style, int32_t value);

// "Eintritt:Links, Austritt:Rechts, Richtung:Positiv" and the shorter forms of styles 3 and
// 5; empty for the styles without such settings.
std::string WindowDefinitionText(int32_t style, int32_t entry, int32_t exit, int32_t direction);

// The name of a NUMERIC identifier code: "Y-Minimum (X)", "F2 Eintritt (X)", "4.
// Schaltvorgang (Y)", ... Codes without a name (below 0, above 147) give "#" and the code.
std::string ParameterName(int32_t code);
// The unit of a NUMERIC code: the X or Y unit, "t/[ms]", "%" or empty. Not translated.
std::string ParameterUnit(int32_t code, std::string_view unitX, std::string_view unitY);

// The hint lines for BASIC "Errorcode": "Nicht vorhanden" when absent, "Messung in Ordnung"
// for 0, "Ungültige Messung" for -1, else one line per set bit in the order bit 0, then per
// window n its definition and result bits, then bits 21 to 25. Texts are UTF-8.
std::vector<std::string> ErrorCodeTexts(bool present, int32_t code);

// "In Ordnung", "Datei wurde geändert!", "Nicht vorhanden".
std::string ChecksumStateText(ChecksumState state);

}  // namespace scopra
