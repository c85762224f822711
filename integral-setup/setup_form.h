// "Setup for Tarvex-PlugIn "Integral"": the one dialog of the Setup program. It shows the
// settings of Integral.ini and saves them on "OK" (where it reads and saves: SettingsFiles).
#pragma once

#include <QDialog>
#include <QString>

#include "util/settings_location.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace scopra::setup {

class TMainForm : public QDialog {
    Q_OBJECT

  public:
    // `files` says which Integral.ini is shown and where it is saved; `decimalPoint` is the
    // separator of the user's number format.
    TMainForm(SettingsFiles files, char decimalPoint, QWidget* parent = nullptr);

    // The web address the link label opens.
    static QString WebAddress();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void FormShow();
    void ButtonOKClick();
    void ButtonCancelClick();

  private:
    void BuildUi();
    void SetLinkColor(const char* color);
    // The class library's message for a field that holds no number.
    static QString NotANumberMessage(const QString& text);

    QGroupBox* GroupBoxIntegral = nullptr;
    QLineEdit* EditComponent = nullptr;
    QLineEdit* EditMinLimit = nullptr;
    QLineEdit* EditMaxLimit = nullptr;
    QComboBox* ComboRefStyle = nullptr;
    QLineEdit* EditOffset = nullptr;
    QGroupBox* GroupBoxGeneral = nullptr;
    QLineEdit* EditMinimum = nullptr;
    QLineEdit* EditMaximum = nullptr;
    QLineEdit* EditNameArea = nullptr;
    QLineEdit* EditNameRef = nullptr;
    QLineEdit* EditNameWidth = nullptr;
    QLabel* LabelWWW = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    SettingsFiles files_;
    char decimalPoint_;
};

}  // namespace scopra::setup
