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
class FolderChooser;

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

    // Where the browse buttons ask for a directory (the folder selection dialog); without
    // one they are disabled.
    void SetFolderChooser(FolderChooser* chooser);

  public slots:
    // "Setup ...": runs the dialog modally above `owner`, at its fixed size, centred on the
    // owner's screen at every showing. True when it was closed with OK.
    bool Execute(QWidget* owner);
    // "Abbrechen", Escape and the window's close button: reload the file, discard the edits.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private slots:
    void ButtonOKClick();
    void ButtonCancelClick();
    void ButtonHelpClick();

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
    QGroupBox* GroupBoxLanguage = nullptr;
    QGroupBox* GroupBoxNumbers = nullptr;
    QLabel* LabelLanguage = nullptr;
    QLabel* LabelHelp = nullptr;
    QLabel* LabelPrecision = nullptr;
    QLabel* LabelDecimal = nullptr;
    QComboBox* SelectLanguage = nullptr;
    QComboBox* SelectHelp = nullptr;
    QComboBox* SelectPrecision = nullptr;
    QCheckBox* CheckPrecisionRange = nullptr;
    QComboBox* SelectPrecisionRange = nullptr;
    QComboBox* SelectDecimal = nullptr;

    std::unique_ptr<DirectoryControls> dataDir_;
    std::unique_ptr<DirectoryControls> pluginDir_;

    QGroupBox* GroupBoxGeneral = nullptr;
    QGroupBox* GroupBoxColors = nullptr;
    QLabel* LabelPosition = nullptr;
    QComboBox* ComboBoxPosition = nullptr;
    QCheckBox* CheckModeless = nullptr;
    ColorSquare* ShapeGood1 = nullptr;
    ColorSquare* ShapeBad1 = nullptr;
    ColorSquare* ShapeGood2 = nullptr;
    ColorSquare* ShapeBad2 = nullptr;
    QLabel* LabelGood1 = nullptr;
    QLabel* LabelBad1 = nullptr;
    QLabel* LabelGood2 = nullptr;
    QLabel* LabelBad2 = nullptr;

    QGroupBox* GroupBoxUser = nullptr;
    QLabel* LabelName = nullptr;
    QLabel* LabelCompany = nullptr;
    QLabel* LabelLogo = nullptr;
    QLabel* LabelMark = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditCompany = nullptr;
    QLineEdit* EditLogo = nullptr;
    QToolButton* SpeedButtonLogo = nullptr;
    QLabel* CustomImage = nullptr;
    QLineEdit* EditMark = nullptr;

    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

    FolderChooser* folderChooser_ = nullptr;
    int compare_ = 0;  // DATA Compare: kept, never edited
    QPixmap logo_;     // the logo picture as loaded (the preview shows it scaled)
};

}  // namespace scopra
