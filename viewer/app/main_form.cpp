#include "app/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include "frame/help.h"
#include "frame/settings.h"
#include "frame/ui_language.h"
#include "frame/window_positions.h"
#include "protocol/dictionary.h"
#include "util/paths.h"

namespace scopra {
namespace {

// Key under which this window's placement is saved and restored.
const QString kPositionKey = QStringLiteral("Viewer");
// Help topic that F1 opens in this window.
constexpr int kHelpTopic = 1000;

}  // namespace

QString TMainForm::CopyrightLine() {
    return QStringLiteral("© 2026 Ostrak");
}

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);

    Label1 = new QLabel(QStringLiteral("Scopra"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont nameFont = Label1->font();
    nameFont.setPixelSize(43);
    nameFont.setBold(true);
    Label1->setFont(nameFont);
    Label1->setAlignment(Qt::AlignCenter);

    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelCopyright = new QLabel(this);
    LabelCopyright->setObjectName(QStringLiteral("LabelCopyright"));
    LabelCopyright->setAlignment(Qt::AlignCenter);
    QFont smallFont = LabelCopyright->font();
    smallFont.setPointSizeF(smallFont.pointSizeF() * 0.85);
    LabelCopyright->setFont(smallFont);
    LabelVersion->setFont(smallFont);

    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->setSpacing(6);
    layout->addWidget(Label1);
    layout->addWidget(LabelVersion);
    layout->addWidget(LabelCopyright);
    layout->addSpacing(6);
    layout->addWidget(BitBtn2);
    layout->addWidget(BitBtn1);
    layout->addWidget(Button1);
    setTabOrder(BitBtn2, BitBtn1);
    setTabOrder(BitBtn1, Button1);

    connect(BitBtn2, &QPushButton::clicked, this, &TMainForm::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TMainForm::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, [] { ShowHelpTopic(kHelpTopic); });

    // FormCreate: the dictionary beside the program (same base name, extension ".mld").
    MutableSettings().programName = "Scopra";
    const Directories& dirs = ProgramDirectories();
    // Without a known program folder, no dictionary is loaded or installed.
    if (!dirs.programDir.empty()) {
        AppDictionary().LoadFile(DictionaryPathFor(dirs.programDir + dirs.programName));
        InstallDictionary();
    }
    LabelCopyright->setText(CopyrightLine());
    LabelVersion->setText(QString::fromStdString(Settings().versionText));
    // Called before the first fixed size, so that the size fits the translated button texts.
    RetranslateUi();
    // At least 209 by 172 pixels, larger when the layout needs more.
    setFixedSize(sizeHint().expandedTo(QSize(209, 172)));
    // Only the left-top corner is restored; the size always comes from the layout.
    RestoreWindowPlacement(this, kPositionKey, PlacementParts::LeftTop);
}

TMainForm::~TMainForm() {
    // The position is written when the window is destroyed, not when it closes, so a close that
    // quits the program still keeps it.
    SaveWindowPlacement(this, kPositionKey, PlacementParts::LeftTop);
}

void TMainForm::RetranslateUi() {
    setWindowTitle(QStringLiteral("Scopra"));
    BitBtn2->setText(TranslateQ("Öffnen ..."));
    BitBtn2->setToolTip(TranslateQ("Messprotokolle suchen und öffnen"));
    BitBtn1->setText(TranslateQ("Setup ..."));
    BitBtn1->setToolTip(TranslateQ("Voreinstellungen"));
    Button1->setText(TranslateQ("Beenden"));
    // The buttons' texts decide the width; the window grows when a language needs it.
    if (testAttribute(Qt::WA_WState_Created)) {
        // Runs only once the native window exists; during the constructor's call the constructor
        // sets the size itself afterwards.
        setFixedSize(sizeHint().expandedTo(QSize(209, 172)));
    }
}

// Any LanguageChange event this causes reaches changeEvent below, which retranslates this window.
void TMainForm::ApplyLanguage() {
    // The preferences keep the settings' values equal to their controls' outside a showing.
    SetUiLanguage(Settings().values.language);
}

void TMainForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(event);
}

void TMainForm::showEvent(QShowEvent* event) {
    // Done before the base show handling, so the very first showing is already in the chosen
    // language.
    ApplyLanguage();
    QWidget::showEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program, whatever else is open.
    QWidget::closeEvent(event);
    // The application does not end when its last window closes, so this call is what ends it; a
    // refused close leaves it running.
    if (event->isAccepted()) {
        QApplication::quit();
    }
}

void TMainForm::BitBtn2Click() {
    emit openDialogRequested();
}

void TMainForm::BitBtn1Click() {
    // Passes itself as owner, so the preferences are kept above this window.
    emit setupRequested(this);
}

void TMainForm::Button1Click() {
    close();
}

}  // namespace scopra
