// "Messprotokolle durchsuchen": the small progress box shown while a search runs. Its
// "Abbrechen" (and Escape, and the close button) asks the search to stop; the search hides the
// box once it has stopped.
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

    QProgressBar* ProgressBar = nullptr;
    QLabel* LabelStatus = nullptr;
    QPushButton* ButtonCancel = nullptr;

  signals:
    void cancelRequested();

  public slots:
    void reject() override;  // Escape and the window's close button cancel as well

  protected:
    void changeEvent(QEvent* event) override;

  private slots:
    void ButtonCancelClick();

  private:
    void RetranslateUi();
};

}  // namespace scopra
