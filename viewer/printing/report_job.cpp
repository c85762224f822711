#include "printing/report_job.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "frame/ui_language.h"
#include "printing/page_flow.h"
#include "printing/paper_rule.h"
#include "printing/report_bands.h"
#include "printing/report_canvas.h"
#include "printing/report_pictures.h"
#include "util/dates.h"
#include "util/trace.h"
#include "util/translate.h"

namespace scopra {
namespace {

// Qt's PDF writer compresses every page through two buffers of about 16 MB that it takes
// and frees again. With glibc's defaults the freed top of the heap goes back to the system
// at once and is taken again for the next page, whose memory then faults in afresh: that
// cost a third of the time of a page report. Blocks below 32 MB come from the heap and up
// to 64 MB of freed heap is kept (set once for the process; resident memory grows only by
// what is actually written).
void KeepPageBuffers() {
#if defined(__GLIBC__)
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    static_cast<void>(kept);
#endif
}

QLocale ReportLocale(int reportLanguage) {
    switch (reportLanguage) {
        case 0:
            return QLocale(QLocale::German, QLocale::Germany);
        case 2:
            return QLocale(QLocale::French, QLocale::France);
        case 3:
            return QLocale(QLocale::Spanish, QLocale::Spain);
        case 4:
            return QLocale(QLocale::Italian, QLocale::Italy);
        case 5:
            return QLocale(QLocale::Portuguese, QLocale::Portugal);
        default:
            return QLocale(QLocale::English, QLocale::UnitedKingdom);
    }
}

// The long time format without a time zone: protocol times are wall-clock times. Asked for
// on every page, so the last locale's format is kept.
QString LongTimeFormat(const QLocale& locale) {
    thread_local QString lastRaw;
    thread_local QString lastFormat;
    QString text = locale.timeFormat(QLocale::LongFormat);
    if (text == lastRaw) {
        return lastFormat;
    }
    lastRaw = text;
    text.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
    text.remove(QRegularExpression(QStringLiteral("^\\s*t+\\s*")));
    lastFormat = text.trimmed();
    return lastFormat;
}

QDate RecordDate(const DateRecord& r) {
    return QDate(r.year, r.month, r.day);
}
QTime RecordTime(const DateRecord& r) {
    return QTime(r.hour, r.minute, r.second);
}

QString PrintedAtText(int reportLanguage) {
    const QLocale locale = ReportLocale(reportLanguage);
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), LongTimeFormat(locale));
}

struct PageFlow {
    int pageCount = 0;        // pages of the report after the page limit
    std::vector<int> output;  // pages in output order (copies included)
};

PageFlow Flow(int pageCount, const ReportOptions& options) {
    PageFlow flow;
    flow.pageCount = options.pageLimit > 0 ? std::min(pageCount, options.pageLimit) : pageCount;
    flow.output = OutputPages(pageCount, options.pageLimit, options.copies, options.collate);
    return flow;
}

// Runs the page loop: progress, cancel, new pages, head and foot around `body`.
template <typename Body>
ReportResult RunPages(const PageFlow& flow, QPagedPaintDevice& device, QPainter& painter,
                      const ReportHeadInfo& head, const ReportOptions& options,
                      ReportProgress* progress, const QString& title, double titleLeft,
                      double titleTop, Body&& body) {
    ReportResult result;
    if (progress != nullptr) {
        progress->OutputStarting(flow.pageCount);
    }
    const QString printedAt = PrintedAtText(head.reportLanguage);
    ReportCanvas canvas(painter, device.logicalDpiX(), options.frameLeftMm, options.frameTopMm);
    bool first = true;
    for (const int page : flow.output) {
        TraceText(">>> StartPage");
        if (progress != nullptr && !progress->PageStarting(page + 1, flow.pageCount)) {
            result.cancelled = true;
            break;
        }
        if (!first) {
            device.newPage();
        }
        first = false;
        canvas.SetBandOrigin(0, 0);
        DrawCommonHead(canvas, head, title, titleLeft, titleTop, page + 1, flow.pageCount,
                       printedAt);
        body(canvas, page);
        canvas.SetBandOrigin(0, kFrameHeightMm - kFooterBandMm);
        DrawCommonFoot(canvas, head);
        ++result.pagesPrinted;
        TraceText(">>> EndPage");
    }
    return result;
}

}  // namespace

int ReportLanguageFor(int uiLanguage) {
    // Czech reports are printed in English.
    return uiLanguage >= 0 && uiLanguage <= 5 ? uiLanguage : 1;
}

QString PageSetText(int reportLanguage, int page, int pageCount) {
    static const char* const kFormats[] = {"Seite %1 von %2", "Page %1 of %2",   "Page %1 sur %2",
                                           "Página %1 de %2", "Pagina %1 di %2", "Página %1 de %2"};
    const int index = reportLanguage >= 0 && reportLanguage <= 5 ? reportLanguage : 1;
    return QString::fromUtf8(kFormats[index]).arg(page).arg(pageCount);
}

QString ReportJobName(ReportKind kind) {
    switch (kind) {
        case ReportKind::Page:
            return QStringLiteral("Tarvex Messprotokoll");
        case ReportKind::List:
            return QStringLiteral("Tarvex Messprotokolle");
        case ReportKind::Family:
            return QStringLiteral("Tarvex Kurvenschar");
    }
    return {};
}

