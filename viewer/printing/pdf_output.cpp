#include "printing/pdf_output.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>

#include "printing/paper_rule.h"
#include "util/atomic_file.h"

namespace scopra {

std::optional<FramePlace> FrameForPaper(const QPageSize& paper) {
    const QSizeF points =
        paper.definitionSize().isEmpty() ? QSizeF() : paper.size(QPageSize::Point);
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
                    QString* error) {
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
    QFile file;
    if (!file.open(atomic.Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        *error = file.errorString();
        return false;
    }
    ReportResult written;
    {
        QPdfWriter writer(&file);
        // Curves are drawn in whole pixels of this resolution (report_chart.cpp).
        writer.setResolution(600);
        writer.setTitle(ReportJobName(kind));
        writer.setCreator(head.programName);
        writer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        written = PrintReport(kind, files, writer, head, options, progress);
    }
    if (result != nullptr) {
        *result = written;
    }
    if (written.cancelled) {
        *error = QStringLiteral("cancelled");
        return false;
    }
    const bool flushed = file.flush() && file.error() == QFileDevice::NoError;
    const QString writeError = file.errorString();
    file.close();
    if (!flushed) {
        *error = writeError;
        return false;
    }
    if (!atomic.Commit(/*flushToDisk=*/true, &reason)) {
        *error = QString::fromLocal8Bit(reason.c_str());
        return false;
    }
    return true;
}

}  // namespace scopra
