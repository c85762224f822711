/*
 * Draws the page, list and family reports, either onto one paged device whose page is turned or
 * onto per-thread devices whose finished pages go to a target. PlanReport fixes what every page
 * shares: the title, the moment of printing, and the page flow from OutputPages. PageDrawer draws
 * one page onto a ReportCanvas: the common head, then one protocol's page or a band of list rows,
 * then the common foot. The sequential PrintReport reuses one drawer for each output entry. The
 * concurrent one gives every ParallelMap worker its own device, painter and drawer, and adds pages
 * to the target on the calling thread. The family report skips the plan: it gathers every protocol
 * first, then draws its single page once per copy.
 */
#include "printing/report_job.h"
#include "protocol/dictionary.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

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
#include "util/parallel_map.h"
#include "util/translate.h"

namespace scopra {

void KeepPageBuffers() {
#if defined(__GLIBC__)
    // Called at start-up, before any thread runs.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // NOLINT(concurrency-mt-unsafe)
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);  // NOLINT(concurrency-mt-unsafe)
#endif
}

namespace {

QLocale ReportLocale(int reportLanguage) {
    // Report language 1 and any value outside 0..5 fall to the default branch, British English.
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

// Dates and times on a report, the protocols' and the moment of printing alike: in the
// system's format, unless the process has no locale of its own (C or POSIX, as for a nightly
// job), then in the format of the report's language.
QLocale ReportDateLocale(int reportLanguage) {
    const QLocale system = QLocale::system();
    // A process under the C or POSIX locale reports QLocale::C as its language, which is what
    // selects the report language's locale here.
    return system.language() == QLocale::C ? ReportLocale(reportLanguage) : system;
}

// The report language of the texts being printed (the interface's, or the command line's).
QLocale ReportDateLocale() {
    // ReportLanguageFor clamps the dictionary's interface language, so 6 or any unknown value
    // gives English.
    return ReportDateLocale(ReportLanguageFor(DictionaryLanguage()));
}

// The long time format without a time zone: protocol times are wall-clock times. Asked for
// on every page, so the last locale's format is kept.
QString LongTimeFormat(const QLocale& locale) {
    // The cache is thread_local because pages are drawn on several threads at once; it is keyed by
    // the raw format string, so a change of locale only costs one recomputation.
    thread_local QString lastRaw;
    thread_local QString lastFormat;
    QString text = locale.timeFormat(QLocale::LongFormat);
    if (text == lastRaw) {
        return lastFormat;
    }
    lastRaw = text;
    // Drops a trailing run of the time-zone letter t and the blanks around it, e.g. "HH:mm:ss t"
    // becomes "HH:mm:ss"; the next line does the same at the start.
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

// Computed once per report (in PlanReport or PrintFamily), so every page and copy shows the same
// moment, as short date plus long time without zone.
QString PrintedAtText(int reportLanguage) {
    const QLocale locale = ReportDateLocale(reportLanguage);
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), LongTimeFormat(locale));
}

struct PageFlow {
    // This is the N of "page n of N" in the head; output entries index pages below it.
    int pageCount = 0;        // pages of the report after the page limit
    std::vector<int> output;  // pages in output order (copies included)
};

PageFlow Flow(int pageCount, const ReportOptions& options) {
    PageFlow flow;
    // The limit only clamps when positive; e.g. 7 pages with limit 3 gives pageCount 3, while
    // limit 0 keeps all 7. OutputPages is given the unclamped count and applies the limit itself.
    flow.pageCount = options.pageLimit > 0 ? std::min(pageCount, options.pageLimit) : pageCount;
    flow.output = OutputPages(pageCount, options.pageLimit, options.copies, options.collate);
    return flow;
}

// What every page of a report needs, fixed when the report starts.
struct ReportPlan {
    ReportKind kind = ReportKind::Page;
    // Both pointers borrow the caller's vector and head, so a plan must not outlive the
    // PrintReport call that made it.
    const std::vector<std::string>* files = nullptr;
    const ReportHeadInfo* head = nullptr;
    ReportOptions options;
    PageFlow flow;
    QString title;
    double titleLeft = 0.0;
    double titleTop = 0.0;
    QString printedAt;
    int rowsPerPage = 0;  // list report
};

// The plan of a page or list report.
ReportPlan PlanReport(ReportKind kind, const std::vector<std::string>& files,
                      const ReportHeadInfo& head, const ReportOptions& options) {
    ReportPlan plan;
    plan.kind = kind;
    plan.files = &files;
    plan.head = &head;
    plan.options = options;
    plan.printedAt = PrintedAtText(head.reportLanguage);
    const int records = static_cast<int>(files.size());
    if (kind == ReportKind::List) {
        // The rows that fit between the list header band and the footer band inside the frame;
        // PageCount then spreads the records over pages of that many rows.
        plan.rowsPerPage =
            BandsPerPage(kFrameHeightMm - kListHeaderBandMm - kFooterBandMm, kListDetailBandMm);
        plan.flow = Flow(PageCount(records, plan.rowsPerPage), options);
        plan.title = TranslateQ("Übersicht");
        plan.titleLeft = 60.061;
        plan.titleTop = 3.969;
    } else {
        // One protocol fills one page.
        plan.flow = Flow(records, options);
        plan.title = TranslateQ("Messprotokoll");
        plan.titleLeft = 60.0;
        plan.titleTop = 4.0;
    }
    return plan;
}

// Draws pages of a page or list report onto one painter (one per thread); the page report's
// chart lives as long as the drawer.
class PageDrawer {
  public:
    PageDrawer(const ReportPlan& plan, QPainter& painter, double dpi)
        : plan_(plan), canvas_(painter, dpi, plan.options.frameLeftMm, plan.options.frameTopMm) {
        if (plan.kind == ReportKind::Page) {
            pages_ = std::make_unique<PageReportPages>(plan.options);
        }
    }

