// "Messprotokolle durchsuchen": the small progress box shown while a search reads files. Its
// "Abbrechen" only hides it; the search looks after each file whether it is still showing.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace scopra {

class TAbortForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAbortForm(QWidget* parent = nullptr);

    // Shows the box without blocking the caller (status emptied, bar at 0 of 0), centred on
    // the screen; input to other windows waits until it is hidden.
    void Start();
    void SetMaximum(int maximum);
    void SetPosition(int position);
    void SetStatus(const QString& text);
    bool Showing() const { return isVisible(); }

    QProgressBar* ProgressBar = nullptr;
    QLabel* LabelStatus = nullptr;
    QPushButton* ButtonCancel = nullptr;

  public slots:
    void ButtonCancelClick();
    void reject() override;  // Escape and the window's close button cancel as well

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void RetranslateUi();
};

}  // namespace scopra
