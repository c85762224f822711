/*
 * Puts a check box and a date field side by side in one row, with the date field taking the spare
 * width. The check box decides whether the date can be changed. While unchecked, the field is made
 * read-only rather than disabled, so its date stays readable. Date and SetDate convert between
 * QDate and CalendarDay field by field.
 */
#include "selection/checked_date_edit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>

namespace scopra {

CheckedDateEdit::CheckedDateEdit(QWidget* parent)
    : QWidget(parent), check_(new QCheckBox(this)), edit_(new QDateEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(check_);
    layout->addWidget(edit_, 1);
    check_->setObjectName(QStringLiteral("CheckBox"));
    edit_->setObjectName(QStringLiteral("DateEdit"));
    edit_->setCalendarPopup(true);
    edit_->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    edit_->setMinimumDate(QDate(1900, 1, 1));
    // Focus given to this widget passes on to the date field, not to the check box.
    setFocusProxy(edit_);
    connect(check_, &QCheckBox::toggled, this, &CheckedDateEdit::UpdateEditable);
    // Sets the read-only state once at construction, because toggled only fires on later changes
    // of the check box.
    UpdateEditable();
}

CalendarDay CheckedDateEdit::Date() const {
    const QDate date = edit_->date();
    return CalendarDay{date.year(), date.month(), date.day()};
}

void CheckedDateEdit::SetDate(const CalendarDay& day) {
    edit_->setDate(QDate(day.year, day.month, day.day));
}

bool CheckedDateEdit::Checked() const {
    return check_->isChecked();
}

void CheckedDateEdit::SetChecked(bool checked) {
    check_->setChecked(checked);
}

void CheckedDateEdit::changeEvent(QEvent* event) {
    // Re-applies the read-only state from the check box whenever the widget is enabled or
    // disabled.
    if (event->type() == QEvent::EnabledChange)
        UpdateEditable();
    QWidget::changeEvent(event);
}

void CheckedDateEdit::UpdateEditable() {
    edit_->setReadOnly(!check_->isChecked());
}

}  // namespace scopra