    // Page `page` (0-based in the report); false when `progress` cancelled it.
    bool Draw(int page, ReportProgress* progress) {
        const ReportHeadInfo& head = *plan_.head;
        const std::vector<std::string>& files = *plan_.files;
        // Each page starts at the frame origin, because the previous page left the origin at the
        // footer band.
        canvas_.SetBandOrigin(0, 0);
        DrawCommonHead(canvas_, head, plan_.title, plan_.titleLeft, plan_.titleTop, page + 1,
                       plan_.flow.pageCount, plan_.printedAt);
        bool cancelled = false;
        if (pages_) {
            if (progress != nullptr) {
                progress->Yield();
            }
            // page is below flow.pageCount, which never exceeds the number of files, so the index
            // stays in range.
            pages_->Draw(canvas_, files[static_cast<size_t>(page)]);
        } else {
            const int records = static_cast<int>(files.size());
            canvas_.SetBandOrigin(0, 0);
            DrawListHead(canvas_, records);
            // E.g. with 30 rows per page, page 2 covers rows 60 to 89, cut short at the last
            // record.
            const int first = page * plan_.rowsPerPage;
            const int last = std::min(records, first + plan_.rowsPerPage);
            for (int r = first; r < last; ++r) {
                if (progress != nullptr && !progress->Yield()) {
                    cancelled = true;
                    break;
                }
                // Row r sits below the header band, (r - first) detail bands down; row 62 on that
                // page lies two bands below the header.
                canvas_.SetBandOrigin(0, kListHeaderBandMm + (r - first) * kListDetailBandMm);
                // The row gets its index in the whole report, not its place on the page.
                DrawListRow(canvas_, files[static_cast<size_t>(r)], r);
            }
        }
        // The foot is anchored at the bottom of the frame whatever the body drew, and a cancelled
        // list page still gets it.
        canvas_.SetBandOrigin(0, kFrameHeightMm - kFooterBandMm);
        DrawCommonFoot(canvas_, head);
        return !cancelled;
    }