QString DateText(int32_t seconds) {
    return QLocale::system().toString(RecordDate(SecondsToDateRecord(seconds)),
                                      QLocale::ShortFormat);
}

QString TimeText(int32_t seconds) {
    const QLocale locale = QLocale::system();
    return locale.toString(RecordTime(SecondsToDateRecord(seconds)), LongTimeFormat(locale));
}

QString DateTimeText(int32_t seconds) {
    return DateText(seconds) + QLatin1Char(' ') + TimeText(seconds);
}

void DrawCommonHead(ReportCanvas& c, const ReportHeadInfo& head, const QString& title,
                    double titleLeft, double titleTop, int page, int pageCount,
                    const QString& printedAt) {
    c.HLine(0, 0, kFrameWidthMm, 1.0);
    c.HLine(0, 11.906, kFrameWidthMm, 1.0);
    c.HLine(0, 16.933, kFrameWidthMm, 0.25);
    const TextStyle bold9{9, true};
    c.Label(2.117, 2.117, 52.917, 3.969, head.userName, bold9);
    c.Label(2.117, 6.350, 52.917, 3.895, head.company, bold9);
    c.Label(titleLeft, titleTop, 60.0, 5.292, title, {12, true, Qt::AlignHCenter});
    c.Label(127.0, 2.117, 41.275, 3.969, head.programName, bold9);
    c.Label(127.0, 6.350, 41.275, 3.969,
            QString::fromStdString(Translate("Version: %s"))
                .replace(QStringLiteral("%s"), head.versionText),
            bold9);
    c.Picture(169.069, 1.058, 10.054, 10.054, [&head](QPainter& p, const QRectF& box) {
        if (head.logo.isNull()) {
            DrawDefaultLogo(p, box);
        } else {
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(box, head.logo);
        }
    });
    c.Label(127.0, 12.965, 31.750, 3.302, printedAt, {8});
    c.Label(158.750, 12.965, 20.638, 3.302, PageSetText(head.reportLanguage, page, pageCount),
            {8, false, Qt::AlignRight});
}

void DrawCommonFoot(ReportCanvas& c, const ReportHeadInfo& head) {
    c.HLine(0, 0, kFrameWidthMm, 1.0);
    const TextStyle small{7};
    c.Label(1.058, 1.058, 13.229, 2.910, QStringLiteral("D.1"), small);
    c.Label(16.933, 1.058, 26.458, 2.910, head.paperName, small);
    c.Label(46.038, 1.058, 52.917, 2.910, head.printerName, small);
    c.Label(99.748, 1.058, 79.375, 2.910, head.copyright, {7, false, Qt::AlignRight});
}

ReportResult PrintReport(ReportKind kind, const std::vector<std::string>& files,
                         QPagedPaintDevice& device, const ReportHeadInfo& head,
                         const ReportOptions& options, ReportProgress* progress) {
    ReportResult result;
    if (files.empty()) {
        return result;  // a report without records prints nothing
    }
    KeepPageBuffers();
    QPainter painter;
    if (!painter.begin(&device)) {
        return result;
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const int records = static_cast<int>(files.size());
    switch (kind) {
        case ReportKind::Page: {
            TraceText(">>> PrintPage");
            PageReportPages pages(options);
            // One protocol fills one page.
            result = RunPages(Flow(records, options), device, painter, head, options, progress,
                              TranslateQ("Messprotokoll"), 60.0, 4.0,
                              [&](ReportCanvas& canvas, int page) {
                                  if (progress != nullptr) {
                                      progress->Yield();
                                  }
                                  pages.Draw(canvas, files[static_cast<size_t>(page)]);
                              });
            break;
        }
        case ReportKind::List: {
            TraceText(">>> PrintList");
            const int perPage =
                BandsPerPage(kFrameHeightMm - kListHeaderBandMm - kFooterBandMm, kListDetailBandMm);
            bool cancelled = false;
            result = RunPages(Flow(PageCount(records, perPage), options), device, painter, head,
                              options, progress, TranslateQ("Übersicht"), 60.061, 3.969,
                              [&](ReportCanvas& canvas, int page) {
                                  canvas.SetBandOrigin(0, 0);
                                  DrawListHead(canvas, records);
                                  const int first = page * perPage;
                                  const int last = std::min(records, first + perPage);
                                  for (int r = first; r < last && !cancelled; ++r) {
                                      if (progress != nullptr && !progress->Yield()) {
                                          cancelled = true;
                                          break;
                                      }
                                      canvas.SetBandOrigin(
                                          0, kListHeaderBandMm + (r - first) * kListDetailBandMm);
                                      DrawListRow(canvas, files[static_cast<size_t>(r)], r);
                                  }
                              });
            result.cancelled = result.cancelled || cancelled;
            break;
        }
        case ReportKind::Family: {
            TraceText(">>> PrintStat");
            FamilyReportPage family(options);
            if (!family.Gather(files, progress)) {
                result.cancelled = true;
                break;
            }
            ReportOptions single = options;
            single.pageLimit = 0;
            result =
                RunPages(Flow(1, single), device, painter, head, single, progress,
                         TranslateQ("Kurvenschar"), 60.061, 3.969, [&](ReportCanvas& canvas, int) {
                             canvas.SetBandOrigin(0, kStatHeaderBandMm);
                             family.Draw(canvas);
                         });
            break;
        }
    }
    painter.end();
    return result;
}

}  // namespace scopra
