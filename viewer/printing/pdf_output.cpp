/*
 * Writes a report to a PDF file. FrameForPaper turns the paper's size into frame margins through
 * MarginsForPaper. WriteReportPdf creates a temporary file through AtomicFile, wraps its
 * descriptor in DescriptorDevice and lets PrintReport draw pages through a ConcurrentReportPages
 * that creates page devices on one pdf::Document and adds each finished page to it. The call
 * returns true only after the document is finished, the remaining bytes are flushed and Commit
 * succeeds; every earlier return leaves the temporary file uncommitted and puts the reason in
 * error. PdfPapers and PaperByName supply paper choices.
 */
#include "printing/pdf_output.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPageLayout>

#include "pdf/pdf_document.h"
#include "pdf/pdf_page.h"

#include "printing/paper_rule.h"
#include "printing/report_keywords.h"
#include "util/atomic_file.h"
#include "util/errno_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace scopra {
namespace {

// The temporary file as the PDF writer's device: what is written is gathered and handed to
// the system in large blocks, and a failed write keeps the system's reason ("No space left on
// device", "File too large"), which QFile on a descriptor reports as an unknown error.
class DescriptorDevice : public QIODevice {
  public:
    // The device is opened unbuffered, so every write reaches writeData, where the gathering into
    // blocks is done.
    explicit DescriptorDevice(int descriptor) : descriptor_(descriptor) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Being sequential tells Qt this device cannot seek, so data is only ever appended.
    bool isSequential() const override { return true; }
    // Hands what is gathered to the system; false (with the reason) when it did not take it.
    bool Flush() {
        // The loop handles partial writes and retries after EINTR. A write that returns 0 sets no
        // errno, so it is reported as ENOSPC. The buffer is cleared on failure as well as on
        // success, so failed bytes are never written again.
        size_t done = 0;
        while (done < gathered_.size()) {
            const ssize_t n =
                ::write(descriptor_, gathered_.data() + done, gathered_.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                setErrorString(QString::fromLocal8Bit(ErrnoText(n < 0 ? errno : ENOSPC)));
                gathered_.clear();
                return false;
            }
            done += static_cast<size_t>(n);
        }
        gathered_.clear();
        return true;
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Data is handed on only once at least 65536 bytes (1 << 16) have gathered. Returning -1 makes
    // the writer's write fail, with the reason left in errorString by Flush. Anything below a
    // block waits for the final Flush in WriteReportPdf.
    qint64 writeData(const char* data, qint64 size) override {
        gathered_.append(data, static_cast<size_t>(size));
        if (gathered_.size() >= kBlock && !Flush()) {
            return -1;
        }
        return size;
    }

  private:
    static constexpr size_t kBlock = size_t{1} << 16;
    int descriptor_;
    std::string gathered_;
};

}  // namespace

std::optional<FramePlace> FrameForPaper(const QPageSize& paper) {
    // An invalid paper has an empty definition size, which gives a 0 × 0 size and then no frame.
    const QSizeF points =
        paper.definitionSize().isEmpty() ? QSizeF() : paper.size(QPageSize::Point);
    // Points are converted to 96-dpi screen pixels (× 96/72). For A4, 595.28 × 841.89 pt gives
    // 793.7 × 1122.5 px. The width's −0.3 px falls within the −10 px allowance, the top margin is
    // (1122.5 − 1056)/2 + 38 ≈ 71.3 px ≈ 18.9 mm, and the left margin is 76 px = 20.108 mm.
    const std::optional<PaperMargins> margins =
        MarginsForPaper(points.width() * kScreenDpi / 72.0, points.height() * kScreenDpi / 72.0);
    if (!margins) {
        return std::nullopt;
    }
    return FramePlace{PixelsToMm(margins->left), PixelsToMm(margins->top)};
}

QList<QPageSize> PdfPapers() {
    return {QPageSize(QPageSize::A4),       QPageSize(QPageSize::Letter),
            QPageSize(QPageSize::Legal),    QPageSize(QPageSize::A3),
            QPageSize(QPageSize::A5),       QPageSize(QPageSize::B5),
            QPageSize(QPageSize::Executive)};
}

QPageSize PaperByName(const QString& name) {
    // Every known page size is compared by display name or by key, ignoring case, and the first
    // match is returned. A default, invalid QPageSize means nothing matched.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto size = static_cast<QPageSize::PageSizeId>(id);
        if (QPageSize::name(size).compare(name, Qt::CaseInsensitive) == 0 ||
            QPageSize::key(size).compare(name, Qt::CaseInsensitive) == 0) {
            return QPageSize(size);
        }
    }
    return {};
}

