// A report written to a PDF file, without any printer: the same report code as the printer
// output, fonts embedded, texts as text, curves as vector paths. The file is written to a
// temporary file beside it and renamed over the old one only when everything was written.
#pragma once

#include <QPageSize>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "printing/report_job.h"

namespace scopra {

// The frame's place on a portrait paper (left and top margins in mm), or no value when the
// paper is too small for the layout.
struct FramePlace {
    double leftMm = 0.0;
    double topMm = 0.0;
};
std::optional<FramePlace> FrameForPaper(const QPageSize& paper);

// A paper by its name as lists show it ("A4", "Letter", ...); invalid when unknown.
QPageSize PaperByName(const QString& name);
// The papers offered for PDF output.
QList<QPageSize> PdfPapers();

// Writes the report. `options.frameLeftMm/frameTopMm` are set from the paper. The file's
// information names the report kind (title and subject), the user (author) and the protocols'
// components and batches (keywords); `archival` writes PDF/A-2b. On failure `error` holds the
// reason.
bool WriteReportPdf(const QString& path, const QPageSize& paper, ReportKind kind,
                    const std::vector<std::string>& files, const ReportHeadInfo& head,
                    ReportOptions options, ReportProgress* progress, ReportResult* result,
                    QString* error, bool archival = false);

}  // namespace scopra
