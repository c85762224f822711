/*
 * Export dialog in which the user picks a plug-in file, either from a combo of files in the
 * installed folder or as a freely chosen path. The user also picks marked or all protocols and,
 * optionally, an output folder. Every change of plug-in choice goes through EvaluatePlugin, which
 * loads a TPlugin from the chosen path and enables OK, Setup and the folder checkbox from what the
 * plug-in reports. The plug-in stays in Plugin_ after the dialog closes, until ReleasePlugin or
 * the next evaluation. ExportWithPlugin uses it together with the folder that OK stored, so it
 * belongs after a true ExecuteExportDialog.
 */
#include "export/export_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "export/installed_plugins.h"
#include "export/plugin.h"
#include "export/plugin_file_dialog.h"
#include "frame/deferred_icon.h"
#include "frame/folder_chooser.h"
#include "frame/help.h"
#include "frame/message_box.h"
#include "frame/ui_language.h"

namespace scopra {
namespace {

// Help topic of this dialog, passed to ShowHelpTopic.
constexpr int kHelpTopic = 2600;

// Converts between QString and the local 8-bit file name encoding, in which the plug-in and folder
// listing functions take paths as std::string.
std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

TExportForm::TExportForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TExportForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The installed plug-ins are looked for in "Plug-In" beside the executable by default.
    // SetInstalledPluginFolder can replace this before the dialog is shown.
    installedFolder_ = QCoreApplication::applicationDirPath() + QStringLiteral("/Plug-In");
    // BuildUi must come first, because RetranslateUi sets texts on the widgets it creates and then
    // fixes the dialog size.
    BuildUi();
    RetranslateUi();
}

TExportForm::~TExportForm() = default;

void TExportForm::BuildUi() {
    auto* layout = new QVBoxLayout(this);

    GroupBoxPlugin = new QGroupBox(this);
    GroupBoxPlugin->setObjectName(QStringLiteral("GroupBoxPlugin"));
    auto* plugin = new QGridLayout(GroupBoxPlugin);
    RadioPluginInstalled = new QRadioButton(GroupBoxPlugin);
    RadioPluginInstalled->setObjectName(QStringLiteral("RadioPluginInstalled"));
    ComboPluginsInstalled = new QComboBox(GroupBoxPlugin);
    ComboPluginsInstalled->setObjectName(QStringLiteral("ComboPluginsInstalled"));
    RadioPluginSpecial = new QRadioButton(GroupBoxPlugin);
    RadioPluginSpecial->setObjectName(QStringLiteral("RadioPluginSpecial"));
    EditPluginSpecial = new QLineEdit(GroupBoxPlugin);
    EditPluginSpecial->setObjectName(QStringLiteral("EditPluginSpecial"));
    // Read-only, so the special path is set only through the file button. The event filter watches
    // for its focus loss and calls EditPluginSpecialExit.
    EditPluginSpecial->setReadOnly(true);
    EditPluginSpecial->installEventFilter(this);
    SpeedButtonPlugin = new QToolButton(GroupBoxPlugin);
    SpeedButtonPlugin->setObjectName(QStringLiteral("SpeedButtonPlugin"));
    SpeedButtonPlugin->setIcon(DeferredStandardIcon(QStyle::SP_DirOpenIcon));
    plugin->addWidget(RadioPluginInstalled, 0, 0, 1, 2);
    plugin->addWidget(ComboPluginsInstalled, 1, 0, 1, 2);
    plugin->addWidget(RadioPluginSpecial, 2, 0, 1, 2);
    plugin->addWidget(EditPluginSpecial, 3, 0);
    plugin->addWidget(SpeedButtonPlugin, 3, 1);
    plugin->setColumnStretch(0, 1);
    layout->addWidget(GroupBoxPlugin);

    GroupBoxFiles = new QGroupBox(this);
    GroupBoxFiles->setObjectName(QStringLiteral("GroupBoxFiles"));
    auto* files = new QVBoxLayout(GroupBoxFiles);
    RadioFilesSelection = new QRadioButton(GroupBoxFiles);
    RadioFilesSelection->setObjectName(QStringLiteral("RadioFilesSelection"));
    RadioFilesAll = new QRadioButton(GroupBoxFiles);
    RadioFilesAll->setObjectName(QStringLiteral("RadioFilesAll"));
    // All listed protocols is the default file choice.
    RadioFilesAll->setChecked(true);
    files->addWidget(RadioFilesSelection);
    files->addWidget(RadioFilesAll);
    layout->addWidget(GroupBoxFiles);

    GroupBoxSettings = new QGroupBox(this);
    GroupBoxSettings->setObjectName(QStringLiteral("GroupBoxSettings"));
    auto* settings = new QGridLayout(GroupBoxSettings);
    LabelName = new QLabel(GroupBoxSettings);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    EditName = new QLineEdit(GroupBoxSettings);
    EditName->setObjectName(QStringLiteral("EditName"));
    LabelVersion = new QLabel(GroupBoxSettings);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    EditVersion = new QLineEdit(GroupBoxSettings);
    EditVersion->setObjectName(QStringLiteral("EditVersion"));
    for (QLineEdit* edit : {EditName, EditVersion}) {
        // Name and version are display-only and filled by EvaluatePlugin. Click focus keeps them
        // out of keyboard tabbing.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
    }
    LabelName->setBuddy(EditName);
    LabelVersion->setBuddy(EditVersion);
    ButtonPluginSetup = new QPushButton(GroupBoxSettings);
    ButtonPluginSetup->setObjectName(QStringLiteral("ButtonPluginSetup"));
    ButtonPluginSetup->setAutoDefault(false);
    // Setup stays disabled until a plug-in that reports a setup has been evaluated.
    ButtonPluginSetup->setEnabled(false);
    CheckBoxTarget = new QCheckBox(GroupBoxSettings);
    CheckBoxTarget->setObjectName(QStringLiteral("CheckBoxTarget"));
    EditTargetSpecial = new QLineEdit(GroupBoxSettings);
    EditTargetSpecial->setObjectName(QStringLiteral("EditTargetSpecial"));
    // The target field is enabled only while CheckBoxTarget is checked, which CheckBoxTargetClick
    // keeps in step.
    EditTargetSpecial->setEnabled(false);
    SpeedButtonDir = new QToolButton(GroupBoxSettings);
    SpeedButtonDir->setObjectName(QStringLiteral("SpeedButtonDir"));
    SpeedButtonDir->setIcon(DeferredStandardIcon(QStyle::SP_DirOpenIcon));
    ImageWarn = new QLabel(GroupBoxSettings);
    ImageWarn->setObjectName(QStringLiteral("ImageWarn"));
    ImageWarn->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    LabelWarn = new QLabel(GroupBoxSettings);
    LabelWarn->setObjectName(QStringLiteral("LabelWarn"));
    LabelWarn->setWordWrap(true);
    settings->addWidget(LabelName, 0, 0);
    settings->addWidget(EditName, 0, 1, 1, 2);
    settings->addWidget(LabelVersion, 1, 0);
    settings->addWidget(EditVersion, 1, 1);
    settings->addWidget(ButtonPluginSetup, 1, 2);
    settings->addWidget(CheckBoxTarget, 2, 0, 1, 3);
    auto* target = new QHBoxLayout();
    target->addWidget(EditTargetSpecial, 1);
    target->addWidget(SpeedButtonDir);
    settings->addLayout(target, 3, 0, 1, 3);
    auto* warn = new QHBoxLayout();
    warn->addWidget(ImageWarn, 0, Qt::AlignTop);
    warn->addWidget(LabelWarn, 1);
    settings->addLayout(warn, 4, 0, 1, 3);
    settings->setColumnStretch(1, 1);
    layout->addWidget(GroupBoxSettings);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout();
    ButtonOK = new QPushButton(this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    ButtonHelp = new QPushButton(this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonHelp->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    buttons->addWidget(ButtonHelp);
    layout->addLayout(buttons);

    // The warning keeps its room while hidden, so the fixed dialog has space for it.
    for (QWidget* w : {static_cast<QWidget*>(ImageWarn), static_cast<QWidget*>(LabelWarn)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    ImageWarn->hide();
    LabelWarn->hide();

    setTabOrder(RadioPluginInstalled, ComboPluginsInstalled);
    setTabOrder(ComboPluginsInstalled, RadioPluginSpecial);
    setTabOrder(RadioPluginSpecial, EditPluginSpecial);
    setTabOrder(EditPluginSpecial, SpeedButtonPlugin);
    setTabOrder(SpeedButtonPlugin, RadioFilesSelection);
    setTabOrder(RadioFilesSelection, RadioFilesAll);
    setTabOrder(RadioFilesAll, ButtonPluginSetup);
    setTabOrder(ButtonPluginSetup, CheckBoxTarget);
    setTabOrder(CheckBoxTarget, EditTargetSpecial);
    setTabOrder(EditTargetSpecial, SpeedButtonDir);
    setTabOrder(SpeedButtonDir, ButtonOK);
    setTabOrder(ButtonOK, ButtonCancel);
    setTabOrder(ButtonCancel, ButtonHelp);

    connect(SpeedButtonPlugin, &QToolButton::clicked, this, &TExportForm::SpeedButtonPluginClick);
    connect(RadioPluginSpecial, &QRadioButton::clicked, this,
            &TExportForm::RadioPluginSpecialClick);
    connect(RadioPluginInstalled, &QRadioButton::clicked, this,
            &TExportForm::RadioPluginInstalledClick);
    // `activated` fires only on a user choice. Refilling or setting the index in PrepareDialog
    // therefore does not trigger an extra evaluation.
    connect(ComboPluginsInstalled, &QComboBox::activated, this,
            &TExportForm::ComboPluginsInstalledChange);
    connect(CheckBoxTarget, &QCheckBox::clicked, this, &TExportForm::CheckBoxTargetClick);
    connect(SpeedButtonDir, &QToolButton::clicked, this, &TExportForm::SpeedButtonDirClick);
    connect(ButtonPluginSetup, &QPushButton::clicked, this, &TExportForm::ButtonPluginSetupClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TExportForm::ButtonOKClick);
    // Cancel rejects without touching OutputDirectory_ or the loaded plug-in.
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, &TExportForm::ButtonHelpClick);
}

void TExportForm::RetranslateUi() {
    setWindowTitle(TranslateQ("Messprotokolle exportieren"));
    GroupBoxPlugin->setTitle(TranslateQ("Plugin-Auswahl"));
    RadioPluginInstalled->setText(TranslateQ("Installierte Plug-Ins"));
    RadioPluginSpecial->setText(TranslateQ("Spezielles Plug-In"));
    SpeedButtonPlugin->setToolTip(TranslateQ("Plug-In auswählen"));
    GroupBoxFiles->setTitle(TranslateQ("Datei-Auswahl"));
    RadioFilesSelection->setText(TranslateQ("Markierte Messprotokolle"));
    RadioFilesAll->setText(TranslateQ("Alle aufgelisteten Messprotokolle"));
    GroupBoxSettings->setTitle(TranslateQ("Einstellungen"));
    LabelName->setText(TranslateQ("Name"));
    LabelVersion->setText(TranslateQ("Version"));
    ButtonPluginSetup->setText(TranslateQ("Setup ..."));
    CheckBoxTarget->setText(TranslateQ("Besonderes Ausgabeverzeichnis verwenden"));
    SpeedButtonDir->setToolTip(TranslateQ("Ausgabeverzeichnis wählen"));
    LabelWarn->setText(TranslateQ("Achtung! Die Prüfsumme der Messprotokolle wird ungültig."));
    ButtonOK->setText(TranslateQ("OK"));
    ButtonCancel->setText(TranslateQ("Abbrechen"));
    ButtonHelp->setText(TranslateQ("Hilfe"));
    ButtonHelp->setToolTip(TranslateQ("Hilfe für dieses Fenster"));
    // A fixed dialog of the classic size, or larger where the desktop's font needs it.
    layout()->activate();
    // The layout must be activated first so the hint reflects the new texts. For example, a hint
    // of 320 x 500 becomes a fixed 337 x 500.
    setFixedSize(sizeHint().expandedTo(QSize(337, 465)));
}

void TExportForm::changeEvent(QEvent* event) {
    // A language change retranslates the texts and fixes the size again, since longer texts may
    // need more room.
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QDialog::changeEvent(event);
}

// Without a chooser, the folder button does nothing.
void TExportForm::SetFolderChooser(FolderChooser* chooser) {
    folderChooser_ = chooser;
}

void TExportForm::SetInstalledPluginFolder(const QString& folder) {
    installedFolder_ = folder;
}

// ---- Showing ----

bool TExportForm::ExecuteExportDialog() {
    // Blocks until OK or Cancel. showEvent queues PrepareDialog, so the plug-in list is refreshed
    // at every showing.
    return exec() == QDialog::Accepted;
}

bool TExportForm::AllProtocolsChosen() const {
    // False means that only the marked protocols are exported.
    return RadioFilesAll->isChecked();
}

void TExportForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once the dialog is up, so that a message about the chosen file appears above it.
    QTimer::singleShot(0, this, [this] {
        // Skips the queued call if the dialog was closed before the event loop ran it.
        if (isVisible()) {
            PrepareDialog();
        }
    });
}

void TExportForm::PrepareDialog() {
    // The previous selection is remembered by its text, so a refill that still lists that file
    // keeps it chosen; otherwise the first entry is chosen.
    const QString previous = ComboPluginsInstalled->currentText();
    ComboPluginsInstalled->clear();
    for (const std::string& name : InstalledPlugins(ToPath(installedFolder_))) {
        ComboPluginsInstalled->addItem(FromPath(name));
    }
    // With no installed files, the combo and its radio are disabled and the special path becomes
    // the choice.
    const bool installed = ComboPluginsInstalled->count() > 0;
    ComboPluginsInstalled->setEnabled(installed);
    RadioPluginInstalled->setEnabled(installed);
    if (!installed) {
        ComboPluginsInstalled->setCurrentIndex(-1);
        RadioPluginSpecial->setChecked(true);
    } else {
        const int index = ComboPluginsInstalled->findText(previous);
        ComboPluginsInstalled->setCurrentIndex(index >= 0 ? index : 0);
        // The installed plug-ins are offered first; a special file the user chose at an
        // earlier showing stays chosen.
        if (!shownBefore_) {
            RadioPluginInstalled->setChecked(true);
        }
    }
    // shownBefore_ makes the installed radio the default only on the first showing.
    shownBefore_ = true;
    // Evaluates whatever is chosen now, so the controls match the plug-in on every showing.
    EvaluatePlugin();
}

// ---- The plug-in ----

QString TExportForm::ChosenPluginPath() const {
    // For the installed source, the combo text is joined to the installed folder, and an empty
    // combo gives an empty path. Otherwise the special field's text is used as it stands.
    if (RadioPluginInstalled->isChecked()) {
        const QString name = ComboPluginsInstalled->currentText();
        return name.isEmpty() ? QString() : QDir(installedFolder_).filePath(name);
    }
    return EditPluginSpecial->text();
}

void TExportForm::EvaluatePlugin() {
    // The warning is hidden first and comes back only for a plug-in that reports it changes
    // protocols.
    LabelWarn->hide();
    ImageWarn->hide();
    const QString path = ChosenPluginPath();
    // An empty path or a path that is not a file returns here. The earlier plug-in and the states
    // of OK, Setup and the checkbox then stay as they were.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return;
    }
    // The previous plug-in is released before the new one loads, so at most one is held at a time.
    ReleasePlugin();
    Plugin_ = std::make_unique<TPlugin>(ToPath(path));
    if (Plugin_->CanExport()) {
        ButtonOK->setEnabled(true);
        ButtonPluginSetup->setEnabled(Plugin_->HasSetup());
        CheckBoxTarget->setEnabled(Plugin_->AcceptsOutputDirectory());
        EditName->setText(FromPath(Plugin_->PluginFileName()));
        EditVersion->setText(QString::fromStdString(Plugin_->PluginVersion()));
        LabelWarn->setVisible(Plugin_->ChangesProtocols());
        ImageWarn->setVisible(Plugin_->ChangesProtocols());
        return;
    }
    // Plugin_ stays set to the rejected file, so EditPluginSpecialExit can compare its path and
    // avoid showing the same message twice.
    ShowNotAPluginMessage();
    ButtonOK->setEnabled(false);
    ButtonPluginSetup->setEnabled(false);
    CheckBoxTarget->setEnabled(false);
    EditName->clear();
    EditVersion->clear();
}

void TExportForm::ShowNotAPluginMessage() {
    // The file name shown comes from Plugin_, which EvaluatePlugin has just set. The "%s" is
    // replaced with QString::replace rather than FillFormat's numbered markers.
    QApplication::beep();
    QMessageBox box(QMessageBox::Critical, windowTitle(),
                    TranslateQ("Die Datei \"%s\" ist kein Tarvex-Plugin")
                        .replace(QStringLiteral("%s"), FromPath(Plugin_->PluginFileName())),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("NotAPluginMessage"));
    FitTitle(&box);
    box.exec();
}

ExportOutcome TExportForm::ExportWithPlugin(const QString& protocolPath) {
    // Without a plug-in, the function returns a failed outcome with a reason instead of making a
    // call.
    if (!Plugin_) {
        return {false, "no plug-in chosen"};
    }
    // OutputDirectory_ is empty unless the target box was checked when OK was pressed.
    return Plugin_->ExportProtocol(ToPath(protocolPath), ToPath(OutputDirectory_));
}

void TExportForm::ReleasePlugin() {
    Plugin_.reset();
}

// ---- Controls ----

void TExportForm::SpeedButtonPluginClick() {
    // The file dialog opens in the folder of the current special path when that folder exists,
    // otherwise in the installed folder. The isEmpty test catches an empty field, whose
    // absolutePath would be the working directory.
    QString start = QFileInfo(EditPluginSpecial->text()).absolutePath();
    if (EditPluginSpecial->text().isEmpty() || !QFileInfo(start).isDir()) {
        start = installedFolder_;
    }
    const QString file = ChoosePluginFile(this, start);
    if (file.isEmpty()) {
        return;
    }
    // Stored as an absolute path, which ChosenPluginPath passes on unchanged and
    // EditPluginSpecialExit compares with the plug-in's path.
    EditPluginSpecial->setText(QFileInfo(file).absoluteFilePath());
    // Choosing a file is choosing it as the plug-in, also while an installed one was chosen.
    RadioPluginSpecial->setChecked(true);
    EvaluatePlugin();
}

void TExportForm::RadioPluginSpecialClick() {
    // Clicking a source radio evaluates that source, then moves focus to its input.
    EvaluatePlugin();
    EditPluginSpecial->setFocus();
}

void TExportForm::RadioPluginInstalledClick() {
    EvaluatePlugin();
    ComboPluginsInstalled->setFocus();
}

void TExportForm::ComboPluginsInstalledChange() {
    // A combo change is evaluated only while the installed source is chosen.
    if (RadioPluginInstalled->isChecked()) {
        EvaluatePlugin();
    }
}

void TExportForm::EditPluginSpecialExit() {
    // The field is read-only: leaving it evaluates only a file that is not the plug-in
    // already evaluated, so the same message is not shown twice in a row.
    if (RadioPluginSpecial->isChecked() &&
        (!Plugin_ || ToPath(EditPluginSpecial->text()) != Plugin_->Path())) {
        EvaluatePlugin();
    }
}

bool TExportForm::eventFilter(QObject* watched, QEvent* event) {
    // Only focus loss of the special field is handled; every event still goes on to the base
    // filter.
    if (watched == EditPluginSpecial && event->type() == QEvent::FocusOut) {
        EditPluginSpecialExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TExportForm::CheckBoxTargetClick() {
    EditTargetSpecial->setEnabled(CheckBoxTarget->isChecked());
}

void TExportForm::SpeedButtonDirClick() {
    // Returns at once when no chooser has been set.
    if (folderChooser_ == nullptr) {
        return;
    }
    QString folder;
    if (folderChooser_->ChooseFolder(TranslateQ("Ausgabeverzeichnis wählen"), &folder)) {
        // Checked with its effect, also while the box is disabled: the folder is then passed.
        CheckBoxTarget->setChecked(true);
        CheckBoxTargetClick();
        EditTargetSpecial->setText(folder);
    }
    // Brings the dialog back to the front after the folder chooser, whether or not a folder was
    // picked.
    activateWindow();
}

void TExportForm::ButtonPluginSetupClick() {
    if (Plugin_) {
        // Setup runs on the loaded plug-in only. The button is enabled only when that plug-in
        // reports a setup.
        Plugin_->RunSetup();
    }
}

void TExportForm::ButtonOKClick() {
    // The folder is stored only when the box is checked, and is taken as typed, even if empty.
    // accept then ends exec with Accepted.
    OutputDirectory_ = CheckBoxTarget->isChecked() ? EditTargetSpecial->text() : QString();
    accept();
}

void TExportForm::ButtonHelpClick() {
    ShowHelpTopic(kHelpTopic);
}

}  // namespace scopra
