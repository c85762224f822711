// What the page report prints of one protocol, computed without any painter: the texts of
// the head, the numeric and switch-test rows and the ten boxes with their pictures and
// shades. All texts are UTF-8 and translated. Qt-free.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/measurement_protocol.h"
#include "protocol/protocol_ini.h"
#include "util/number_format.h"

namespace scopra {

// The pictures of a box (their numbers in the report's icon list).
enum BoxIcon : int {
    kBoxIconBlank = 0,
    kBoxIconWidth = 1,       // horizontal double arrow
    kBoxIconHeight = 2,      // vertical double arrow
    kBoxIconEntry = 3,       // curve with its entry point
    kBoxIconExit = 4,        // curve with its exit point
    kBoxIconMinimum = 5,     // curve with its minimum
    kBoxIconMaximum = 6,     // curve with its maximum
    kBoxIconBlock = 7,       // a single point below the curve
    kBoxIconSlope = 8,       // two points and their horizontal distance
    kBoxIconDifference = 9,  // two points on one vertical
};

// Shades of the report (0x00BBGGRR): a result box of an IO verdict, of an NIO verdict.
inline constexpr uint32_t kShadeWhite = 0xFFFFFF;
inline constexpr uint32_t kShadeIo = 0xF0F0F0;
inline constexpr uint32_t kShadeNio = 0xD0D0D0;

// One of the ten boxes below the head.
struct PageBox {
    std::string title;       // "3\nGradient" or "Plug-In\nIntegral"
    std::string resultText;  // "IO", "NIO" or empty
    uint32_t shade = kShadeWhite;
    std::array<int, 6> icons{};  // beside size X, size Y, entry, exit, minimum, maximum
    std::string sizeX, sizeY, entryExitDir, entry, exit, minimum, maximum;
};

struct NumericRow {
    std::string caption;
    std::string value;
};

struct PageContent {
    std::string path;  // the full path (shortened where it is printed)
    int32_t result = -1;
    uint32_t resultShade = kShadeNio;
    std::string totalText, deviceText, pluginText;
    std::string program, component, batch, serial, user, device, deviceName;
    std::string errorCode, checksum;
    int32_t time = 0;
    std::string valueCount, transmitCount, recordedCount;
    std::array<std::string, 4> curvePoints;  // last, rightmost, lowest, highest
    std::string remark;
    bool compactChart = false;  // BASIC Family 6274: a lower chart, full-width line
    std::string unitX, unitY;
    std::array<NumericRow, 10> numeric4, numeric5;
    std::array<std::string, 18> switchCaptions, switchResults;
    std::array<PageBox, 10> boxes;
};

// A point on two lines: "x: 12.5 mm" and "y: 800 N" in the X and Y precision.
std::string PointText(const NumberFormat& format, double x, double y, const std::string& unitX,
                      const std::string& unitY);

// The page of a protocol read from its document, its values in `format` with the automatic
// decimals of the protocol's zoom range. `recorded` is the number of curve points drawn.
PageContent MakePageContent(const ProtocolIni& ini, const MeasurementProtocol& protocol,
                            int recorded, const NumberFormat& format);

}  // namespace scopra
