// The suite's message boxes. A message box is as wide as its text asks; with a short text
// and a long title the window manager cut the title ("Messprotokolle exp..."). These boxes
// are wide enough for their whole title beside the title bar's buttons.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace scopra {

// The least width of a box whose title is `title`: the title in the title bar's (bold)
// font, and room for the bar's icon and buttons.
int TitleFittingWidth(const QWidget* box, const QString& title);

// Widens `box` (before it is shown) to TitleFittingWidth of its title.
void FitTitle(QMessageBox* box);

// A modal message box with `buttons` that fits its title; returns the button chosen.
QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

}  // namespace scopra
