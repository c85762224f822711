/*
 * Makes the buttons both pages share, and measures the date column. A sample date and time is
 * formatted exactly as the lists format "Messdatum", and its pixel width in the view's font sets
 * the column's width.
 */
#include "selection/open_dialog_controls.h"

#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "frame/deferred_icon.h"
#include "selection/measure_date_text.h"
#include "util/dates.h"

namespace scopra {

QPushButton* NamedButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QToolButton* ViewButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(DeferredStandardIcon(icon));
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

int DateColumnWidth(const QWidget* view, int minimum) {
    // Every field of the sample has two digits and the time is not midnight, so MeasureDateText
    // appends the time and each numeric field takes its full width.
    DateRecord sample;
    sample.year = 2024;
    sample.month = 12;
    sample.day = 28;
    sample.hour = 23;
    sample.minute = 58;
    sample.second = 58;
    const QString text = MeasureDateText(DateRecordToSeconds(sample));
    return std::max(minimum, view->fontMetrics().horizontalAdvance(text) + 16);
}

}  // namespace scopra
