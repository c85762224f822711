/*
 * Runs print jobs from a small progress dialog. PrintProtocols asks the printer dialog for choices
 * through PrintOK and sorts the chosen files by kind into page, list and family lists. StartPrint
 * then shows the form, and PrintNext works through the kinds in that order. PrintOne either shows
 * a preview on the GUI thread or starts a background job that writes a PDF or prints. That job
 * shares an Output object with the form: BackgroundWork's progress signal drives
 * ShowOutputProgress, and its finished signal calls OutputEnded, which counts pages or reports an
 * error before returning to PrintNext. printing_ refuses a second run until printingDone is
 * emitted.
 */
#include "printing/print_form.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <stop_token>
#include <utility>

#include "frame/background_work.h"
#include "frame/message_box.h"
#include "frame/settings.h"
#include "frame/ui_language.h"
#include "printing/pdf_output.h"
#include "printing/printer_dialog_form.h"
#include "printing/report_logo.h"

namespace scopra {
namespace {

// The frame the window manager put around `window`; none while it is unknown or makes no
// sense (right after a window appears).
QMargins FrameOf(const QWidget* window) {
    // The frame is the difference between the outer frame geometry and the client geometry. A
    // negative side, or one thicker than 100 px, is treated as unknown, and so is the frame of a
    // hidden window.
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    constexpr int kThickestFrame = 100;
    const bool sane =
        std::min({frame.left(), frame.top(), frame.right(), frame.bottom()}) >= 0 &&
        std::max({frame.left(), frame.top(), frame.right(), frame.bottom()}) <= kThickestFrame;
    return window->isVisible() && sane ? frame : QMargins();
}

// Puts `window` at its `wished` size where the screen has room, else smaller, wholly on the
// available area of `screen` with `frame` around it, centred on `centre` as far as it can be.
void FitOnScreen(QWidget* window, const QScreen* screen, QSize wished, QMargins frame,
                 QPoint centre) {
    const QRect area = screen->availableGeometry();
    // The client size shrinks to fit the available area minus the frame. The framed rectangle is
    // centred on centre and then clamped onto the area. When it is wider than the area, the max
    // pins it to the area's left edge. For example, area 0–1920 with an outer width of 920 centred
    // at 1800 gives left 1340, clamped to 1000.
    const QSize size = wished.boundedTo(area.size().shrunkBy(frame));
    QRect outer(QPoint(), size.grownBy(frame));
    outer.moveCenter(centre);
    outer.moveLeft(std::clamp(outer.left(), area.left(),
                              std::max(area.left(), area.left() + area.width() - outer.width())));
    outer.moveTop(std::clamp(outer.top(), area.top(),
                             std::max(area.top(), area.top() + area.height() - outer.height())));
    // setGeometry places the client area, so the frame's left and top are added back.
    window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size));
}

// The preview at its usual 900 x 1000 pixels where the screen has room, else smaller, and
// wholly on the screen of the window printed from, frame included. Before its first showing
// the preview's frame is unknown: it gets the frame of the window printed from, and once the
// window manager has framed it, it is fitted again by its own.
void PlacePreview(QWidget* preview, const QWidget* from) {
    const QScreen* screen = from != nullptr ? from->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        preview->resize(900, 1000);
        return;
    }
    const QPoint centre =
        from != nullptr ? from->frameGeometry().center() : screen->availableGeometry().center();
    FitOnScreen(preview, screen, QSize(900, 1000), from != nullptr ? FrameOf(from) : QMargins(),
                centre);
    // This second fit runs only once the preview has a real frame and that frame sticks out of its
    // screen's available area.
    const auto refit = [preview] {
        const QMargins frame = FrameOf(preview);
        const QScreen* shownOn = preview->screen();
        if (shownOn == nullptr || frame.isNull() ||
            shownOn->availableGeometry().contains(preview->frameGeometry())) {
            return;
        }
        FitOnScreen(preview, shownOn, preview->size(), frame, preview->frameGeometry().center());
    };
    constexpr int kFramingDelayMs = 300;
    // Both timers use the preview as their context, so they do not fire once it is destroyed. They
    // run inside exec's event loop: once straight away, and once after 300 ms for frames that are
    // added later.
    QTimer::singleShot(0, preview, refit);
    QTimer::singleShot(kFramingDelayMs, preview, refit);
}

}  // namespace

