/*
 * A preferences dialog with four tabs (international, storage, display, user) whose controls
 * mirror one SettingsValues record. ControlValues and SetControlValues convert between the
 * controls and the record, including the index offsets for precision and digits. LoadSettings
 * fills the controls from the settings file, SaveSettings writes them back, and ApplySettings
 * copies the current controls into the global settings and applies them. Cancel, Escape and the
 * close button reload the file, so the controls fall back to the saved values. The directory edits
 * switch between absolute and relative form through their radio buttons; the colour squares and
 * the logo field open Qt's own dialogs.
 */
#include "app/setup_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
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
#include <QWindow>
#include <algorithm>

#include "app/color_square.h"
#include "app/start_settings.h"
#include "app/win_color.h"
#include "frame/folder_chooser.h"
#include "frame/help.h"
#include "frame/install_paths.h"
#include "frame/message_box.h"
#include "frame/system_services.h"
#include "frame/ui_language.h"
#include "frame/window_positions.h"
#include "protocol/protocol_ini.h"
#include "util/paths.h"

namespace scopra {
namespace {

// Base help topic; the Help button adds the current tab index plus one.
constexpr int kHelpContext = 1200;
constexpr int kDisplayPage = 2;  // "Darstellung", where the colour squares are
constexpr QSize kClientSize(481, 392);
// Name and company are limited to this length.
constexpr int kNameLength = 63;

// The German list items; the lists show them translated.
constexpr const char* kLanguages[] = {
    GermanText("Deutsch"),     GermanText("Englisch"),    GermanText("Französisch"),
    GermanText("Spanisch"),    GermanText("Italienisch"), GermanText("Portugiesisch"),
    GermanText("Tschechisch"),
};
// ControlValues stores index minus 6: the first item gives -6, "Keine Stellen" at index 6 gives 0,
// and "6 Stellen" at index 12 gives 6.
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
// ControlValues stores index plus 4: "4 Gesamtstellen" at index 0 gives 4, and "10 Gesamtstellen"
// at index 6 gives 10.
constexpr const char* kTotalDigits[] = {
    GermanText("4 Gesamtstellen"),  GermanText("5 Gesamtstellen"), GermanText("6 Gesamtstellen"),
    GermanText("7 Gesamtstellen"),  GermanText("8 Gesamtstellen"), GermanText("9 Gesamtstellen"),
    GermanText("10 Gesamtstellen"),
};
// Index 0 is the point and index 1 the comma; SelectLanguageChange picks 0 only for English.
constexpr const char* kDecimals[] = {GermanText(". (Punkt)"), GermanText(", (Komma)")};
constexpr const char* kPositions[] = {
    GermanText("Standard"),
    GermanText("Beim Start laden"),
    GermanText("Beim Start laden und beim Beenden sichern"),
};

// Keeps the selection across a refill: clearing resets the index, so the index is read first and
// set again. This relies on every language having the same items in the same order.
template <std::size_t N>
void FillList(QComboBox* list, const char* const (&items)[N]) {
    int index = list->currentIndex();
    list->clear();
    for (const char* item : items) {
        list->addItem(TranslateQ(item));
    }
    // A list that was empty before gets index -1 back, so nothing is selected.
    list->setCurrentIndex(index);
}

QComboBox* NewList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // The list widens to its longest translated item.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

QLabel* NewLabel(QWidget* parent, QWidget* buddy) {
    auto* label = new QLabel(parent);
    // The buddy ties the label to its control, so a mnemonic in the translated text moves the
    // focus to the control.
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
    // Fills the lists before LoadSettings sets their indexes, because setting an index on an empty
    // combo box selects nothing.
    RetranslateUi();

    // FormCreate: program name, settings file, system language, then the settings.
    LocateSettings();
    LoadSettings();
    ApplySettings();
}

// Defined here, where DirectoryControls is a complete type, so the unique_ptr members can destroy
// it.
TSetupForm::~TSetupForm() = default;

void TSetupForm::BuildUi() {
    // No help button in the title bar; help comes from the Help button and F1.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // International
    auto* international = new QWidget();
    GroupBoxLanguage = new QGroupBox(international);
    SelectLanguage = NewList(GroupBoxLanguage, "SelectLanguage");
    SelectHelp = NewList(GroupBoxLanguage, "SelectHelp");
    LabelLanguage = NewLabel(GroupBoxLanguage, SelectLanguage);
    LabelHelp = NewLabel(GroupBoxLanguage, SelectHelp);
    auto* languageForm = new QFormLayout(GroupBoxLanguage);
    languageForm->addRow(LabelLanguage, SelectLanguage);
    languageForm->addRow(LabelHelp, SelectHelp);

    GroupBoxNumbers = new QGroupBox(international);
    SelectPrecision = NewList(GroupBoxNumbers, "SelectPrecision");
    CheckPrecisionRange = new QCheckBox(GroupBoxNumbers);
    CheckPrecisionRange->setObjectName(QStringLiteral("CheckPrecisionRange"));
    SelectPrecisionRange = NewList(GroupBoxNumbers, "SelectPrecisionRange");
    SelectDecimal = NewList(GroupBoxNumbers, "SelectDecimal");
    LabelPrecision = NewLabel(GroupBoxNumbers, SelectPrecision);
    LabelDecimal = NewLabel(GroupBoxNumbers, SelectDecimal);
    auto* numbersForm = new QFormLayout(GroupBoxNumbers);
    numbersForm->addRow(LabelPrecision, SelectPrecision);
    numbersForm->addRow(CheckPrecisionRange, SelectPrecisionRange);
    numbersForm->addRow(LabelDecimal, SelectDecimal);

    auto* internationalLayout = new QVBoxLayout(international);
    internationalLayout->addWidget(GroupBoxLanguage);
    internationalLayout->addWidget(GroupBoxNumbers);
    internationalLayout->addStretch(1);
    // addTab takes over the parentless page widget.
    PageControl1->addTab(international, QString());

    // Ablage
    auto* storage = new QWidget();
    auto* storageLayout = new QVBoxLayout(storage);
    // Builds one group box with an edit, a browse button and absolute/relative radios. The
    // returned struct only points at the widgets; their Qt parents own them.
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
        dir->browse->setEnabled(false);  // until a folder chooser is given
        dir->absolute = new QRadioButton(dir->group);
        dir->absolute->setObjectName(QString::fromLatin1(absolute));
        // Absolute is the starting choice; DirectoryExit in showEvent corrects it to match the
        // text.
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
    GroupBoxGeneral = new QGroupBox(display);
    ComboBoxPosition = NewList(GroupBoxGeneral, "ComboBoxPosition");
    LabelPosition = NewLabel(GroupBoxGeneral, ComboBoxPosition);
    CheckModeless = new QCheckBox(GroupBoxGeneral);
    CheckModeless->setObjectName(QStringLiteral("CheckModeless"));
    auto* generalForm = new QFormLayout(GroupBoxGeneral);
    generalForm->addRow(LabelPosition, ComboBoxPosition);
    generalForm->addRow(CheckModeless);

    GroupBoxColors = new QGroupBox(display);
    auto* colorGrid = new QGridLayout(GroupBoxColors);
    // Each square gets a label to its right; grid columns 0–1 hold the current curve colours and
    // columns 2–3 the old ones.
    auto makeSquare = [&](const char* name, QLabel*& label, int row, int column) {
        auto* square = new ColorSquare(GroupBoxColors);
        square->setObjectName(QString::fromLatin1(name));
        label = NewLabel(GroupBoxColors, square);
        colorGrid->addWidget(square, row, column * 2);
        colorGrid->addWidget(label, row, column * 2 + 1);
        // The lambda captures the square, so one PickColor serves all four.
        connect(square, &ColorSquare::activated, this, [this, square] { PickColor(square); });
        return square;
    };
    ShapeGood1 = makeSquare("ShapeGood1", LabelGood1, 0, 0);
    ShapeBad1 = makeSquare("ShapeBad1", LabelBad1, 1, 0);
    ShapeGood2 = makeSquare("ShapeGood2", LabelGood2, 0, 1);
    ShapeBad2 = makeSquare("ShapeBad2", LabelBad2, 1, 1);
    // Stretch goes to the label columns, so the squares keep their fixed size.
    colorGrid->setColumnStretch(1, 1);
    colorGrid->setColumnStretch(3, 1);

    auto* displayLayout = new QVBoxLayout(display);
    displayLayout->addWidget(GroupBoxGeneral);
    displayLayout->addWidget(GroupBoxColors);
    displayLayout->addStretch(1);
    PageControl1->addTab(display, QString());

    // Anwender
    auto* user = new QWidget();
    GroupBoxUser = new QGroupBox(user);
    EditName = new QLineEdit(GroupBoxUser);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setMaxLength(kNameLength);
    EditCompany = new QLineEdit(GroupBoxUser);
    EditCompany->setObjectName(QStringLiteral("EditCompany"));
    EditCompany->setMaxLength(kNameLength);
    EditLogo = new QLineEdit(GroupBoxUser);
    EditLogo->setObjectName(QStringLiteral("EditLogo"));
    SpeedButtonLogo = new QToolButton(GroupBoxUser);
    SpeedButtonLogo->setObjectName(QStringLiteral("SpeedButtonLogo"));
    SpeedButtonLogo->setText(QStringLiteral("..."));
    CustomImage = new QLabel(GroupBoxUser);
    CustomImage->setObjectName(QStringLiteral("CustomImage"));
    // The logo preview is a 71-pixel square; EditLogoExit scales the picture into its contents
    // rect.
    CustomImage->setFixedSize(71, 71);
    CustomImage->setFrameShape(QFrame::StyledPanel);
    CustomImage->setAlignment(Qt::AlignCenter);
    EditMark = new QLineEdit(GroupBoxUser);
    EditMark->setObjectName(QStringLiteral("EditMark"));
    LabelName = NewLabel(GroupBoxUser, EditName);
    LabelCompany = NewLabel(GroupBoxUser, EditCompany);
    LabelLogo = NewLabel(GroupBoxUser, EditLogo);
    LabelMark = NewLabel(GroupBoxUser, EditMark);
    auto* userGrid = new QGridLayout(GroupBoxUser);
    userGrid->addWidget(LabelName, 0, 0);
    userGrid->addWidget(EditName, 0, 1, 1, 2);
    userGrid->addWidget(LabelCompany, 1, 0);
    userGrid->addWidget(EditCompany, 1, 1, 1, 2);
    userGrid->addWidget(LabelLogo, 2, 0);
    userGrid->addWidget(EditLogo, 2, 1);
    userGrid->addWidget(SpeedButtonLogo, 2, 2);
    userGrid->addWidget(CustomImage, 3, 1, Qt::AlignLeft);
    userGrid->addWidget(LabelMark, 4, 0);
    userGrid->addWidget(EditMark, 4, 1, 1, 2);
    userGrid->setColumnStretch(1, 1);
    auto* userLayout = new QVBoxLayout(user);
    userLayout->addWidget(GroupBoxUser);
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

    connect(ButtonOK, &QPushButton::clicked, this, &TSetupForm::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TSetupForm::ButtonCancelClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &TSetupForm::ButtonHelpClick);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    // F1 gives the same tab-dependent help as the Help button.
    connect(f1, &QShortcut::activated, this, &TSetupForm::ButtonHelpClick);
    // activated, not currentIndexChanged: only the user's choice of a language resets the help
    // language and the decimal separator, not the index set while loading settings.
    connect(SelectLanguage, &QComboBox::activated, this, &TSetupForm::SelectLanguageChange);
    connect(CheckPrecisionRange, &QCheckBox::toggled, this, &TSetupForm::CheckPrecisionRangeClick);
    for (DirectoryControls* dir : {dataDir_.get(), pluginDir_.get()}) {
        // Only the button that becomes checked acts; the matching false toggle of the other button
        // is ignored.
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
        // Leaving the edit re-reads its text to set the radios and to fill an empty path.
        connect(dir->edit, &QLineEdit::editingFinished, this, [this, dir] { DirectoryExit(*dir); });
    }
    // The German prompt is passed untranslated, and DirectoryBrowse translates it when it is
    // shown, so the current language is used.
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

    GroupBoxLanguage->setTitle(TranslateQ("Sprache"));
    LabelLanguage->setText(TranslateQ("Sprache der Programmoberfläche"));
    LabelHelp->setText(TranslateQ("Sprache der Online-Hilfe"));
    FillList(SelectLanguage, kLanguages);
    FillList(SelectHelp, kLanguages);
    GroupBoxNumbers->setTitle(TranslateQ("Zahlen"));
    LabelPrecision->setText(TranslateQ("Anzahl der Dezimalstellen"));
    FillList(SelectPrecision, kPrecisions);
    CheckPrecisionRange->setText(TranslateQ("Automatik-Stellen"));
    FillList(SelectPrecisionRange, kTotalDigits);
    LabelDecimal->setText(TranslateQ("Dezimaltrennzeichen"));
    FillList(SelectDecimal, kDecimals);

    dataDir_->group->setTitle(TranslateQ("Protokolle"));
    pluginDir_->group->setTitle(TranslateQ("Plug-Ins"));
    for (DirectoryControls* dir : {dataDir_.get(), pluginDir_.get()}) {
        dir->label->setText(TranslateQ("Verzeichnis"));
        dir->absolute->setText(TranslateQ("Absolut"));
        dir->relative->setText(TranslateQ("Relativ"));
        dir->browse->setToolTip(TranslateQ("Verzeichnis auswählen"));
    }

    GroupBoxGeneral->setTitle(TranslateQ("Allgemein"));
    LabelPosition->setText(TranslateQ("Dialogpositionen"));
    FillList(ComboBoxPosition, kPositions);
    CheckModeless->setText(TranslateQ("Protokollauswahl geöffnet lassen"));
    GroupBoxColors->setTitle(TranslateQ("Messbetrieb"));
    LabelGood1->setText(TranslateQ("Aktuelle Messkurve IO"));
    LabelBad1->setText(TranslateQ("Aktuelle Messkurve NIO"));
    LabelGood2->setText(TranslateQ("Alte Messkurve IO"));
    LabelBad2->setText(TranslateQ("Alte Messkurve NIO"));
    for (ColorSquare* square : {ShapeGood1, ShapeBad1, ShapeGood2, ShapeBad2}) {
        square->setToolTip(TranslateQ("Farbe ändern"));
    }

    GroupBoxUser->setTitle(TranslateQ("Anwenderinformationen"));
    LabelName->setText(TranslateQ("Name"));
    LabelCompany->setText(TranslateQ("Firma"));
    LabelLogo->setText(TranslateQ("Anwender-Logo"));
    LabelMark->setText(TranslateQ("Anwender-Copyright"));
    SpeedButtonLogo->setToolTip(TranslateQ("Logo auswählen"));

    ButtonOK->setText(TranslateQ("OK"));
    ButtonCancel->setText(TranslateQ("Abbrechen"));
    ButtonHelp->setText(TranslateQ("Hilfe"));
    ButtonHelp->setToolTip(TranslateQ("Hilfe für dieses Fenster"));

    // The lists of both groups on the first page start in one column, whatever the language.
    const QList<QWidget*> firstColumn = {LabelLanguage, LabelHelp, LabelPrecision,
                                         CheckPrecisionRange, LabelDecimal};
    // Takes the widest natural width among the first-column labels, the checkbox included. Each
    // minimum is reset to 0 first, so the previous language's width does not linger.
    int width = 0;
    for (QWidget* label : firstColumn) {
        label->setMinimumWidth(0);
        width = std::max(width, label->sizeHint().width());
    }
    for (QWidget* label : firstColumn) {
        label->setMinimumWidth(width);
    }

    // A fixed size: the classic client area, or more where a language's texts need it. The
    // layouts of hidden pages keep the sizes of the old texts until asked again, so they
    // are asked now.
    for (QWidget* widget : findChildren<QWidget*>()) {
        widget->updateGeometry();
    }
    for (QLayout* childLayout : findChildren<QLayout*>()) {
        childLayout->invalidate();
    }
    // After the invalidation, sizeHint reflects the new texts, and expandedTo keeps at least
    // kClientSize. For example, a hint of 500 by 380 gives 500 by 392.
    setFixedSize(sizeHint().expandedTo(kClientSize));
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
    // List index 0..12 maps to precision -6..6; SetControlValues adds the 6 back.
    v.precision = SelectPrecision->currentIndex() - 6;
    v.adapt = CheckPrecisionRange->isChecked();
    // Index 0..6 maps to 4..10 total digits; SetControlValues subtracts the 4 again.
    v.digits = SelectPrecisionRange->currentIndex() + 4;
    v.decimal = SelectDecimal->currentIndex();
    v.position = ComboBoxPosition->currentIndex();
    v.modeless = CheckModeless->isChecked();
    v.dataDirectory = ToStd(dataDir_->edit->text());
    // compare has no control; it keeps the value from the last SetControlValues, so saving does
    // not lose it.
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
    // Replaces every control with the file's values, then applies them, so the global settings
    // match the file.
    SetControlValues(ReadSettingsFile());
    ApplySettings();
}

bool TSetupForm::SaveSettings() {
    const std::string& path = Settings().settingsFile;
    std::string error;
    // Keys this dialog does not own stay as they are.
    bool saved = SaveSettingsFile(path, ControlValues(), &error);
    if (!saved) {
        // On failure the message names the path and, when one is given, the error text. The edits
        // stay in the controls.
        ShowMessage(this, QMessageBox::Critical, TranslateQ("Voreinstellungen"),
                    TranslateArgs("Die Einstellungen konnten nicht in \"%1\" gespeichert werden.",
                                  QString::fromStdString(path)) +
                        (error.empty() ? QString()
                                       : QStringLiteral("\n\n") + QString::fromStdString(error)));
    }
    // Applied whether or not the save worked, so the running program uses the edited values either
    // way.
    ApplySettings();
    return saved;
}

void TSetupForm::ApplySettings() {
    // The total-digits list is usable only while automatic digits are on.
    SelectPrecisionRange->setEnabled(CheckPrecisionRange->isChecked());
    AppSettings& settings = MutableSettings();
    // The global settings take the controls' current values, not the file's.
    settings.values = ControlValues();
    scopra::ApplySettings(settings);
    // Refreshes logo_ and the preview from the logo path.
    EditLogoExit();
}

// ---- Handlers ---------------------------------------------------------------------------

void TSetupForm::showEvent(QShowEvent* event) {
    // The radios are then set from each directory's text before the user sees them; for example,
    // "./data" checks Relative.
    PageControl1->setCurrentIndex(0);
    DirectoryExit(*dataDir_);
    DirectoryExit(*pluginDir_);
    // Every showing starts on the first page, whichever control had the focus when the
    // dialog was last closed.
    PageControl1->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

// winId creates this dialog's native window first, so windowHandle is non-null for the
// setTransientParent below.
bool TSetupForm::Execute(QWidget* owner) {
    // Kept above the owner by the desktop, though each window stands on its own.
    winId();
    QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    if (ownerWindow != nullptr && windowHandle() != nullptr) {
        // The owner needs its own native window as well before its handle can serve as the
        // transient parent.
        ownerWindow->winId();
        windowHandle()->setTransientParent(ownerWindow->windowHandle());
    }
    // The same place at every showing, wherever the user moved it last time.
    CentreOnScreen(this);
    // Blocks in a nested event loop; the result is true only for OK, since Cancel, Escape and
    // close all go through reject.
    return exec() == QDialog::Accepted;
}

void TSetupForm::ButtonOKClick() {
    // The dialog accepts even when the save failed; SaveSettings has already shown its message.
    SaveSettings();
    ApplySettings();
    accept();
}

void TSetupForm::ButtonCancelClick() {
    reject();
}

// Reloading resets the controls and the global settings to the file, so the next showing starts
// from the saved values.
void TSetupForm::reject() {
    // "Abbrechen", Escape and the window's close button all discard the edits.
    LoadSettings();
    QDialog::reject();
}

void TSetupForm::ButtonHelpClick() {
    // One topic per tab; for example, the display tab (index 2) gives kHelpContext + 3.
    ShowHelpTopic(kHelpContext + PageControl1->currentIndex() + 1);
}

void TSetupForm::SelectLanguageChange(int index) {
    // Choosing a language moves the help language along with it and sets the decimal separator:
    // the point for English, the comma for every other language.
    SelectHelp->setCurrentIndex(index);
    SelectDecimal->setCurrentIndex(index == kEnglish ? 0 : 1);
}

void TSetupForm::CheckPrecisionRangeClick() {
    SelectPrecisionRange->setEnabled(CheckPrecisionRange->isChecked());
}

void TSetupForm::DirectoryRelativeClick(DirectoryControls& dir) {
    // Guards against a repeated toggle, so a text already shown as relative is not converted
    // twice.
    if (dir.relativeShown) {
        return;
    }
    dir.relativeShown = true;
    QString text = dir.edit->text();
    // A text starting with "." is taken as relative already and left as it is.
    if (!text.startsWith(QLatin1Char('.'))) {
        dir.edit->setText(FromStd(MakeRelativePath(ToStd(text))));
    }
}

void TSetupForm::DirectoryAbsoluteClick(DirectoryControls& dir) {
    if (!dir.relativeShown) {
        return;
    }
    dir.relativeShown = false;
    // Converts the shown text back; this runs only when the edit was showing a relative path.
    dir.edit->setText(FromStd(MakeAbsolutePath(ToStd(dir.edit->text()))));
}

void TSetupForm::DirectoryExit(DirectoryControls& dir) {
    QString text = dir.edit->text();
    // The leading "." alone decides: "./data" and "../x" both count as relative.
    if (text.startsWith(QLatin1Char('.'))) {
        dir.relative->setChecked(true);
        dir.relativeShown = true;  // the text is relative already, whatever the button was
        return;
    }
    dir.absolute->setChecked(true);
    dir.relativeShown = false;
    // An empty directory becomes "/" and stays absolute.
    if (text.isEmpty()) {
        dir.edit->setText(QStringLiteral("/"));
    }
}

void TSetupForm::SetFolderChooser(FolderChooser* chooser) {
    folderChooser_ = chooser;
    for (DirectoryControls* dir : {dataDir_.get(), pluginDir_.get()}) {
        // The browse buttons are usable only while a chooser is set; passing null disables them
        // again.
        dir->browse->setEnabled(chooser != nullptr);
    }
}

void TSetupForm::DirectoryBrowse(DirectoryControls& dir, const char* germanPrompt) {
    if (folderChooser_ == nullptr) {
        return;
    }
    QString folder;
    if (folderChooser_->ChooseFolder(TranslateQ(germanPrompt), &folder)) {
        // The chosen folder keeps the form the radios show, and is converted to relative when
        // Relative is checked.
        dir.edit->setText(dir.relativeShown ? FromStd(MakeRelativePath(ToStd(folder))) : folder);
    }
    // Focus returns to the dialog and the edit whether or not a folder was chosen.
    activateWindow();
    dir.edit->setFocus();
}

void TSetupForm::EditLogoExit() {
    QString path = EditLogo->text();
    QPixmap picture;
    // Only an existing regular file is loaded; an empty path, a folder, a missing file or an
    // unreadable image leaves the picture null.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        picture.load(path);
    }
    // logo_ is replaced every time, so a failed load also clears what LogoPicture returns.
    logo_ = picture;
    if (picture.isNull()) {
        CustomImage->clear();
        return;
    }
    // Fitted inside the contents area with its aspect ratio kept; for example, a 200 by 100 image
    // in a square area of side s becomes s by s/2.
    CustomImage->setPixmap(picture.scaled(CustomImage->contentsRect().size(), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
}

QPixmap TSetupForm::LogoPicture() const {
    return logo_;
}

void TSetupForm::SpeedButtonLogoClick() {
    // With no logo set, the file dialog starts in the personal folder; otherwise it starts at the
    // current logo path.
    QString start = EditLogo->text().isEmpty() ? PersonalFolder() : EditLogo->text();
    QString filter = TranslateQ("Bilder") + QStringLiteral(" (*.bmp *.png *.jpg *.jpeg);;") +
                     TranslateQ("Bitmaps") + QStringLiteral(" (*.bmp);;") +
                     TranslateQ("Alle Dateien") + QStringLiteral(" (*)");
    // Qt's own file dialog, which speaks the interface language (a desktop's would not).
    QString file = QFileDialog::getOpenFileName(this, TranslateQ("Anwender-Logo"), start, filter,
                                                nullptr, QFileDialog::DontUseNativeDialog);
    // Cancelling the file dialog returns an empty name and leaves the logo unchanged.
    if (!file.isEmpty()) {
        EditLogo->setText(file);
        EditLogoExit();
    }
}

void TSetupForm::PickColor(ColorSquare* square) {
    // Qt's own colour dialog (solid colours), so that it speaks the interface language and
    // can carry a help button.
    QColorDialog dialog(square->Color(), this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    dialog.setWindowTitle(TranslateQ("Farbe"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // The help button is added only if Qt's dialog has a button box to hold it; it opens the
    // display tab's topic.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
        help->setObjectName(QStringLiteral("ButtonHelp"));
        connect(help, &QPushButton::clicked, &dialog,
                [] { ShowHelpTopic(kHelpContext + kDisplayPage + 1); });
    }
    // Only an accepted, valid colour replaces the square's colour; Cancel keeps the old one.
    if (dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid()) {
        square->SetColor(dialog.selectedColor());
    }
}

}  // namespace scopra
