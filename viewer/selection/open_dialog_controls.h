// Controls both pages of the open dialog make the same way.
#pragma once

#include <QStyle>

class QPushButton;
class QToolButton;
class QWidget;

namespace scopra {

// A push button with its object name.
QPushButton* NamedButton(QWidget* parent, const char* name);

// One of a page's two view buttons (report or list style): checkable, flat, with a picture
// read when the page is first shown.
QToolButton* ViewButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon);

// "Messdatum" is at least as wide as a date with its time in the system's formats, so that
// the column can be read without widening it by hand.
int DateColumnWidth(const QWidget* view, int minimum);

}  // namespace scopra
