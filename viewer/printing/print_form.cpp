#include "printing/print_form.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/settings.h"
#include "frame/ui_language.h"
#include "printing/pdf_output.h"
#include "printing/printer_dialog_form.h"
#include "printing/report_logo.h"
#include "util/trace.h"

namespace scopra {

TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TPrintForm"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setMinimumWidth(300);
    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    layout->addWidget(ProgressBar);
    layout->addWidget(ButtonCancel, 0, Qt::AlignHCenter);
    connect(ButtonCancel, &QPushButton::clicked, this, &TPrintForm::ButtonCancelClick);
    AskPdfFileName = [this](const QString& suggestion) {
        return QFileDialog::getSaveFileName(this, TranslateQ("PDF-Datei speichern"), suggestion,
                                            QStringLiteral("PDF (*.pdf)"));
    };
    ShowErrorMessage = [this](const QString& text) {
        QMessageBox::critical(this, windowTitle(), text, QMessageBox::Ok);
    };
    RetranslateUi();
}

TPrintForm::~TPrintForm() = default;

void TPrintForm::RetranslateUi() {
    setWindowTitle(TranslateQ("Drucken"));
    ButtonCancel->setText(TranslateQ("Abbrechen"));
}

void TPrintForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QDialog::changeEvent(event);
}

void TPrintForm::reject() {
    ButtonCancelClick();
}

void TPrintForm::ButtonCancelClick() {
    cancelled_ = true;
}

void TPrintForm::PrintProtocols(const QStringList& paths, const QList<bool>& selected) {
    if (!PrintOK()) {
        return;
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (printAll_ || (i < selected.size() && selected[i])) {
            AddFile(paths[i], printKind_);
        }
    }
    StartPrint();
}

bool TPrintForm::PrintOK() {
    TraceText(">>> PrintOK");
    pageFiles_.clear();
    listFiles_.clear();
    familyFiles_.clear();
    reportLanguage_ = ReportLanguageFor(UiLanguage());
    if (printerDialog_ == nullptr || !printerDialog_->Execute()) {
        return false;
    }
    const PrintChoices& choices = printerDialog_->Choices();
    printAll_ = choices.printAll;
    printKind_ = static_cast<int>(choices.kind);
    return true;
}

void TPrintForm::AddFile(const QString& path, int kind) {
    TraceText(">>> AddFile");
    const std::string file = QFile::encodeName(path).toStdString();
    switch (kind) {
        case 1:
            pageFiles_.push_back(file);
            break;
        case 2:
            listFiles_.push_back(file);
            break;
        case 3:
            familyFiles_.push_back(file);
            break;
        default:
            break;
    }
}

void TPrintForm::StartPrint() {
    TraceText(">>> StartPrint");
    ProgressBar->setRange(0, 0);
    ProgressBar->setValue(0);
    cancelled_ = false;
    lastPages_ = 0;
    show();
    PrintOne(ReportKind::Page, pageFiles_);
    PrintOne(ReportKind::List, listFiles_);
    PrintOne(ReportKind::Family, familyFiles_);
    hide();
}

ReportHeadInfo TPrintForm::HeadInfo(const PrintChoices& choices) const {
    const AppSettings& settings = Settings();
    ReportHeadInfo head;
    head.userName = QString::fromStdString(settings.values.userName);
    head.company = QString::fromStdString(settings.values.company);
    head.copyright = QString::fromStdString(settings.values.copyright);
    head.programName = QString::fromStdString(settings.programName);
    head.versionText = QString::fromStdString(settings.versionText);
    if (!settings.values.logo.empty()) {
        head.logo = LoadReportLogo(settings.values.logo);
    }
    head.paperName = choices.paperName;
    head.printerName = choices.printer;
    head.reportLanguage = reportLanguage_;
    return head;
}

