// The main window: program name, version, and the buttons "Öffnen ...", "Setup ..." and
// "Beenden". Closing it ends the program.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace scopra {

class TMainForm : public QWidget {
    Q_OBJECT
  public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The copyright line shown under the name.
    static QString CopyrightLine();

  signals:
    // "Öffnen ...": the protocol selection dialog is to be shown, without blocking.
    void openDialogRequested();
    // "Setup ...": the preferences are to be run modally above `owner` (this window).
    void setupRequested(QWidget* owner);

  public slots:
    // Shows every window in the interface language of the settings (at the first showing and
    // after the preferences' OK).
    void ApplyLanguage();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private slots:
    void BitBtn2Click();  // "Öffnen ..."
    void BitBtn1Click();  // "Setup ..."
    void Button1Click();  // "Beenden"

  private:
    void RetranslateUi();

    QLabel* Label1 = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelCopyright = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button1 = nullptr;
};

}  // namespace scopra
