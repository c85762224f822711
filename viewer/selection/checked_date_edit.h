// A date picker with a check box, in the short date format: "Von" and "Bis" of the search
// page. While unchecked the date stays visible but cannot be edited.
#pragma once

#include <QWidget>

#include "selection/calendar_day.h"

class QCheckBox;
class QDateEdit;

namespace scopra {

class CheckedDateEdit : public QWidget {
    Q_OBJECT
  public:
    explicit CheckedDateEdit(QWidget* parent = nullptr);

    CalendarDay Date() const;
    void SetDate(const CalendarDay& day);
    bool Checked() const;
    void SetChecked(bool checked);

    QCheckBox* CheckBox() const { return check_; }
    QDateEdit* DateEdit() const { return edit_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void UpdateEditable();

    QCheckBox* check_ = nullptr;
    QDateEdit* edit_ = nullptr;
};

}  // namespace scopra
