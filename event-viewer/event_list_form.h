// "Q-DAS (qs-STAT) Ereignis-Liste": the window with the formatted event list.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace scopra::events {

class TEventListForm : public QDialog {
    Q_OBJECT
  public:
    explicit TEventListForm(QWidget* parent = nullptr);
    void SetListText(const QString& text);
    QString ListText() const;

  private:
    QPlainTextEdit* TEXT = nullptr;
    QPushButton* CLOSE = nullptr;
};

}  // namespace scopra::events