  private:
    const ReportPlan& plan_;
    // Declared after plan_, the canvas is built from the plan's frame offsets in the initialiser
    // list.
    ReportCanvas canvas_;
    std::unique_ptr<PageReportPages> pages_;
};

// The family report: gathered in two sweeps, drawn on one page (and its copies);
// `nextPage` turns the page between copies.
template <typename NextPage>
ReportResult PrintFamily(const std::vector<std::string>& files, QPainter& painter, double dpi,
                         const ReportHeadInfo& head, const ReportOptions& options,
                         ReportProgress* progress, NextPage&& nextPage) {
    ReportResult result;
    FamilyReportPage family(options);
    // Gather reads every protocol before anything is drawn and returns false when progress cancels
    // it; nothing is printed then.
    if (!family.Gather(files, progress)) {
        result.cancelled = true;
        return result;
    }
    result.envelopeGap = family.EnvelopeGapText();
    ReportOptions single = options;
    // The page limit is cleared so the family's single page can never be limited away; the output
    // then lists that page as often as the copies require.
    single.pageLimit = 0;
    const PageFlow flow = Flow(1, single);
    if (progress != nullptr) {
        progress->OutputStarting(flow.pageCount);
    }
    const QString printedAt = PrintedAtText(head.reportLanguage);
    ReportCanvas canvas(painter, dpi, options.frameLeftMm, options.frameTopMm);
    for (size_t i = 0; i < flow.output.size(); ++i) {
        // Every copy is page 1 of 1, so progress always sees the same numbers.
        if (progress != nullptr && !progress->PageStarting(1, 1)) {
            result.cancelled = true;
            break;
        }
        // The first copy is drawn on the page already open; nextPage is called only between
        // copies, and its failure marks the result failed.
        if (i > 0 && !nextPage()) {
            result.failed = true;
            break;
        }
        canvas.SetBandOrigin(0, 0);
        DrawCommonHead(canvas, head, TranslateQ("Kurvenschar"), 60.061, 3.969, 1, 1, printedAt);
        // The family's body starts below the statistics header band, not at the frame origin.
        canvas.SetBandOrigin(0, kStatHeaderBandMm);
        family.Draw(canvas);
        canvas.SetBandOrigin(0, kFrameHeightMm - kFooterBandMm);
        DrawCommonFoot(canvas, head);
        ++result.pagesPrinted;
    }
    return result;
}

// A page device that cannot be painted on.
struct UnpaintableDevice : std::runtime_error {
    UnpaintableDevice() : std::runtime_error("the page device cannot be painted on") {}
};

// What one drawing thread owns: its device, a painter on it and a drawer; made and ended on
// that thread.
class PageWorker {
  public:
    PageWorker(const ReportPlan& plan, ConcurrentReportPages& target)
        : plan_(plan), device_(target.NewDevice()) {
        if (!painter_.begin(&device_->Device())) {
            throw UnpaintableDevice();
        }
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
        // The drawer lives in an optional because it needs a painter that has already begun on the
        // device; the members are destroyed in reverse order, so the drawer goes before the
        // painter and the painter before its device.
        drawer_.emplace(plan, painter_, device_->Device().logicalDpiX());
    }
    ~PageWorker() { painter_.end(); }
    PageWorker(const PageWorker&) = delete;
    PageWorker& operator=(const PageWorker&) = delete;

    // The page at `index` of the output order, drawn and finished.
    std::string operator()(size_t index) {
        // Workers get no progress, so they never cancel; TakePage hands over the finished page and
        // leaves the device on an empty page for the next index.
        drawer_->Draw(plan_.flow.output[index], nullptr);
        return device_->TakePage();
    }

  private:
    const ReportPlan& plan_;
    std::unique_ptr<ReportPageDevice> device_;
    QPainter painter_;
    std::optional<PageDrawer> drawer_;
};

}  // namespace

int ReportLanguageFor(int uiLanguage) {
    // Czech reports are printed in English.
    return uiLanguage >= 0 && uiLanguage <= 5 ? uiLanguage : 1;
}

