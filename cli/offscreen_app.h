// Commands that draw need a Qt GUI application for their fonts; no display is needed.
#pragma once

#include <QGuiApplication>
#include <memory>

namespace scopra::cli {

// A GUI application on the offscreen platform (unless QT_QPA_PLATFORM says otherwise), or
// null when one exists already.
std::unique_ptr<QGuiApplication> OffscreenApplication();

}  // namespace scopra::cli
