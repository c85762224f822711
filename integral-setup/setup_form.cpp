/*
 * Builds and runs the Setup dialog. BuildUi creates the two groups of fields, the link label and
 * the buttons, and connects the buttons to ButtonOKClick and ButtonCancelClick. Each time the
 * dialog is shown, FormShow loads the settings document from files_ and fills the fields through
 * ReadSetupValues. On OK the fields are gathered into a SetupValues, written over a freshly loaded
 * document by WriteSetupValues and saved with SaveSetupDocument; the dialog closes only when both
 * succeed. Name and mask fields pass through Windows-1252 conversion in both directions, while the
 * three number fields are copied as they stand.
 */
#include "integral-setup/setup_form.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <scopra/plugin_contract.h>
#include "integral-setup/setup_values.h"
#include "protocol/protocol_ini.h"
#include "util/codepage.h"

namespace scopra::setup {
namespace {

// The index of each entry is the style value that is read and written, because the combo box gets
// its items in this order; reordering the entries changes which style a saved number selects.
constexpr const char* kStyles[kStyleCount] = {"Absolute (Zero)", "Last curve point",
                                              "X-Maximum of curve", "Y-Minimum of curve",
                                              "Y-Maximum of curve"};

// The file holds Windows-1252 bytes; the fields show Unicode.
QString FromFile(const std::string& bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}
std::string ToFile(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

}  // namespace

TMainForm::TMainForm(SettingsFiles files, char decimalPoint, QWidget* parent)
    : QDialog(parent), files_(std::move(files)), decimalPoint_(decimalPoint) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Setup for Tarvex-PlugIn \"Integral\""));
    // Only a title, the system menu and a close button are requested for the window frame.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    BuildUi();
    layout()->activate();
    // layout()->activate() must run first so that sizeHint covers the built widgets; the dialog
    // then gets a fixed size of at least 441 by 361 and cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(441, 361)));
}

void TMainForm::BuildUi() {
    auto* layout = new QVBoxLayout(this);
    // Each line edit is parented to the dialog, so Qt deletes it with the dialog, and it carries
    // the member's name as its object name.
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };

    GroupBoxIntegral = new QGroupBox(QStringLiteral("Integral calculation"), this);
    auto* integral = new QFormLayout(GroupBoxIntegral);
    EditComponent = edit("EditComponent");
    EditMinLimit = edit("EditMinLimit");
    EditMaxLimit = edit("EditMaxLimit");
    ComboRefStyle = new QComboBox(this);
    ComboRefStyle->setObjectName(QStringLiteral("ComboRefStyle"));
    // Items are added in kStyles order, so currentIndex equals the stored style value.
    for (const char* style : kStyles) {
        ComboRefStyle->addItem(QString::fromLatin1(style));
    }
    EditOffset = edit("EditOffset");
    integral->addRow(QStringLiteral("Component mask"), EditComponent);
    integral->addRow(QStringLiteral("Minimum curve area"), EditMinLimit);
    integral->addRow(QStringLiteral("Maximum curve area"), EditMaxLimit);
    integral->addRow(QStringLiteral("Reference point"), ComboRefStyle);
    integral->addRow(QStringLiteral("Offset to reference"), EditOffset);
    layout->addWidget(GroupBoxIntegral);

    GroupBoxGeneral = new QGroupBox(QStringLiteral("General settings"), this);
    auto* general = new QFormLayout(GroupBoxGeneral);
    EditMinimum = edit("EditMinimum");
    EditMaximum = edit("EditMaximum");
    EditNameArea = edit("EditNameArea");
    EditNameRef = edit("EditNameRef");
    EditNameWidth = edit("EditNameWidth");
    general->addRow(QStringLiteral("Name for \"Minimum\""), EditMinimum);
    general->addRow(QStringLiteral("Name for \"Maximum\""), EditMaximum);
    general->addRow(QStringLiteral("Name for \"Curve area\""), EditNameArea);
    general->addRow(QStringLiteral("Name for \"Reference point\""), EditNameRef);
    general->addRow(QStringLiteral("Name for \"Curve width\""), EditNameWidth);
    layout->addWidget(GroupBoxGeneral);

    auto* bottom = new QHBoxLayout();
    // The label is plain text, not a rich-text link; clicks reach eventFilter through
    // installEventFilter, and SetLinkColor gives it the look of a link.
    LabelWWW = new QLabel(WebAddress(), this);
    LabelWWW->setObjectName(QStringLiteral("LabelWWW"));
    LabelWWW->setCursor(Qt::PointingHandCursor);
    LabelWWW->setToolTip(QStringLiteral("https://") + WebAddress());
    LabelWWW->installEventFilter(this);
    SetLinkColor("blue");
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // No button reacts to the Enter key; Escape cancels (QDialog's reject).
    for (QPushButton* b : {ButtonOK, ButtonCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    bottom->addWidget(LabelWWW);
    bottom->addStretch(1);
    bottom->addWidget(ButtonOK);
    bottom->addWidget(ButtonCancel);
    layout->addLayout(bottom);

    // The first group top to bottom; in the second the names of area, reference and width,
    // then minimum and maximum; then the buttons.
    QWidget* order[] = {EditComponent, EditMinLimit, EditMaxLimit, ComboRefStyle,
                        EditOffset,    EditNameArea, EditNameRef,  EditNameWidth,
                        EditMinimum,   EditMaximum,  ButtonOK,     ButtonCancel};
    // Each call places order[i + 1] after order[i], so twelve widgets need eleven calls.
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }

    connect(ButtonOK, &QPushButton::clicked, this, &TMainForm::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TMainForm::ButtonCancelClick);
}

