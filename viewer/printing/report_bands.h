// The bands of the three reports, drawn onto a ReportCanvas (internal to the report job).
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "printing/report_job.h"

namespace scopra {

class ReportCanvas;
class ReportChart;
class TChartData;

inline constexpr double kFooterBandMm = 7.408;
inline constexpr double kPageHeaderBandMm = 117.740;
inline constexpr double kPageDetailBandMm = 26.723;
inline constexpr double kListHeaderBandMm = 25.665;
inline constexpr double kListDetailBandMm = 4.763;
inline constexpr double kStatHeaderBandMm = 18.521;
inline constexpr double kStatDetailBandMm = 232.834;
// The two columns of the page report's boxes, from the frame's left edge.
inline constexpr double kPageColumnLeftMm[2] = {20.0 - 20.108, 111.0 - 20.108};

// The head every report starts its pages with. `titleLeft`, `titleTop`: the title's place.
void DrawCommonHead(ReportCanvas& canvas, const ReportHeadInfo& head, const QString& title,
                    double titleLeft, double titleTop, int page, int pageCount,
                    const QString& printedAt);
// The foot at the bottom of the frame.
void DrawCommonFoot(ReportCanvas& canvas, const ReportHeadInfo& head);

// The text of a measuring time: the system's short date and long time format.
QString DateTimeText(int32_t seconds);
QString DateText(int32_t seconds);
QString TimeText(int32_t seconds);

// Page report: the chart model with its chart lives for the whole report.
class PageReportPages {
  public:
    explicit PageReportPages(const ReportOptions& options);
    ~PageReportPages();
    // The head and the ten boxes of one protocol, read here and released on return.
    void Draw(ReportCanvas& canvas, const std::string& file);

  private:
    ReportOptions options_;
    std::unique_ptr<ReportChart> chart_;
    std::unique_ptr<TChartData> data_;
};

// List report.
void DrawListHead(ReportCanvas& canvas, int fileCount);
// Row `row` (0-based in the report) of protocol `file`.
void DrawListRow(ReportCanvas& canvas, const std::string& file, int row);

// Family report: gathers the protocols in two sweeps, then draws the detail band.
class FamilyReportPage {
  public:
    explicit FamilyReportPage(const ReportOptions& options);
    ~FamilyReportPage();
    // False when cancelled.
    bool Gather(const std::vector<std::string>& files, ReportProgress* progress);
    void Draw(ReportCanvas& canvas);
    int CurveCount() const;
    int CountedTotal() const;
    // Why there is no envelope although the options ask for one (translated); empty when
    // there is one or none was asked for.
    QString EnvelopeGapText() const;

  private:
    struct State;
    ReportOptions options_;
    std::unique_ptr<State> state_;
};

}  // namespace scopra
