// Window positions in QSettings (organisation "Ostrak", application "Tarvex"):
//
//   Position            Active, Width, Height   written at program end, read at start
//   Position/<Window>   Left, Top [, Width, Height, State, Page]
//
// Windows restore their place only when Settings().restorePositions is set (the previous run
// ended in a loading mode on a screen of the same size) and save it only when
// Settings().savePositions is set. A key that lacks one of its values counts as not saved.
//
// Use in a window:
//   constructor: RestoreWindowPlacement(this, "Browser", PlacementParts::Full, &page);
//   destructor:  SaveWindowPlacement(this, "Browser", PlacementParts::Full, page);
#pragma once

#include <QSize>
#include <QString>
#include <optional>

class QWidget;

namespace scopra {

enum class PlacementParts {
    LeftTop,  // Left, Top (the main window)
    Full,     // Width, Height, Left, Top, State (0 normal, 1 minimised, 2 maximised), Page
};

struct SavedPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int state = 0;
    int page = 0;
};

// The size of the primary screen in pixels.
QSize ScreenSize();

// At start, before any window: true when the position header exists, its Width and Height
// equal `screen` and its Active value is set.
bool ReadRestorePositions(QSize screen);
// At program end: Active = `active`, Width and Height = `screen`.
void WritePositionHeader(bool active, QSize screen);

// Reads "Position/<window>" without creating it; no value when the key or one of its values
// is missing.
std::optional<SavedPlacement> ReadPlacement(const QString& window, PlacementParts parts);
void WritePlacement(const QString& window, PlacementParts parts, const SavedPlacement& placement);

// Places `widget`: at its saved place when restoring is in force and one was saved (and it is
// still visible on a screen), else centred on the primary screen. Returns the saved page (0
// when none). Call after the widget has its default size.
int RestoreWindowPlacement(QWidget* widget, const QString& window, PlacementParts parts);
// Saves the widget's place (its normal geometry when maximised) when saving is in force.
void SaveWindowPlacement(const QWidget* widget, const QString& window, PlacementParts parts,
                         int page = 0);

// Centres `widget` on the primary screen: left = width div 2 - window width div 2.
void CentreOnScreen(QWidget* widget);

}  // namespace scopra
