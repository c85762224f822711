// DisplayProtocol: reads one protocol anew and puts it on the viewer: the curve into the
// chart, the windows and switch points into the chart's model, everything else on the pages
// and in the status bar.
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>

#include "chart/chart_protocol.h"
#include "display/browser_form.h"
#include "display/chart_widget.h"
#include "display/points_grid_model.h"
#include "display/protocol_pages.h"
#include "display/status_panel.h"
#include "display/text_format.h"
#include "frame/message_box.h"
#include "frame/settings.h"
#include "protocol/load_protocol.h"
#include "util/number_format.h"
#include "util/translate.h"

namespace scopra {

void TBrowserForm::DisplayProtocol(int row, bool bundle, bool full) {
    if (row < 0 || row >= RowCount() || !isVisible()) {
        return;
    }
    const QString path = RowPath(row);
    std::string error;
    MeasurementProtocol protocol = LoadProtocol(QFile::encodeName(path).toStdString(), &error);
    // A file that has gone since the list was filled shows the defaults; one that is there
    // but cannot be read ends the display with a message.
    if (!error.empty() && QFileInfo::exists(path)) {
        ShowMessage(this, QMessageBox::Critical, windowTitle(),
                    QString::fromStdString(
                        FillFormat(Translate("Die Datei „%1“ kann nicht gelesen werden: %2"),
                                   {path.toStdString(), error})));
        return;
    }

    TChartData& chart = *chartData_;
    const int totalCode = TotalResultCode(protocol.basics.result);
    const int curve = bundle ? chart.AddCurve() - 1 : 0;
    // A change of colours in the preferences shows with the next protocol.
    const SettingsValues& settings = Settings().values;
    chart.SetSettingsColors({settings.good1, settings.bad1});
    chart.PrepareCurve(curve, totalCode);

    if (full) {
        chart.SelectWindow(0);
        chart.ClearWindows();
        chart.ClearSwitchPoints();
        SetChartZoom(chart, protocol);
        const ProtocolView view =
            BuildProtocolView(protocol, row + 1, RowCount(), Settings().numberFormat);
        // The measured values belong to the protocol and units they were taken in: another
        // protocol, or the same one with other units, starts with empty fields (the chart
        // fills them at its next measure change).
        if (row != shownRow_ || view.unitX != unitX_ || view.unitY != unitY_) {
            ClearMeasureFields();
        }
        format_ = view.format;
        BrowserChart->Surface().SetDecimalChar(format_.decimalChar);
        unitX_ = view.unitX;
        unitY_ = view.unitY;
        BrowserChart->Surface().SetBottomAxisTitle(unitX_);
        BrowserChart->Surface().SetLeftAxisTitle(unitY_);
        statusPanels_[0]->SetText(QString::fromStdString(view.statusPosition));
        statusPanels_[1]->SetText(QString::fromStdString(view.statusWindows));
        statusPanels_[2]->SetText(QString::fromStdString(view.statusCurve));
        errorMessages_ = view.errorMessages;
        pages_->ShowView(view);
        SetChartSwitchPoints(chart, protocol);
        shownRow_ = row;
    }

    ShowCurve(protocol, curve, full);

    if (full) {
        chart.SelectWindow(pages_->WindowTab() + 1);
        chart.Update();
    }
}

void TBrowserForm::ShowCurve(MeasurementProtocol& protocol, int curve, bool full) {
    TChartData& chart = *chartData_;
    const bool grid = full && PointsGridVisible();
    if (!protocol.hasChart) {
        if (grid) {
            pointsModel_->Clear(PointRowCount(0) - 1);
            const QSignalBlocker blocker(StringGridPoints->selectionModel());
            StringGridPoints->setCurrentIndex(pointsModel_->index(0, 0));
        }
        // Without a curve the windows stay unset and the zoom mode is not applied again.
        return;
    }
    AddChartCurve(chart, protocol, curve);
    if (grid) {
        const int taken = static_cast<int>(protocol.curve.size());
        pointsModel_->SetPoints(std::move(protocol.curve), PointRowCount(taken) - 1, format_,
                                unitX_, unitY_);
        {
            const QSignalBlocker blocker(StringGridPoints->selectionModel());
            StringGridPoints->setCurrentIndex(pointsModel_->index(0, 0));
        }
        StringGridPoints->scrollToTop();
        // The reference point becomes the first point as it is displayed.
        SetReferenceFromGridRow(0);
    }
    if (full) {
        SetChartWindows(chart, protocol);
        if (!ButtonZoomTool->isChecked()) {
            chart.SetZoomMode(ComboBoxZoom->currentIndex());
        }
    }
}

}  // namespace scopra