bool WriteReportPdf(const QString& path, const QPageSize& paper, ReportKind kind,
                    const std::vector<std::string>& files, const ReportHeadInfo& head,
                    ReportOptions options, ReportProgress* progress, ReportResult* result,
                    QString* error, bool archival) {
    // A paper that is too small is rejected before any file is created.
    const std::optional<FramePlace> frame = FrameForPaper(paper);
    if (!frame) {
        *error = QStringLiteral("paper too small");
        return false;
    }
    options.frameLeftMm = frame->leftMm;
    options.frameTopMm = frame->topMm;

    // Written through the suite's temporary file beside the target and renamed over it only
    // when everything was written (a symlink at the path is replaced, not followed).
    const std::string target = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    AtomicFile atomic;
    std::string reason;
    if (!atomic.CreateToReplace(target, &reason)) {
        *error = QString::fromLocal8Bit(reason.c_str());
        return false;
    }
    // The device is declared outside the block, so the document is destroyed before file.Flush()
    // below writes the last partial block.
    DescriptorDevice file(atomic.Descriptor());
    ReportResult written;
    bool finished = false;
    {
        // Curves are drawn in whole pixels of this resolution (report_chart.cpp).
        pdf::Document document(file, paper.size(QPageSize::Point), 600,
                               archival ? pdf::Conformance::ArchiveA2b : pdf::Conformance::Plain);
        pdf::DocumentInfo info;
        info.title = ReportJobName(kind);
        info.subject = info.title;
        info.author = head.userName;
        info.keywords = QString::fromStdString(ReportKeywords(files));
        info.creator = head.programName;
        info.producer = head.versionText.isEmpty()
                            ? head.programName
                            : head.programName + QLatin1Char(' ') + head.versionText;
        document.SetInfo(std::move(info));
        // Each NewDevice call gives PrintReport its own page device on the shared document. Each
        // finished page is then handed back through AddPage.
        class DocumentPages : public ConcurrentReportPages {
          public:
            explicit DocumentPages(pdf::Document& document) : document_(document) {}
            std::unique_ptr<ReportPageDevice> NewDevice() override {
                class ThreadDevice : public ReportPageDevice {
                  public:
                    explicit ThreadDevice(pdf::Document& document) : device_(document) {}
                    QPaintDevice& Device() override { return device_; }
                    std::string TakePage() override { return device_.TakePage(); }

                  private:
                    pdf::PageDevice device_;
                };
                return std::make_unique<ThreadDevice>(document_);
            }
            bool AddPage(const std::string& page) override { return document_.AddPage(page); }

          private:
            pdf::Document& document_;
        } pages(document);
        written = PrintReport(kind, files, pages, head, options, progress);
        // A report without pages still makes a valid file of one empty page.
        if (document.PageCount() == 0 && !written.cancelled && !written.failed) {
            pdf::PageDevice empty(document);
            document.AddPage(empty.TakePage());
        }
        // Finish is not even attempted after a cancel or a failure.
        finished = !written.cancelled && !written.failed && document.Finish();
    }
    // The result is passed back even on failure, so the caller can see a cancel or the pages
    // printed.
    if (result != nullptr) {
        *result = written;
    }
    if (written.cancelled) {
        *error = QStringLiteral("cancelled");
        return false;
    }
    // errorString holds whatever reason the device last recorded: either from a failed block write
    // while drawing, or from this final Flush.
    if (!finished || !file.Flush()) {
        *error = file.errorString();
        return false;
    }
    if (!atomic.Commit(/*flushToDisk=*/true, &reason)) {
        *error = QString::fromLocal8Bit(reason.c_str());
        return false;
    }
    return true;
}

}  // namespace scopra