QString TMainForm::WebAddress() {
    // Built from data and size because a string_view need not end in a zero.
    return QString::fromLatin1(kMakerWebAddress.data(),
                               static_cast<qsizetype>(kMakerWebAddress.size()));
}

void TMainForm::SetLinkColor(const char* color) {
    LabelWWW->setStyleSheet(
        QStringLiteral("color: %1; text-decoration: underline;").arg(QString::fromLatin1(color)));
}

// Pressing on the label darkens it to navy and releasing restores blue. The address opens only
// when the release point is still inside the label, so dragging off before releasing cancels it.
// The event is always passed on to the base class.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabelWWW) {
        if (event->type() == QEvent::MouseButtonPress) {
            SetLinkColor("navy");
        } else if (event->type() == QEvent::MouseButtonRelease) {
            SetLinkColor("blue");
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (LabelWWW->rect().contains(mouse->position().toPoint())) {
                QDesktopServices::openUrl(QUrl(QStringLiteral("https://") + WebAddress()));
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent* event) {
    // FormShow runs after the base class on every show, so the fields are read from the file again
    // each time.
    QDialog::showEvent(event);
    FormShow();
}

void TMainForm::FormShow() {
    const ProtocolIni ini = LoadSetupDocument(files_);
    const SetupValues v = ReadSetupValues(ini, decimalPoint_);
    EditMinimum->setText(FromFile(v.minimumName));
    EditMaximum->setText(FromFile(v.maximumName));
    EditNameArea->setText(FromFile(v.areaName));
    EditNameRef->setText(FromFile(v.referenceName));
    EditNameWidth->setText(FromFile(v.widthName));
    EditComponent->setText(FromFile(v.component));
    EditMinLimit->setText(QString::fromStdString(v.minArea));
    EditMaxLimit->setText(QString::fromStdString(v.maxArea));
    // A style of -1, which ReadSetupValues gives for unknown values, leaves the combo box with no
    // selection; OK then writes -1 back.
    ComboRefStyle->setCurrentIndex(v.style);
    EditOffset->setText(QString::fromStdString(v.offset));
}

QString TMainForm::NotANumberMessage(const QString& text) {
    // The German text is chosen only when the system locale's language is German; `text` replaces
    // %1 in either text.
    const QString format = QLocale::system().language() == QLocale::German
                               ? QStringLiteral("'%1' ist kein gültiger Gleitkommawert")
                               : QStringLiteral("'%1' is not a valid floating point value");
    return format.arg(text);
}

void TMainForm::ButtonOKClick() {
    // Keys Setup does not know are kept from the file the dialog showed.
    ProtocolIni ini = LoadSetupDocument(files_);
    SetupValues v;
    v.minimumName = ToFile(EditMinimum->text());
    v.maximumName = ToFile(EditMaximum->text());
    v.areaName = ToFile(EditNameArea->text());
    v.referenceName = ToFile(EditNameRef->text());
    v.widthName = ToFile(EditNameWidth->text());
    v.component = ToFile(EditComponent->text());
    v.minArea = EditMinLimit->text().toStdString();
    v.maxArea = EditMaxLimit->text().toStdString();
    v.offset = EditOffset->text().toStdString();
    v.style = ComboRefStyle->currentIndex();
    // WriteSetupValues returns the first number text that fails to parse (minimum area, then
    // maximum area, then offset) before writing anything. The document is therefore untouched, and
    // the dialog stays open for correction.
    if (std::optional<std::string> bad = WriteSetupValues(ini, v, decimalPoint_)) {
        QMessageBox::critical(this, windowTitle(), NotANumberMessage(QString::fromStdString(*bad)));
        return;
    }
    std::string error;
    if (!SaveSetupDocument(ini, files_, &error)) {
        // Nothing is lost: the old file is as it was and the dialog stays open.
        QMessageBox::critical(this, windowTitle(),
                              QStringLiteral("The settings could not be saved.\n%1")
                                  .arg(QString::fromStdString(error)));
        return;
    }
    // The dialog closes only after the values were written and the file was saved.
    accept();
}

void TMainForm::ButtonCancelClick() {
    // Closes the dialog without reading the fields or touching the file.
    reject();
}

}  // namespace scopra::setup