QString PageSetText(int reportLanguage, int page, int pageCount) {
    static const char* const kFormats[] = {"Seite %1 von %2", "Page %1 of %2",   "Page %1 sur %2",
                                           "Página %1 de %2", "Pagina %1 di %2", "Página %1 de %2"};
    // The same clamp as ReportLanguageFor, e.g. (2, 1, 3) gives "Page 1 sur 3"; arg fills %1 with
    // the page, then %2 with the count.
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
    // Reached only for a value outside the three enumerators; it gives an empty name.
    return {};
}

QString DateText(int32_t seconds) {
    // Seconds become a DateRecord, then a QDate, formatted short in the locale of the current
    // dictionary language.
    return ReportDateLocale().toString(RecordDate(SecondsToDateRecord(seconds)),
                                       QLocale::ShortFormat);
}

QString TimeText(int32_t seconds) {
    const QLocale locale = ReportDateLocale();
    return locale.toString(RecordTime(SecondsToDateRecord(seconds)), LongTimeFormat(locale));
}

QString DateTimeText(int32_t seconds) {
    // Each half looks up the report locale on its own, so the pair always shares one language.
    return DateText(seconds) + QLatin1Char(' ') + TimeText(seconds);
}

void DrawCommonHead(ReportCanvas& c, const ReportHeadInfo& head, const QString& title,
                    double titleLeft, double titleTop, int page, int pageCount,
                    const QString& printedAt) {
    // Coordinates are in mm from the band origin, which callers set to the frame's top left corner
    // before this call.
    c.HLine(0, 0, kFrameWidthMm, 1.0);
    c.HLine(0, 11.906, kFrameWidthMm, 1.0);
    c.HLine(0, 16.933, kFrameWidthMm, 0.25);
    const TextStyle bold9{9, true};
    // User and company are free text, flattened by SingleLineText so they stay in their one-line
    // boxes.
    c.Label(2.117, 2.117, 52.917, 3.969, SingleLineText(head.userName), bold9);
    c.Label(2.117, 6.350, 52.917, 3.895, SingleLineText(head.company), bold9);
    c.Label(titleLeft, titleTop, 60.0, 5.292, title, {12, true, Qt::AlignHCenter});
    c.Label(127.0, 2.117, 41.275, 3.969, head.programName, bold9);
    // The translated string keeps the %s placeholder, which is replaced by the version text after
    // translation.
    c.Label(127.0, 6.350, 41.275, 3.969,
            QString::fromStdString(Translate("Version: %s"))
                .replace(QStringLiteral("%s"), head.versionText),
            bold9);
    c.Picture(169.069, 1.058, 10.054, 10.054, [&head](QPainter& p, const QRectF& box) {
        // A null logo falls back to the built-in picture; a loaded one is scaled smoothly into the
        // square box.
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
    // Coordinates are relative to the footer band origin, which the caller sets to the frame
    // height minus the footer band.
    c.HLine(0, 0, kFrameWidthMm, 1.0);
    const TextStyle small{7};
    c.Label(1.058, 1.058, 13.229, 2.910, QStringLiteral("D.1"), small);
    c.Label(16.933, 1.058, 26.458, 2.910, head.paperName, small);
    c.Label(46.038, 1.058, 52.917, 2.910, head.printerName, small);
    c.Label(99.748, 1.058, 79.375, 2.910, SingleLineText(head.copyright),
            {7, false, Qt::AlignRight});
}

ReportResult PrintReport(ReportKind kind, const std::vector<std::string>& files,
                         QPagedPaintDevice& device, const ReportHeadInfo& head,
                         const ReportOptions& options, ReportProgress* progress) {
    // Adapts Qt's paged device to ReportPages, passing newPage's result through unchanged.
    class PagedDevice : public ReportPages {
      public:
        explicit PagedDevice(QPagedPaintDevice& device) : device_(device) {}
        QPaintDevice& Device() override { return device_; }
        bool NewPage() override { return device_.newPage(); }

      private:
        QPagedPaintDevice& device_;
    } pages(device);
    return PrintReport(kind, files, pages, head, options, progress);
}

ReportResult PrintReport(ReportKind kind, const std::vector<std::string>& files,
                         ReportPages& device, const ReportHeadInfo& head,
                         const ReportOptions& options, ReportProgress* progress) {
    ReportResult result;
    if (files.empty()) {
        // No painter is begun, so the device is left untouched and the result shows zero pages
        // with no flag set.
        return result;  // a report without records prints nothing
    }
    QPainter painter;
    if (!painter.begin(&device.Device())) {
        // A device that cannot be painted yields an empty result with neither flag set.
        return result;
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double dpi = device.Device().logicalDpiX();
    if (kind == ReportKind::Family) {
        // The family report turns the device's page between copies through NewPage.
        result = PrintFamily(files, painter, dpi, head, options, progress,
                             [&device] { return device.NewPage(); });
        painter.end();
        return result;
    }
    const ReportPlan plan = PlanReport(kind, files, head, options);
    if (progress != nullptr) {
        progress->OutputStarting(plan.flow.pageCount);
    }
    PageDrawer drawer(plan, painter, dpi);
    // The device already has an open page for the first output entry, so NewPage only runs before
    // later entries.
    bool first = true;
    for (const int page : plan.flow.output) {
        // The page number passed is the page in the report, so copies repeat the same numbers.
        if (progress != nullptr && !progress->PageStarting(page + 1, plan.flow.pageCount)) {
            result.cancelled = true;
            break;
        }
        if (!first) {
            device.NewPage();
        }
        first = false;
        if (!drawer.Draw(page, progress)) {
            result.cancelled = true;
            break;
        }
        ++result.pagesPrinted;
    }
    // Ending the painter finishes the last page on the device.
    painter.end();
    return result;
}

ReportResult PrintReport(ReportKind kind, const std::vector<std::string>& files,
                         ConcurrentReportPages& target, const ReportHeadInfo& head,
                         const ReportOptions& options, ReportProgress* progress) {
    ReportResult result;
    if (files.empty()) {
        return result;
    }
    if (kind == ReportKind::Family) {
        // The family page is drawn on the caller's thread on one device; each copy is taken off
        // the device and added before the next is drawn.
        const std::unique_ptr<ReportPageDevice> device = target.NewDevice();
        QPainter painter;
        if (!painter.begin(&device->Device())) {
            return result;
        }
        result = PrintFamily(files, painter, device->Device().logicalDpiX(), head, options,
                             progress, [&] { return target.AddPage(device->TakePage()); });
        painter.end();
        // The last copy drawn is still on the device after the loop; it is added only when
        // something was drawn and no earlier page failed, including after a cancel.
        if (result.pagesPrinted > 0 && !result.failed && !target.AddPage(device->TakePage())) {
            result.failed = true;
        }
        return result;
    }
    const ReportPlan plan = PlanReport(kind, files, head, options);
    if (progress != nullptr) {
        progress->OutputStarting(plan.flow.pageCount);
    }
    // Each thread draws whole pages on a device of its own; at most a few pages per thread
    // wait to be written, so memory stays bounded however long the report is.
    ParallelOptions parallel;
    parallel.threads = std::min(HardwareThreads(), kMaxPageThreads);
    // Up to four pages per thread may be drawn ahead of the one being written, e.g. 32 for eight
    // threads.
    parallel.ahead = parallel.threads * 4;
    try {
        ParallelMap(
            plan.flow.output.size(), parallel, [&] { return PageWorker(plan, target); },
            [&](size_t index, std::string&& drawn) {
                const int page = plan.flow.output[index];
                // Progress is asked only after the page has been drawn, just before it is added.
                if (progress != nullptr && !progress->PageStarting(page + 1, plan.flow.pageCount)) {
                    result.cancelled = true;
                    return false;
                }
                if (!target.AddPage(drawn)) {
                    result.failed = true;
                    return false;
                }
                ++result.pagesPrinted;
                return true;
            });
    } catch (const UnpaintableDevice&) {
        // A worker whose device cannot be painted fails the job; pages already added stay with the
        // target.
        result.failed = true;
    }
    return result;
}

}  // namespace scopra
