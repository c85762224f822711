// "Voreinstellungen": the editor of the settings file. Created second at start-up, it loads
// the settings while it is created; "OK" saves and applies them, "Abbrechen" (also Escape and
// the window's close button) reloads the file and so discards the edits.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <memory>

#include "frame/settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace scopra {

class ColorSquare;

class TSetupForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSetupForm(QWidget* parent = nullptr);
    ~TSetupForm() override;

    // Part of the settings cycle: file -> controls -> process-wide values.
    void LoadSettings();
    bool SaveSettings();  // false when the file could not be written (a message was shown)
    void ApplySettings();

    // The values the controls show now.
    SettingsValues ControlValues() const;
    void SetControlValues(const SettingsValues& values);

    // The picture in the logo preview (null when there is none).
    QPixmap LogoPicture() const;

  public slots:
    void ButtonOKClick();
    void ButtonCancelClick();
    void ButtonHelpClick();
    // "Abbrechen", Escape and the window's close button: reload the file, discard the edits.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct DirectoryControls;

    void BuildUi();
    void RetranslateUi();
    void SelectLanguageChange(int index);
    void CheckPrecisionRangeClick();
    void DirectoryRelativeClick(DirectoryControls& dir);
    void DirectoryAbsoluteClick(DirectoryControls& dir);
    void DirectoryExit(DirectoryControls& dir);
    void DirectoryBrowse(DirectoryControls& dir, const char* germanPrompt);
    void EditLogoExit();
    void SpeedButtonLogoClick();
    void PickColor(ColorSquare* square);

    QTabWidget* PageControl1 = nullptr;
    QGroupBox* groupLanguage_ = nullptr;
    QGroupBox* groupNumbers_ = nullptr;
    QLabel* labelLanguage_ = nullptr;
    QLabel* labelHelp_ = nullptr;
    QLabel* labelPrecision_ = nullptr;
    QLabel* labelDecimal_ = nullptr;
    QComboBox* SelectLanguage = nullptr;
    QComboBox* SelectHelp = nullptr;
    QComboBox* SelectPrecision = nullptr;
    QCheckBox* CheckPrecisionRange = nullptr;
    QComboBox* SelectPrecisionRange = nullptr;
    QComboBox* SelectDecimal = nullptr;

    std::unique_ptr<DirectoryControls> dataDir_;
    std::unique_ptr<DirectoryControls> pluginDir_;

    QGroupBox* groupGeneral_ = nullptr;
    QGroupBox* groupColors_ = nullptr;
    QLabel* labelPosition_ = nullptr;
    QComboBox* ComboBoxPosition = nullptr;
    QCheckBox* CheckModeless = nullptr;
    ColorSquare* ShapeGood1 = nullptr;
    ColorSquare* ShapeBad1 = nullptr;
    ColorSquare* ShapeGood2 = nullptr;
    ColorSquare* ShapeBad2 = nullptr;
    QLabel* labelGood1_ = nullptr;
    QLabel* labelBad1_ = nullptr;
    QLabel* labelGood2_ = nullptr;
    QLabel* labelBad2_ = nullptr;

    QGroupBox* groupUser_ = nullptr;
    QLabel* labelName_ = nullptr;
    QLabel* labelCompany_ = nullptr;
    QLabel* labelLogo_ = nullptr;
    QLabel* labelMark_ = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditCompany = nullptr;
    QLineEdit* EditLogo = nullptr;
    QToolButton* SpeedButtonLogo = nullptr;
    QLabel* CustomImage = nullptr;
    QLineEdit* EditMark = nullptr;

    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

    int compare_ = 0;  // DATA Compare: kept, never edited
    QPixmap logo_;     // the logo picture as loaded (the preview shows it scaled)
};

}  // namespace scopra
