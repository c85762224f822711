#include "app/setup_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/color_square.h"
#include "frame/help.h"
#include "frame/install_paths.h"
#include "frame/system_services.h"
#include "frame/ui_language.h"
#include "app/win_color.h"
#include "app/window_set.h"
#include "protocol/protocol_ini.h"
#include "selection/folder_select_form.h"
#include "util/paths.h"

namespace scopra {
namespace {

constexpr int kHelpContext = 1200;
constexpr int kNameLength = 63;

// The German list items; the lists show them translated.
constexpr const char* kLanguages[] = {
    GermanText("Deutsch"),     GermanText("Englisch"),    GermanText("Französisch"),
    GermanText("Spanisch"),    GermanText("Italienisch"), GermanText("Portugiesisch"),
    GermanText("Tschechisch"),
};
constexpr const char* kPrecisions[] = {
    GermanText("6 oder weniger Stellen"),
    GermanText("5 oder weniger Stellen"),
    GermanText("4 oder weniger Stellen"),
    GermanText("3 oder weniger Stellen"),
    GermanText("2 oder weniger Stellen"),
    GermanText("1 oder weniger Stellen"),
    GermanText("Keine Stellen"),
    GermanText("1 Stelle"),
    GermanText("2 Stellen"),
    GermanText("3 Stellen"),
    GermanText("4 Stellen"),
    GermanText("5 Stellen"),
    GermanText("6 Stellen"),
};
constexpr const char* kTotalDigits[] = {
    GermanText("4 Gesamtstellen"),  GermanText("5 Gesamtstellen"), GermanText("6 Gesamtstellen"),
    GermanText("7 Gesamtstellen"),  GermanText("8 Gesamtstellen"), GermanText("9 Gesamtstellen"),
    GermanText("10 Gesamtstellen"),
};
constexpr const char* kDecimals[] = {GermanText(". (Punkt)"), GermanText(", (Komma)")};
constexpr const char* kPositions[] = {
    GermanText("Standard"),
    GermanText("Beim Start laden"),
    GermanText("Beim Start laden und beim Beenden sichern"),
};

template <std::size_t N>
void FillList(QComboBox* list, const char* const (&items)[N]) {
    int index = list->currentIndex();
    list->clear();
    for (const char* item : items) {
        list->addItem(TranslateQ(item));
    }
    list->setCurrentIndex(index);
}

QComboBox* NewList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

QLabel* NewLabel(QWidget* parent, QWidget* buddy) {
    auto* label = new QLabel(parent);
    label->setBuddy(buddy);
    return label;
}

std::string ToStd(const QString& text) {
    return text.toStdString();
}
QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// One directory edit with its radio buttons and browse button.
struct TSetupForm::DirectoryControls {
    QGroupBox* group = nullptr;
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    QRadioButton* absolute = nullptr;
    QRadioButton* relative = nullptr;
    QToolButton* browse = nullptr;
    bool relativeShown = false;  // the edit currently shows a relative path
};

TSetupForm::TSetupForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TSetupForm"));
    BuildUi();
    RetranslateUi();

