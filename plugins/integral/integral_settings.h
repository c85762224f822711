// The settings of the Integral plug-in: the labels (section GENERAL) and the calculation
// (section DEFAULT) of the library's settings file (Integral.ini).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/protocol_ini.h"

namespace scopra::integral {

// How the reference level is taken (the choices of the setup program, in its order).
enum ReferenceStyle : int32_t {
    kAbsoluteZero = 0,
    kLastCurvePoint = 1,
    kXMaximumOfCurve = 2,
    kYMinimumOfCurve = 3,
    kYMaximumOfCurve = 4,
};

struct IntegralSettings {
    std::string minimumLabel = "Minimum";
    std::string maximumLabel = "Maximum";
    std::string areaLabel = "Curve area";
    std::string referenceLabel = "Ref. point";
    std::string widthLabel = "Width";

    std::string componentMask = "*";
    double minArea = 0;
    double maxArea = 1;
    int32_t style = kAbsoluteZero;
    double offset = 0;
};

// A real as the setup program writes it: in the user's number format, with `decimalPoint` as
// the decimal separator; the C form with "." is accepted as well. Optional blanks around,
// optional sign, digits with at most one separator, optional exponent. No value for
// anything else (also not for grouped digits, an empty text, "nan" or "inf").
std::optional<double> ParseSettingsReal(std::string_view text, char decimalPoint);

// The decimal separator of the user's number format (from LC_ALL, LC_NUMERIC or LANG), found
// without changing the locale of the process that loaded the library.
char UserDecimalPoint();

IntegralSettings ReadIntegralSettings(const ProtocolIni& ini, char decimalPoint);

}  // namespace scopra::integral
