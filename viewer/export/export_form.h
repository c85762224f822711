// "Messprotokolle exportieren": the export dialog. The user picks an export plug-in (one of
// the program's installed plug-ins or any file), sees its name and version, starts its setup,
// chooses the marked or all listed protocols and an output directory. The viewer's export run
// then passes each protocol to ExportWithPlugin and releases the plug-in at the end.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "export/plugin.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace scopra {

class FolderChooser;

class TExportForm : public QDialog {
    Q_OBJECT

  public:
    explicit TExportForm(QWidget* parent = nullptr);
    ~TExportForm() override;

    // Where the output directory is chosen (the folder selection dialog); without one the
    // browse button does nothing.
    void SetFolderChooser(FolderChooser* chooser);
    // The folder of the installed plug-ins; by default the program folder's "Plug-In".
    void SetInstalledPluginFolder(const QString& folder);

    // Shows the dialog modally; true when it was closed with "OK".
    bool ExecuteExportDialog();
    // After "OK": whether all listed protocols are exported (else the marked ones).
    bool AllProtocolsChosen() const;
    // Passes one protocol to the plug-in with the output directory (TPlugin::ExportProtocol);
    // not done when there is no plug-in.
    ExportOutcome ExportWithPlugin(const QString& protocolPath);
    // Destroys the plug-in (a loaded library is unloaded).
    void ReleasePlugin();

    TPlugin* Plugin() const { return Plugin_.get(); }
    const QString& OutputDirectory() const { return OutputDirectory_; }

    // Run each time the dialog is shown: refills the installed plug-ins and evaluates the
    // chosen plug-in file.
    void PrepareDialog();
    // Reads the chosen file into a new plug-in and sets the controls from what it can do.
    void EvaluatePlugin();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    // Control handlers.
    void SpeedButtonPluginClick();
    void RadioPluginSpecialClick();
    void RadioPluginInstalledClick();
    void ComboPluginsInstalledChange();
    void EditPluginSpecialExit();
    void CheckBoxTargetClick();
    void SpeedButtonDirClick();
    void ButtonPluginSetupClick();
    void ButtonOKClick();
    void ButtonHelpClick();

  private:
    void BuildUi();
    void RetranslateUi();
    // The full path of the plug-in file of the current choice; empty when none is chosen.
    QString ChosenPluginPath() const;
    void ShowNotAPluginMessage();

    QGroupBox* GroupBoxPlugin = nullptr;
    QRadioButton* RadioPluginInstalled = nullptr;
    QComboBox* ComboPluginsInstalled = nullptr;
    QRadioButton* RadioPluginSpecial = nullptr;
    QLineEdit* EditPluginSpecial = nullptr;
    QToolButton* SpeedButtonPlugin = nullptr;
    QGroupBox* GroupBoxFiles = nullptr;
    QRadioButton* RadioFilesSelection = nullptr;
    QRadioButton* RadioFilesAll = nullptr;
    QGroupBox* GroupBoxSettings = nullptr;
    QLabel* LabelName = nullptr;
    QLineEdit* EditName = nullptr;
    QLabel* LabelVersion = nullptr;
    QLineEdit* EditVersion = nullptr;
    QPushButton* ButtonPluginSetup = nullptr;
    QCheckBox* CheckBoxTarget = nullptr;
    QLineEdit* EditTargetSpecial = nullptr;
    QToolButton* SpeedButtonDir = nullptr;
    QLabel* ImageWarn = nullptr;
    QLabel* LabelWarn = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

    std::unique_ptr<TPlugin> Plugin_;
    QString OutputDirectory_;
    FolderChooser* folderChooser_ = nullptr;
    QString installedFolder_;
    bool shownBefore_ = false;
};

}  // namespace scopra
