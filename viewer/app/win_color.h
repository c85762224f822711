// Settings colours are Windows colour values (0x00BBGGRR); the windows paint with QColor.
#pragma once

#include <QColor>

#include "frame/settings.h"

namespace scopra {

inline QColor QColorFromWin(WinColor color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

inline WinColor WinColorFromQColor(const QColor& color) {
    return static_cast<WinColor>(color.red()) | static_cast<WinColor>(color.green()) << 8 |
           static_cast<WinColor>(color.blue()) << 16;
}

}  // namespace scopra