void TPrintForm::PrintOne(ReportKind kind, std::vector<std::string>& files) {
    if (files.empty() || printerDialog_ == nullptr || cancelled_) {
        files.clear();
        return;
    }
    const PrintChoices& choices = printerDialog_->Choices();
    const ReportHeadInfo head = HeadInfo(choices);
    ReportOptions options;
    options.zoomMode = choices.zoomMode;
    options.colorMode = choices.colorMode;
    options.pageLimit = choices.pageLimit;
    options.copies = choices.copies;
    options.collate = choices.collation;
    options.anyComponent = Settings().values.compare != 0;
    options.numberFormat = Settings().numberFormat;
    options.curveColors = {Settings().values.good1, Settings().values.bad1};
    options.frameLeftMm = choices.frameLeftMm;
    options.frameTopMm = choices.frameTopMm;

    if (kind == ReportKind::Family) {
        // One page: the bar reads page 1 of 1.
        ProgressBar->setRange(0, 1);
        ProgressBar->setValue(1);
    }
    if (choices.preview) {
        Preview(kind, files, choices, head, options);
    } else if (choices.printer == kPdfPrinterName) {
        const QString path =
            AskPdfFileName(QDir::home().filePath(ReportJobName(kind) + QStringLiteral(".pdf")));
        if (!path.isEmpty()) {
            ReportResult result;
            QString error;
            if (WriteReportPdf(path, choices.paper, kind, files, head, options, this, &result,
                               &error, choices.pdfa)) {
                lastPages_ += result.pagesPrinted;
            } else if (!result.cancelled) {
                ShowErrorMessage(
                    TranslateArgs("Die Datei \"%1\" konnte nicht geschrieben werden.", path) +
                    QStringLiteral("\n") + error);
            }
        }
    } else {
        PrintToPrinter(kind, files, choices, head, options);
    }
    files.clear();
}

void TPrintForm::PrintToPrinter(ReportKind kind, const std::vector<std::string>& files,
                                const PrintChoices& choices, const ReportHeadInfo& head,
                                ReportOptions options) {
    QPrinter printer(QPrinterInfo::printerInfo(choices.printer), QPrinter::HighResolution);
    printer.setDocName(ReportJobName(kind));
    printer.setFullPage(true);
    printer.setPageSize(choices.paper);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setCopyCount(choices.copies);
    printer.setCollateCopies(choices.collation);
    // A printer that makes its copies itself gets the pages once.
    if (printer.supportsMultipleCopies()) {
        options.copies = 1;
    }
    const ReportResult result = PrintReport(kind, files, printer, head, options, this);
    lastPages_ += result.pagesPrinted;
}

void TPrintForm::Preview(ReportKind kind, const std::vector<std::string>& files,
                         const PrintChoices& choices, const ReportHeadInfo& head,
                         const ReportOptions& options) {
    QPrinter printer(QPrinter::HighResolution);
    if (choices.printer != kPdfPrinterName) {
        printer.setPrinterName(choices.printer);
    }
    printer.setDocName(ReportJobName(kind));
    printer.setFullPage(true);
    printer.setPageSize(choices.paper);
    printer.setPageOrientation(QPageLayout::Portrait);
    ReportOptions once = options;
    once.copies = 1;  // the preview shows each page once
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(TranslateQ("Vorschau"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
        const ReportResult result = PrintReport(kind, files, *target, head, once, this);
        lastPages_ = result.pagesPrinted;
    });
    hide();
    preview.resize(900, 1000);
    preview.exec();
}

void TPrintForm::OutputStarting(int pageCount) {
    ProgressBar->setRange(0, std::max(1, pageCount));
    ProgressBar->setValue(0);
}

bool TPrintForm::PageStarting(int page, int pageCount) {
    ProgressBar->setValue(std::min(page, ProgressBar->maximum()));
    setWindowTitle(TranslateArgs("Seite %1 von %2", page, pageCount));
    QApplication::processEvents();
    return !cancelled_;
}

bool TPrintForm::Yield() {
    QApplication::processEvents();
    return !cancelled_;
}

}  // namespace scopra
