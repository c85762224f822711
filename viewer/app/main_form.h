// The main window: program name, version, and the buttons "Öffnen ...", "Setup ..." and
// "Beenden". Closing it ends the program.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QFileDialog;

namespace scopra {

class TMainForm : public QWidget {
    Q_OBJECT
  public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // "Öffnen ..." calls this handler (the protocol selection dialog sets it); without one, a
    // plain file dialog lets the user pick protocols and emits openProtocolsRequested.
    void SetOpenDialogHandler(std::function<void()> handler);

    // The copyright line shown under the name.
    static QString CopyrightLine();

  signals:
    // Protocols chosen through the plain file dialog, full paths in the chosen order.
    void openProtocolsRequested(const QStringList& paths);

  public slots:
    void BitBtn2Click();  // "Öffnen ..."
    void BitBtn1Click();  // "Setup ..."
    void Button1Click();  // "Beenden"

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void RetranslateUi();
    void ApplyLanguage();

    QLabel* Label1 = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelCopyright = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button1 = nullptr;
    QFileDialog* openDialog_ = nullptr;
    std::function<void()> openDialogHandler_;
};

}  // namespace scopra
