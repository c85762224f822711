/*
 * A fixed-size, application-modal progress box with a bar, a status line and a cancel button.
 * Start resets and centres it before each run, and the Set methods update it as the run proceeds.
 * The cancel button, Escape and the close button all go through ButtonCancelClick, which disables
 * the button and emits cancelRequested without hiding the box. Texts are retranslated whenever the
 * language changes.
 */
#include "selection/abort_form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "util/translate.h"

namespace scopra {
namespace {

// Child geometry derives from this size: bar and label are 385 - 32 = 353 wide at x 16, and the
// button sits at x (385 - 96) / 2 = 144, y 120 - 44 = 76.
constexpr int kClientWidth = 385;
constexpr int kClientHeight = 120;

}  // namespace

TAbortForm::TAbortForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TAbortForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kClientWidth, kClientHeight);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(16, 16, kClientWidth - 32, 20);
    ProgressBar->setTextVisible(false);

    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setGeometry(16, 44, kClientWidth - 32, 20);
    LabelStatus->setTextFormat(Qt::PlainText);

    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry((kClientWidth - 96) / 2, kClientHeight - 44, 96, 28);
    ButtonCancel->setDefault(true);
    connect(ButtonCancel, &QPushButton::clicked, this, &TAbortForm::ButtonCancelClick);

    RetranslateUi();
}

void TAbortForm::Start() {
    LabelStatus->clear();
    // A range of 0 to 1 at value 0 shows an empty bar rather than the busy animation a zero
    // maximum would give.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    // Without a primary screen the box keeps its previous position.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + area.width() / 2 - width() / 2,
             area.y() + area.height() / 2 - height() / 2);
    }
    // Re-enabled because a previous cancel left the button disabled.
    ButtonCancel->setEnabled(true);
    show();
    raise();
    ButtonCancel->setFocus();
}

void TAbortForm::SetMaximum(int maximum) {
    // A bar whose maximum is 0 would show Qt's busy animation; it stays an empty bar.
    ProgressBar->setRange(0, std::max(1, maximum));
}

void TAbortForm::SetPosition(int position) {
    ProgressBar->setValue(position);
}

void TAbortForm::SetStatus(const QString& text) {
    // Elided in the middle to the label's width, so a long path keeps both its start and its file
    // name.
    LabelStatus->setText(
        LabelStatus->fontMetrics().elidedText(text, Qt::ElideMiddle, LabelStatus->width()));
}

void TAbortForm::ButtonCancelClick() {
    // The box stays, with its button pressed for good, until the search has stopped.
    ButtonCancel->setEnabled(false);
    emit cancelRequested();
}

// QDialog::reject is not called, so Escape and the close button request cancellation but leave the
// box shown.
void TAbortForm::reject() {
    ButtonCancelClick();
}

void TAbortForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QDialog::changeEvent(event);
}

void TAbortForm::RetranslateUi() {
    setWindowTitle(QString::fromStdString(Translate("Messprotokolle durchsuchen")));
    ButtonCancel->setText(QString::fromStdString(Translate("Abbrechen")));
}

}  // namespace scopra
