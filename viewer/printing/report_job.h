// Printing one report onto a paged device (a printer, a PDF writer, a preview): the page
// flow of the report layout (page count, page limit, copies, collation), the common head
// and foot, and the three reports of the print job. Protocols are read when their page
// (page report), row (list report) or sweep (family report) needs them and released at once.
#pragma once

#include <QImage>
#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_colors.h"
#include "util/number_format.h"

class QPagedPaintDevice;
class QPaintDevice;

namespace scopra {

enum class ReportKind { Page = 1, List = 2, Family = 3 };

// The fields set once per report, before it starts.
struct ReportHeadInfo {
    QString userName;
    QString company;
    QString programName;
    QString versionText;
    QString copyright;
    QString paperName;
    QString printerName;
    QImage logo;  // null: the template's own logo
    // The report language (0 German, 1 English, 2 French, 3 Spanish, 4 Italian,
    // 5 Portuguese): the page-set field's text and the date of printing.
    int reportLanguage = 0;
};

struct ReportOptions {
    int zoomMode = 0;           // 0 "PRESMON", 1 "Kurven", 2 "Kurven + Fenster"
    int colorMode = 1;          // 0 black, 1 colour, 2 grey
    int pageLimit = 0;          // 0: all pages
    int copies = 1;             // copies the output makes itself (1 when the printer makes them)
    bool collate = true;        // "Sortieren"
    bool anyComponent = false;  // DATA Compare not 0 (family report)
    bool envelope = false;      // family report: the envelope of its IO curves under them
    // The values' format and the IO/NIO curve colours, copied from the settings when the job
    // starts: pages are drawn on several threads and never read the settings themselves.
    NumberFormat numberFormat;
    CurveColors curveColors;
    // The printable frame's top left corner on the paper, in mm.
    double frameLeftMm = 20.108;
    double frameTopMm = 18.854;
};

// What the job reports while it runs; returning false cancels it.
class ReportProgress {
  public:
    virtual ~ReportProgress() = default;
    // The output starts with `pageCount` pages (after the page limit).
    virtual void OutputStarting(int pageCount) { (void)pageCount; }
    // Page `page` (1-based) of `pageCount` is about to be drawn.
    virtual bool PageStarting(int page, int pageCount) {
        (void)page;
        (void)pageCount;
        return true;
    }
    // Before each protocol the calling thread reads (a chance to cancel between them).
    virtual bool Yield() { return true; }
};

struct ReportResult {
    int pagesPrinted = 0;  // pages drawn (copies included)
    bool cancelled = false;
    bool failed = false;  // the target did not take a page
    // Why the family report shows no envelope although one was asked for (translated; the
    // page says it too); empty otherwise.
    QString envelopeGap;
};

// The report language for a user-interface language (0 Deutsch .. 6 Tschechisch).
int ReportLanguageFor(int uiLanguage);

// Qt's PDF writer (printers, the preview) compresses every page through two buffers of about
// 16 MB that it takes and frees again. With glibc's defaults the freed top of the heap goes
// back to the system at once and is taken again for the next page, whose memory then faults
// in afresh: that cost a third of the time of a page report. Blocks below 32 MB then come
// from the heap and up to 64 MB of freed heap is kept (resident memory grows only by what is
// actually written). A setting of the whole process: called once at start-up, before any
// thread runs.
void KeepPageBuffers();
// "Seite 1 von 3" in the report language.
QString PageSetText(int reportLanguage, int page, int pageCount);

// The print job name shown in a printer queue.
QString ReportJobName(ReportKind kind);

// The pages a report is drawn on: one device whose page is turned.
class ReportPages {
  public:
    virtual ~ReportPages() = default;
    virtual QPaintDevice& Device() = 0;
    // Ends the page drawn and starts the next one.
    virtual bool NewPage() = 0;
};

// Draws the report of `files` (full paths, in order) onto `pages`, whose device's painter
// must not be active. A report without files prints nothing.
ReportResult PrintReport(ReportKind kind, const std::vector<std::string>& files, ReportPages& pages,
                         const ReportHeadInfo& head, const ReportOptions& options,
                         ReportProgress* progress = nullptr);
// A target whose pages may be drawn on several threads at once, each thread on a device of
// its own, and are then taken in page order (the suite's own PDF writer).
class ReportPageDevice {
  public:
    virtual ~ReportPageDevice() = default;
    virtual QPaintDevice& Device() = 0;
    // The page drawn so far, finished; the device starts an empty page.
    virtual std::string TakePage() = 0;
};
class ConcurrentReportPages {
  public:
    virtual ~ConcurrentReportPages() = default;
    // A device for one thread; called on that thread.
    virtual std::unique_ptr<ReportPageDevice> NewDevice() = 0;
    // The next page in output order, on the thread that called PrintReport.
    virtual bool AddPage(const std::string& page) = 0;
};
// The threads that draw pages at most.
inline constexpr size_t kMaxPageThreads = 8;
// Draws the report's pages on several threads (the family report, one page, on the
// caller's thread). `progress` is called on the caller's thread only.
ReportResult PrintReport(ReportKind kind, const std::vector<std::string>& files,
                         ConcurrentReportPages& target, const ReportHeadInfo& head,
                         const ReportOptions& options, ReportProgress* progress = nullptr);
// The same on a printer, Qt's PDF writer or a preview.
ReportResult PrintReport(ReportKind kind, const std::vector<std::string>& files,
                         QPagedPaintDevice& device, const ReportHeadInfo& head,
                         const ReportOptions& options, ReportProgress* progress = nullptr);

}  // namespace scopra