    // FormCreate: program name, settings file, system language, then the settings.
    AppSettings& settings = MutableSettings();
    const Directories& dirs = ProgramDirectories();
    if (!dirs.programName.empty()) {
        settings.programName = dirs.programName;
    }
    // A portable program folder keeps its settings beside the program; an installed
    // (read-only) one keeps them in the user's configuration folder.
    const std::string settingsName = settings.programName + ".ini";
    const std::optional<std::string> beside = PortableSettingsFile(dirs.programDir, settingsName);
    settings.settingsFile = beside ? *beside : UserConfigFolder() + settingsName;
    settings.defaultDataDirectory = DefaultDataDirectory(
        dirs.programDir, beside.has_value(), beside ? std::string() : PersonalFolder().toStdString());
    settings.systemLanguageId = SystemLanguageId();
    LoadSettings();
    ApplySettings();
}

TSetupForm::~TSetupForm() = default;

void TSetupForm::BuildUi() {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // International
    auto* international = new QWidget();
    groupLanguage_ = new QGroupBox(international);
    SelectLanguage = NewList(groupLanguage_, "SelectLanguage");
    SelectHelp = NewList(groupLanguage_, "SelectHelp");
    labelLanguage_ = NewLabel(groupLanguage_, SelectLanguage);
    labelHelp_ = NewLabel(groupLanguage_, SelectHelp);
    auto* languageForm = new QFormLayout(groupLanguage_);
    languageForm->addRow(labelLanguage_, SelectLanguage);
    languageForm->addRow(labelHelp_, SelectHelp);

    groupNumbers_ = new QGroupBox(international);
    SelectPrecision = NewList(groupNumbers_, "SelectPrecision");
    CheckPrecisionRange = new QCheckBox(groupNumbers_);
    CheckPrecisionRange->setObjectName(QStringLiteral("CheckPrecisionRange"));
    SelectPrecisionRange = NewList(groupNumbers_, "SelectPrecisionRange");
    SelectDecimal = NewList(groupNumbers_, "SelectDecimal");
    labelPrecision_ = NewLabel(groupNumbers_, SelectPrecision);
    labelDecimal_ = NewLabel(groupNumbers_, SelectDecimal);
    auto* numbersForm = new QFormLayout(groupNumbers_);
    numbersForm->addRow(labelPrecision_, SelectPrecision);
    numbersForm->addRow(CheckPrecisionRange, SelectPrecisionRange);
    numbersForm->addRow(labelDecimal_, SelectDecimal);

    auto* internationalLayout = new QVBoxLayout(international);
    internationalLayout->addWidget(groupLanguage_);
    internationalLayout->addWidget(groupNumbers_);
    internationalLayout->addStretch(1);
    PageControl1->addTab(international, QString());

    // Ablage
    auto* storage = new QWidget();
    auto* storageLayout = new QVBoxLayout(storage);
    auto makeDirectory = [&](const char* edit, const char* absolute, const char* relative,
                             const char* browse) {
        auto dir = std::make_unique<DirectoryControls>();
        dir->group = new QGroupBox(storage);
        dir->edit = new QLineEdit(dir->group);
        dir->edit->setObjectName(QString::fromLatin1(edit));
        dir->label = NewLabel(dir->group, dir->edit);
        dir->browse = new QToolButton(dir->group);
        dir->browse->setObjectName(QString::fromLatin1(browse));
        dir->browse->setText(QStringLiteral("..."));
        dir->absolute = new QRadioButton(dir->group);
        dir->absolute->setObjectName(QString::fromLatin1(absolute));
        dir->absolute->setChecked(true);
        dir->relative = new QRadioButton(dir->group);
        dir->relative->setObjectName(QString::fromLatin1(relative));
        auto* grid = new QGridLayout(dir->group);
        grid->addWidget(dir->label, 0, 0);
        grid->addWidget(dir->edit, 0, 1);
        grid->addWidget(dir->browse, 0, 2);
        auto* radios = new QHBoxLayout();
        radios->addWidget(dir->absolute);
        radios->addWidget(dir->relative);
        radios->addStretch(1);
        grid->addLayout(radios, 1, 1, 1, 2);
        grid->setColumnStretch(1, 1);
        storageLayout->addWidget(dir->group);
        return dir;
    };
    dataDir_ =
        makeDirectory("EditDataDir", "RadioDataAbsolute", "RadioDataRelative", "SpeedButton1");
    pluginDir_ = makeDirectory("EditPluginDir", "RadioPluginAbsolute", "RadioPluginRelative",
                               "SpeedButton3");
    storageLayout->addStretch(1);
    PageControl1->addTab(storage, QString());

    // Darstellung
    auto* display = new QWidget();
    groupGeneral_ = new QGroupBox(display);
    ComboBoxPosition = NewList(groupGeneral_, "ComboBoxPosition");
    labelPosition_ = NewLabel(groupGeneral_, ComboBoxPosition);
    CheckModeless = new QCheckBox(groupGeneral_);
    CheckModeless->setObjectName(QStringLiteral("CheckModeless"));
    auto* generalForm = new QFormLayout(groupGeneral_);
    generalForm->addRow(labelPosition_, ComboBoxPosition);
    generalForm->addRow(CheckModeless);

    groupColors_ = new QGroupBox(display);
    auto* colorGrid = new QGridLayout(groupColors_);
    auto makeSquare = [&](const char* name, QLabel*& label, int row, int column) {
        auto* square = new ColorSquare(groupColors_);
        square->setObjectName(QString::fromLatin1(name));
        label = NewLabel(groupColors_, square);
        colorGrid->addWidget(square, row, column * 2);
        colorGrid->addWidget(label, row, column * 2 + 1);
        connect(square, &ColorSquare::Activated, this, [this, square] { PickColor(square); });
        return square;
    };
    ShapeGood1 = makeSquare("ShapeGood1", labelGood1_, 0, 0);
    ShapeBad1 = makeSquare("ShapeBad1", labelBad1_, 1, 0);
    ShapeGood2 = makeSquare("ShapeGood2", labelGood2_, 0, 1);
    ShapeBad2 = makeSquare("ShapeBad2", labelBad2_, 1, 1);
    colorGrid->setColumnStretch(1, 1);
    colorGrid->setColumnStretch(3, 1);

    auto* displayLayout = new QVBoxLayout(display);
    displayLayout->addWidget(groupGeneral_);
    displayLayout->addWidget(groupColors_);
    displayLayout->addStretch(1);
    PageControl1->addTab(display, QString());

    // Anwender
    auto* user = new QWidget();
    groupUser_ = new QGroupBox(user);
    EditName = new QLineEdit(groupUser_);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setMaxLength(kNameLength);
    EditCompany = new QLineEdit(groupUser_);
    EditCompany->setObjectName(QStringLiteral("EditCompany"));
    EditCompany->setMaxLength(kNameLength);
    EditLogo = new QLineEdit(groupUser_);
    EditLogo->setObjectName(QStringLiteral("EditLogo"));
    SpeedButtonLogo = new QToolButton(groupUser_);
    SpeedButtonLogo->setObjectName(QStringLiteral("SpeedButtonLogo"));
    SpeedButtonLogo->setText(QStringLiteral("..."));
    CustomImage = new QLabel(groupUser_);
    CustomImage->setObjectName(QStringLiteral("CustomImage"));
    CustomImage->setFixedSize(71, 71);
    CustomImage->setFrameShape(QFrame::StyledPanel);
    CustomImage->setAlignment(Qt::AlignCenter);
    EditMark = new QLineEdit(groupUser_);
    EditMark->setObjectName(QStringLiteral("EditMark"));
    labelName_ = NewLabel(groupUser_, EditName);
    labelCompany_ = NewLabel(groupUser_, EditCompany);
    labelLogo_ = NewLabel(groupUser_, EditLogo);
    labelMark_ = NewLabel(groupUser_, EditMark);
    auto* userGrid = new QGridLayout(groupUser_);
    userGrid->addWidget(labelName_, 0, 0);
    userGrid->addWidget(EditName, 0, 1, 1, 2);
    userGrid->addWidget(labelCompany_, 1, 0);
    userGrid->addWidget(EditCompany, 1, 1, 1, 2);
    userGrid->addWidget(labelLogo_, 2, 0);
    userGrid->addWidget(EditLogo, 2, 1);
    userGrid->addWidget(SpeedButtonLogo, 2, 2);
    userGrid->addWidget(CustomImage, 3, 1, Qt::AlignLeft);
    userGrid->addWidget(labelMark_, 4, 0);
    userGrid->addWidget(EditMark, 4, 1, 1, 2);
    userGrid->setColumnStretch(1, 1);
    auto* userLayout = new QVBoxLayout(user);
    userLayout->addWidget(groupUser_);
    userLayout->addStretch(1);
    PageControl1->addTab(user, QString());

    // Buttons
    ButtonOK = new QPushButton(this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonHelp = new QPushButton(this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(ButtonHelp);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);

    setTabOrder(ButtonHelp, ButtonOK);  // left to right, as they stand
    setTabOrder(ButtonOK, ButtonCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    setMinimumSize(481, 392);

    connect(ButtonOK, &QPushButton::clicked, this, &TSetupForm::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TSetupForm::ButtonCancelClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &TSetupForm::ButtonHelpClick);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &TSetupForm::ButtonHelpClick);
    connect(SelectLanguage, &QComboBox::activated, this, &TSetupForm::SelectLanguageChange);
    connect(CheckPrecisionRange, &QCheckBox::toggled, this, &TSetupForm::CheckPrecisionRangeClick);
    for (DirectoryControls* dir : {dataDir_.get(), pluginDir_.get()}) {
        connect(dir->relative, &QRadioButton::toggled, this, [this, dir](bool checked) {
            if (checked) {
                DirectoryRelativeClick(*dir);
            }
        });
        connect(dir->absolute, &QRadioButton::toggled, this, [this, dir](bool checked) {
            if (checked) {
                DirectoryAbsoluteClick(*dir);
            }
        });
        connect(dir->edit, &QLineEdit::editingFinished, this, [this, dir] { DirectoryExit(*dir); });
    }
    connect(dataDir_->browse, &QToolButton::clicked, this,
            [this] { DirectoryBrowse(*dataDir_, GermanText("Wählen Sie das Datenverzeichnis")); });
    connect(pluginDir_->browse, &QToolButton::clicked, this, [this] {
        DirectoryBrowse(*pluginDir_, GermanText("Wählen Sie das Plug-In Verzeichnis"));
    });
    connect(EditLogo, &QLineEdit::editingFinished, this, &TSetupForm::EditLogoExit);
    connect(SpeedButtonLogo, &QToolButton::clicked, this, &TSetupForm::SpeedButtonLogoClick);
}

void TSetupForm::RetranslateUi() {
    setWindowTitle(TranslateQ("Voreinstellungen"));
    PageControl1->setTabText(0, TranslateQ("International"));
    PageControl1->setTabText(1, TranslateQ("Ablage"));
    PageControl1->setTabText(2, TranslateQ("Darstellung"));
    PageControl1->setTabText(3, TranslateQ("Anwender"));

    groupLanguage_->setTitle(TranslateQ("Sprache"));
    labelLanguage_->setText(TranslateQ("Sprache der Programmoberfläche"));
    labelHelp_->setText(TranslateQ("Sprache der Online-Hilfe"));
    FillList(SelectLanguage, kLanguages);
    FillList(SelectHelp, kLanguages);
    groupNumbers_->setTitle(TranslateQ("Zahlen"));
    labelPrecision_->setText(TranslateQ("Anzahl der Dezimalstellen"));
    FillList(SelectPrecision, kPrecisions);
    CheckPrecisionRange->setText(TranslateQ("Automatik-Stellen"));
    FillList(SelectPrecisionRange, kTotalDigits);
    labelDecimal_->setText(TranslateQ("Dezimaltrennzeichen"));
    FillList(SelectDecimal, kDecimals);

    dataDir_->group->setTitle(TranslateQ("Protokolle"));
    pluginDir_->group->setTitle(TranslateQ("Plug-Ins"));
    for (DirectoryControls* dir : {dataDir_.get(), pluginDir_.get()}) {
        dir->label->setText(TranslateQ("Verzeichnis"));
        dir->absolute->setText(TranslateQ("Absolut"));
        dir->relative->setText(TranslateQ("Relativ"));
        dir->browse->setToolTip(TranslateQ("Verzeichnis auswählen"));
    }

    groupGeneral_->setTitle(TranslateQ("Allgemein"));
    labelPosition_->setText(TranslateQ("Dialogpositionen"));
    FillList(ComboBoxPosition, kPositions);
    CheckModeless->setText(TranslateQ("Protokollauswahl geöffnet lassen"));
    groupColors_->setTitle(TranslateQ("Messbetrieb"));
    labelGood1_->setText(TranslateQ("Aktuelle Messkurve IO"));
    labelBad1_->setText(TranslateQ("Aktuelle Messkurve NIO"));
    labelGood2_->setText(TranslateQ("Alte Messkurve IO"));
    labelBad2_->setText(TranslateQ("Alte Messkurve NIO"));
    for (ColorSquare* square : {ShapeGood1, ShapeBad1, ShapeGood2, ShapeBad2}) {
        square->setToolTip(TranslateQ("Farbe ändern"));
    }

    groupUser_->setTitle(TranslateQ("Anwenderinformationen"));
    labelName_->setText(TranslateQ("Name"));
    labelCompany_->setText(TranslateQ("Firma"));
    labelLogo_->setText(TranslateQ("Anwender-Logo"));
    labelMark_->setText(TranslateQ("Anwender-Copyright"));
    SpeedButtonLogo->setToolTip(TranslateQ("Logo auswählen"));

    ButtonOK->setText(TranslateQ("OK"));
    ButtonCancel->setText(TranslateQ("Abbrechen"));
    ButtonHelp->setText(TranslateQ("Hilfe"));
    ButtonHelp->setToolTip(TranslateQ("Hilfe für dieses Fenster"));

    // The lists of both groups on the first page start in one column, whatever the language.
    const QList<QWidget*> firstColumn = {labelLanguage_, labelHelp_, labelPrecision_,
                                         CheckPrecisionRange, labelDecimal_};
    int width = 0;
    for (QWidget* label : firstColumn) {
        label->setMinimumWidth(0);
        width = std::max(width, label->sizeHint().width());
    }
    for (QWidget* label : firstColumn) {
        label->setMinimumWidth(width);
    }
}

void TSetupForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QDialog::changeEvent(event);
}

// ---- Settings cycle ---------------------------------------------------------------------

SettingsValues TSetupForm::ControlValues() const {
    SettingsValues v;
    v.language = SelectLanguage->currentIndex();
    v.help = SelectHelp->currentIndex();
    v.precision = SelectPrecision->currentIndex() - 6;
    v.adapt = CheckPrecisionRange->isChecked();
    v.digits = SelectPrecisionRange->currentIndex() + 4;
    v.decimal = SelectDecimal->currentIndex();
    v.position = ComboBoxPosition->currentIndex();
    v.modeless = CheckModeless->isChecked();
    v.dataDirectory = ToStd(dataDir_->edit->text());
    v.compare = compare_;
    v.pluginDirectory = ToStd(pluginDir_->edit->text());
    v.good1 = WinColorFromQColor(ShapeGood1->Color());
    v.bad1 = WinColorFromQColor(ShapeBad1->Color());
    v.good2 = WinColorFromQColor(ShapeGood2->Color());
    v.bad2 = WinColorFromQColor(ShapeBad2->Color());
    v.userName = ToStd(EditName->text());
    v.company = ToStd(EditCompany->text());
    v.logo = ToStd(EditLogo->text());
    v.copyright = ToStd(EditMark->text());
    return v;
}

void TSetupForm::SetControlValues(const SettingsValues& v) {
    SelectLanguage->setCurrentIndex(v.language);
    SelectHelp->setCurrentIndex(v.help);
    SelectPrecision->setCurrentIndex(v.precision + 6);
    CheckPrecisionRange->setChecked(v.adapt);
    SelectPrecisionRange->setCurrentIndex(v.digits - 4);
    SelectDecimal->setCurrentIndex(v.decimal);
    ComboBoxPosition->setCurrentIndex(v.position);
    CheckModeless->setChecked(v.modeless);
    dataDir_->edit->setText(FromStd(v.dataDirectory));
    compare_ = v.compare;
    pluginDir_->edit->setText(FromStd(v.pluginDirectory));
    ShapeGood1->SetColor(QColorFromWin(v.good1));
    ShapeBad1->SetColor(QColorFromWin(v.bad1));
    ShapeGood2->SetColor(QColorFromWin(v.good2));
    ShapeBad2->SetColor(QColorFromWin(v.bad2));
    EditName->setText(FromStd(v.userName).left(kNameLength));
    EditCompany->setText(FromStd(v.company).left(kNameLength));
    EditLogo->setText(FromStd(v.logo));
    EditMark->setText(FromStd(v.copyright));
}

void TSetupForm::LoadSettings() {
    ProtocolIni ini;
    ini.LoadFile(Settings().settingsFile);  // a missing file reads as empty: all defaults
    SetControlValues(ReadSettings(ini, LanguageIndexFor(Settings().systemLanguageId),
                                  Settings().defaultDataDirectory));
    ApplySettings();
}

bool TSetupForm::SaveSettings() {
    const std::string& path = Settings().settingsFile;
    ProtocolIni ini;
    ini.LoadFile(path);  // keys this dialog does not own stay as they are
    WriteSettings(ini, ControlValues());
    std::string error;
    bool saved = ini.SaveFile(path, &error);
    if (!saved) {
        QMessageBox::critical(
            this, TranslateQ("Voreinstellungen"),
            TranslateArgs("Die Einstellungen konnten nicht in \"%1\" gespeichert werden.",
                          QString::fromStdString(path)) +
                (error.empty() ? QString()
                               : QStringLiteral("\n\n") + QString::fromStdString(error)));
    }
    ApplySettings();
    return saved;
}

void TSetupForm::ApplySettings() {
    SelectPrecisionRange->setEnabled(CheckPrecisionRange->isChecked());
    AppSettings& settings = MutableSettings();
    settings.values = ControlValues();
    scopra::ApplySettings(settings);
    EditLogoExit();
}

// ---- Handlers ---------------------------------------------------------------------------

void TSetupForm::showEvent(QShowEvent* event) {
    PageControl1->setCurrentIndex(0);
    DirectoryExit(*dataDir_);
    DirectoryExit(*pluginDir_);
    QDialog::showEvent(event);
}

void TSetupForm::ButtonOKClick() {
    SaveSettings();
    ApplySettings();
    accept();
}

void TSetupForm::ButtonCancelClick() {
    reject();
}

void TSetupForm::reject() {
    // "Abbrechen", Escape and the window's close button all discard the edits.
    LoadSettings();
    QDialog::reject();
}

void TSetupForm::ButtonHelpClick() {
    ShowHelpTopic(kHelpContext + PageControl1->currentIndex() + 1);
}

void TSetupForm::SelectLanguageChange(int index) {
    SelectHelp->setCurrentIndex(index);
    SelectDecimal->setCurrentIndex(index == kEnglish ? 0 : 1);
}

void TSetupForm::CheckPrecisionRangeClick() {
    SelectPrecisionRange->setEnabled(CheckPrecisionRange->isChecked());
}

void TSetupForm::DirectoryRelativeClick(DirectoryControls& dir) {
    if (dir.relativeShown) {
        return;
    }
    dir.relativeShown = true;
    QString text = dir.edit->text();
    if (!text.startsWith(QLatin1Char('.'))) {
        dir.edit->setText(FromStd(MakeRelativePath(ToStd(text))));
    }
}

void TSetupForm::DirectoryAbsoluteClick(DirectoryControls& dir) {
    if (!dir.relativeShown) {
        return;
    }
    dir.relativeShown = false;
    dir.edit->setText(FromStd(MakeAbsolutePath(ToStd(dir.edit->text()))));
}

void TSetupForm::DirectoryExit(DirectoryControls& dir) {
    QString text = dir.edit->text();
    if (text.startsWith(QLatin1Char('.'))) {
        dir.relative->setChecked(true);
        dir.relativeShown = true;  // the text is relative already, whatever the button was
        return;
    }
    dir.absolute->setChecked(true);
    dir.relativeShown = false;
    if (text.isEmpty()) {
        dir.edit->setText(QStringLiteral("/"));
    }
}

void TSetupForm::DirectoryBrowse(DirectoryControls& dir, const char* germanPrompt) {
    TFolderSelectForm* form = FindWindow<TFolderSelectForm>();
    if (form == nullptr) {
        form = findChild<TFolderSelectForm*>(QString(), Qt::FindDirectChildrenOnly);
        if (form == nullptr) {
            form = new TFolderSelectForm(this);
        }
    }
    QString folder;
    if (form->SelectFolder(TranslateQ(germanPrompt), &folder)) {
        dir.edit->setText(dir.relativeShown ? FromStd(MakeRelativePath(ToStd(folder))) : folder);
    }
    activateWindow();
    dir.edit->setFocus();
}

void TSetupForm::EditLogoExit() {
    QString path = EditLogo->text();
    QPixmap picture;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        picture.load(path);
    }
    logo_ = picture;
    if (picture.isNull()) {
        CustomImage->clear();
        return;
    }
    CustomImage->setPixmap(picture.scaled(CustomImage->contentsRect().size(), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
}

QPixmap TSetupForm::LogoPicture() const {
    return logo_;
}

void TSetupForm::SpeedButtonLogoClick() {
    QString start = EditLogo->text().isEmpty() ? PersonalFolder() : EditLogo->text();
    QString filter = TranslateQ("Bilder") + QStringLiteral(" (*.bmp *.png *.jpg *.jpeg);;") +
                     TranslateQ("Bitmaps") + QStringLiteral(" (*.bmp);;") +
                     TranslateQ("Alle Dateien") + QStringLiteral(" (*)");
    QString file = QFileDialog::getOpenFileName(this, TranslateQ("Anwender-Logo"), start, filter);
    if (!file.isEmpty()) {
        EditLogo->setText(file);
        EditLogoExit();
    }
}

void TSetupForm::PickColor(ColorSquare* square) {
    QColor color = QColorDialog::getColor(square->Color(), this, TranslateQ("Farbe"));
    if (color.isValid()) {
        square->SetColor(color);
    }
}

}  // namespace scopra