// Off unless asked for (QT_LOGGING_RULES="scopra.print.debug=true"): what a print run covers.
namespace {
// The default level is QtInfoMsg, so qCDebug output stays off unless logging rules enable it.
Q_LOGGING_CATEGORY(lcPrint, "scopra.print", QtInfoMsg)
}  // namespace

// One report drawn off the GUI thread: how far the drawing has come, and what it gave.
struct TPrintForm::Output : ReportProgress {
    // Set by the drawing thread; read by the form while it draws.
    std::atomic<int> pageCount{-1};
    // pageCount stays −1 until OutputStarting, and page stays 0 until the first page starts.
    // ShowOutputProgress waits on both.
    std::atomic<int> page{0};
    // The job lambda copies its stop token in here before drawing, so PageStarting and Yield can
    // see a cancel.
    std::stop_token stop;  // the drawing thread's own

    // Set up by the form before the drawing starts.
    QString pdfPath;  // empty: a printer
    std::unique_ptr<QPrinter> printer;
    // Written by the drawing thread, read by the form once it has ended.
    ReportResult result;
    bool pdfWritten = false;
    QString error;

    void OutputStarting(int count) override { pageCount.store(count); }
    // The drawing thread calls these overrides. A false return asks the report to stop, once
    // Cancel has requested a stop.
    bool PageStarting(int number, int) override {
        page.store(number);
        return !stop.stop_requested();
    }
    bool Yield() override { return !stop.stop_requested(); }
};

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
    work_ = new BackgroundWork(this);
    connect(work_, &BackgroundWork::progress, this, &TPrintForm::ShowOutputProgress);
    connect(work_, &BackgroundWork::finished, this, &TPrintForm::OutputEnded);
    // AskPdfFileName and ShowErrorMessage are replaceable members; by default they open the file
    // dialog and the error box.
    AskPdfFileName = [this](const QString& suggestion) {
        return QFileDialog::getSaveFileName(this, TranslateQ("PDF-Datei speichern"), suggestion,
                                            QStringLiteral("PDF (*.pdf)"));
    };
    ShowErrorMessage = [this](const QString& text) {
        ShowMessage(this, QMessageBox::Critical, windowTitle(), text);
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

// Escape or closing the window cancels the running output instead of closing the form.
void TPrintForm::reject() {
    ButtonCancelClick();
}

// cancelled_ makes PrintOne skip the remaining kinds, while Cancel asks the running job to stop.
void TPrintForm::ButtonCancelClick() {
    cancelled_ = true;
    work_->Cancel();
}

void TPrintForm::PrintProtocols(const QStringList& paths, const QList<bool>& selected) {
    if (printing_ || !PrintOK()) {
        return;
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Unless everything is printed, a path is added only if selected has an entry for its
        // index and that entry is true.
        if (printAll_ || (i < selected.size() && selected[i])) {
            AddFile(paths[i], printKind_);
        }
    }
    StartPrint();
}

bool TPrintForm::PrintOK() {
    // The lists are emptied and the report language is set even when the dialog is then cancelled.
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
    const std::string file = QFile::encodeName(path).toStdString();
    // The numbers follow the kind cast from the printer dialog's choices: 1 page, 2 list, 3
    // family. Other kinds are dropped.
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
    if (printing_) {
        return;
    }
    qCDebug(lcPrint) << "printing" << pageFiles_.size() << "pages," << listFiles_.size()
                     << "list rows," << familyFiles_.size() << "family protocols";
    // A range of 0 to 0 shows a busy bar until the page count is known.
    ProgressBar->setRange(0, 0);
    ProgressBar->setValue(0);
    cancelled_ = false;
    lastPages_ = 0;
    printing_ = true;
    nextKind_ = 0;
    show();
    PrintNext();
}

void TPrintForm::PrintNext() {
    constexpr ReportKind kOrder[] = {ReportKind::Page, ReportKind::List, ReportKind::Family};
    // nextKind_ keeps its place across OutputEnded. std::exchange empties each list, so every kind
    // is output at most once. The loop ends after the last kind, when the form hides and
    // printingDone is emitted.
    while (nextKind_ < std::size(kOrder)) {
        const ReportKind kind = kOrder[nextKind_++];
        std::vector<std::string>& files = kind == ReportKind::Page   ? pageFiles_
                                          : kind == ReportKind::List ? listFiles_
                                                                     : familyFiles_;
        if (PrintOne(kind, std::exchange(files, {}))) {
            return;  // OutputEnded comes back here
        }
    }
    hide();
    printing_ = false;
    emit printingDone();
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

// Returns true only when a background job has started. An empty list, a cancel, a preview or an
// unchosen PDF name returns false, and PrintNext moves on to the next kind.
bool TPrintForm::PrintOne(ReportKind kind, std::vector<std::string> files) {
    if (files.empty() || printerDialog_ == nullptr || cancelled_) {
        return false;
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
    options.envelope = choices.envelope;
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
        return false;
    }
    auto output = std::make_shared<Output>();
    BackgroundWork::Job draw;
    if (choices.printer == kPdfPrinterName) {
        output->pdfPath =
            AskPdfFileName(QDir::home().filePath(ReportJobName(kind) + QStringLiteral(".pdf")));
        if (output->pdfPath.isEmpty()) {
            return false;
        }
        // The lambda runs on the drawing thread, so it takes copies of everything it needs. The
        // shared_ptr keeps Output alive for both sides.
        draw = [output, paper = choices.paper, kind, files = std::move(files), head, options,
                pdfa = choices.pdfa](const std::stop_token& stop) {
            output->stop = stop;
            output->pdfWritten =
                WriteReportPdf(output->pdfPath, paper, kind, files, head, options, output.get(),
                               &output->result, &output->error, pdfa);
        };
    } else {
        output->printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(choices.printer),
                                                     QPrinter::HighResolution);
        QPrinter& printer = *output->printer;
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
        draw = [output, kind, files = std::move(files), head,
                options](const std::stop_token& stop) {
            output->stop = stop;
            output->result =
                PrintReport(kind, files, *output->printer, head, options, output.get());
        };
    }
    // shownPageCount_ = −1 forces the bar's range to be set on the first progress that has a
    // count.
    output_ = output;
    shownPageCount_ = -1;
    work_->Start(std::move(draw));
    return true;
}

void TPrintForm::ShowOutputProgress() {
    if (!output_) {
        return;
    }
    const int pageCount = output_->pageCount.load();
    if (pageCount < 0) {
        return;
    }
    if (pageCount != shownPageCount_) {
        shownPageCount_ = pageCount;
        // The maximum is at least 1, so a count of 0 still gives a valid range, and the page value
        // is clamped to it.
        ProgressBar->setRange(0, std::max(1, pageCount));
        ProgressBar->setValue(0);
    }
    if (const int page = output_->page.load(); page > 0) {
        ProgressBar->setValue(std::min(page, ProgressBar->maximum()));
        // Numbers as texts: QString::arg(int, int) would take the second for a field width.
        setWindowTitle(TranslateArgs("Seite %1 von %2", page, pageCount));
    }
}

void TPrintForm::OutputEnded() {
    // output_ was set in PrintOne before the job started. Pages are counted for printer output or
    // a written PDF. A PDF that failed without a cancel gets an error message; a cancel stays
    // silent.
    const std::shared_ptr<Output> output = std::exchange(output_, nullptr);
    if (output->pdfPath.isEmpty() || output->pdfWritten) {
        lastPages_ += output->result.pagesPrinted;
    } else if (!output->result.cancelled) {
        ShowErrorMessage(
            TranslateArgs("Die Datei \"%1\" konnte nicht geschrieben werden.", output->pdfPath) +
            QStringLiteral("\n") + output->error);
    }
    PrintNext();
}

void TPrintForm::Preview(ReportKind kind, const std::vector<std::string>& files,
                         const PrintChoices& choices, const ReportHeadInfo& head,
                         const ReportOptions& options) {
    QPrinter printer(QPrinter::HighResolution);
    // The PDF entry is not a real printer, so the preview then keeps QPrinter's default printer.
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
    // The preview calls this slot on the GUI thread each time it renders. The slot captures locals
    // by reference, which is fine because they live until exec returns. lastPages_ keeps the count
    // from the last rendering.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
        const ReportResult result = PrintReport(kind, files, *target, head, once);
        lastPages_ = result.pagesPrinted;
    });
    // The progress form is hidden while the preview is open.
    hide();
    PlacePreview(&preview, QApplication::activeWindow());
    preview.exec();
}

}  // namespace scopra
