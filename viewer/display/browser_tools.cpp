// The viewer's tools: measure and zoom, bundling, crosshair, line style, zoom setting, reset,
// the points grid, and the refresh of the measuring fields from the chart.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <cmath>

#include "display/browser_form.h"
#include "display/line_edit_text.h"
#include "display/points_grid_model.h"
#include "frame/settings.h"
#include "util/number_format.h"

namespace scopra {

// Checks the button even when it was clicked while already checked, then makes measuring the
// chart's tool; the zoom tool below works the same way.
void TBrowserForm::ButtonMeasureToolClick() {
    ButtonMeasureTool->setChecked(true);
    chartData_->SetTool(ChartTool::Measure);
}

void TBrowserForm::ButtonZoomToolClick() {
    ButtonZoomTool->setChecked(true);
    chartData_->SetTool(ChartTool::Zoom);
}

// Hands the box's state to the chart and repaints; while the points grid is showing, focus returns
// to it.
void TBrowserForm::CheckBoxCrosshairClick() {
    chartData_->SetCrosshairVisible(CheckBoxCrosshair->isChecked());
    chartData_->Update();
    if (PointsGridVisible()) {
        StringGridPoints->setFocus();
    }
}

void TBrowserForm::CheckBoxBundleClick() {
    TChartData& chart = *chartData_;
    if (CheckBoxBundle->isChecked()) {
        const int selected = SelectedRow();
        if (selected < 0) {
            return;
        }
        // The list stays disabled for as long as the bundle is shown, and is enabled again only
        // when the box is unchecked.
        ListView->setEnabled(false);
        chart.ClearCurves(false);
        std::vector<const ProtocolListRow*> rows;
        rows.reserve(static_cast<size_t>(RowCount()));
        for (int r = 0; r < RowCount(); ++r) {
            rows.push_back(RowData(r));
        }
        // A non-zero compare setting is passed to BundledRows as anyComponent.
        const bool anyComponent = Settings().values.compare != 0;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Set only around these DisplayProtocol calls; each bundled row is added with full false,
        // so the pages, the status bar and the chart's windows are rebuilt once, by the selected
        // row's last call.
        inBundle_ = true;
        for (const size_t row : BundledRows(rows, static_cast<size_t>(selected), anyComponent)) {
            DisplayProtocol(static_cast<int>(row), true, false);
        }
        // The selected protocol last, so that its curve lies on top.
        DisplayProtocol(selected, true, true);
        inBundle_ = false;
        QApplication::restoreOverrideCursor();
        ShowEnvelope();
    } else {
        CheckBoxEnvelope->setChecked(false);  // it goes with the curves it was made of
        ListView->setEnabled(true);
        chart.ClearCurves(true);
        ListView->setFocus();
        // SelectedRow may be -1 here; DisplayProtocol then does nothing.
        DisplayProtocol(SelectedRow(), false, true);
    }
}

// Unchecks a box and performs its effect, as a click of the user would.
void TBrowserForm::SetBundle(bool on) {
    // Acts only when the state differs, so CheckBoxBundleClick never runs for a state the box
    // already has.
    if (CheckBoxBundle->isChecked() != on) {
        CheckBoxBundle->setChecked(on);
        CheckBoxBundleClick();
    }
}

void TBrowserForm::ComboBoxLineStyleChange() {
    // Index 0 means connecting lines. Any change of style drops the bundle and redraws the
    // selected protocol on its own.
    chartData_->SetConnectingLine(ComboBoxLineStyle->currentIndex() == 0);
    SetBundle(false);
    chartData_->ClearCurves(true);
    DisplayProtocol(SelectedRow(), false, true);
}

void TBrowserForm::ComboBoxZoomChange() {
    chartData_->SetZoomMode(ComboBoxZoom->currentIndex());
    chartData_->Update();
}

// Restores the defaults: measure tool, no bundle, no envelope, no crosshair, line style 0 and zoom
// setting 0, then shows the selected protocol again with full rebuilding.
void TBrowserForm::ButtonStandardClick() {
    TChartData& chart = *chartData_;
    ButtonMeasureTool->setChecked(true);
    SetBundle(false);
    CheckBoxEnvelope->setChecked(false);
    if (CheckBoxCrosshair->isChecked()) {
        CheckBoxCrosshair->setChecked(false);
        CheckBoxCrosshairClick();
    }
    ComboBoxLineStyle->setCurrentIndex(0);
    chart.ClearCurves(false);
    chart.SetCrosshairVisible(false);
    ComboBoxZoom->setCurrentIndex(0);
    chart.SetConnectingLine(true);
    chart.SetTool(ChartTool::Measure);
    chart.AddCurve();
    chart.ResetZoomMode();
    ListView->setEnabled(true);
    ListView->setFocus();
    DisplayProtocol(SelectedRow(), false, true);
}

// Reads columns 1 and 2 of the grid row as x and y, parsed with the shown protocol's number
// format, and makes them the chart's reference point.
void TBrowserForm::SetReferenceFromGridRow(int row) {
    const auto value = [this, row](int column) {
        return ParseDisplayedValue(format_, pointsModel_->CellText(row, column).toStdString());
    };
    chartData_->SetReferencePoint(value(1), value(2));
}

void TBrowserForm::StringGridPointsClick(int row) {
    if (row < 0) {
        return;
    }
    SetReferenceFromGridRow(row);
    // The chart is repainted only while the crosshair shows.
    if (chartData_->CrosshairVisible()) {
        chartData_->Update();
    }
}

void TBrowserForm::StringGridPointsDblClick(int row) {
    if (row < 0) {
        return;
    }
    chartData_->SetCrosshairVisible(true);
    chartData_->Update();
}

// The distances are absolute differences: for a cursor x of 3.5 and a reference x of 5.0,
// EditDistX shows 1.5. Each value is formatted with its axis's unit.
void TBrowserForm::RefreshMeasureFields() {
    const ValuePoint cursor = chartData_->CursorPosition();
    const ValuePoint reference = chartData_->ReferencePoint();
    const auto x = [this](double v) {
        return QString::fromStdString(FormatByAxis(format_, unitX_, AxisClass::X, v));
    };
    const auto y = [this](double v) {
        return QString::fromStdString(FormatByAxis(format_, unitY_, AxisClass::Y, v));
    };
    SetLineText(EditPosX, x(cursor.x));
    SetLineText(EditPosY, y(cursor.y));
    SetLineText(EditRefX, x(reference.x));
    SetLineText(EditRefY, y(reference.y));
    SetLineText(EditDistX, x(std::fabs(cursor.x - reference.x)));
    SetLineText(EditDistY, y(std::fabs(cursor.y - reference.y)));
}

void TBrowserForm::ClearMeasureFields() {
    for (QLineEdit* edit : {EditPosX, EditPosY, EditRefX, EditRefY, EditDistX, EditDistY}) {
        edit->clear();
    }
}

// Each blocker silences its widget while it is set to the chart's state, so a connected change
// handler does not hand the value straight back to the chart.
void TBrowserForm::ChartChanged(uint32_t changes) {
    if (changes & chart_change::ZoomModeChanged) {
        const QSignalBlocker blocker(ComboBoxZoom);
        ComboBoxZoom->setCurrentIndex(chartData_->ZoomMode());
    }
    if (changes & chart_change::MeasureChanged) {
        const QSignalBlocker blocker(CheckBoxCrosshair);
        CheckBoxCrosshair->setChecked(chartData_->CrosshairVisible());
        RefreshMeasureFields();
    }
}

}  // namespace scopra
