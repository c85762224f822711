// The viewer window "Messprotokolle": the list of protocols, the pages of the protocol in
// focus, its curve chart with the zoom and measure tools, and the points grid. The open
// dialog hands it full paths with ShowProtocols; it then runs modally until closed.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_data.h"
#include "display/protocol_list.h"
#include "display/protocol_view.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTableView;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace scopra {

class ChartWidget;
class PointsGridModel;
class PointsGridRoom;
class ProtocolListModel;
class ProtocolPages;
class StatusPanel;

class TBrowserForm : public QDialog {
    Q_OBJECT

  public:
    explicit TBrowserForm(QWidget* parent = nullptr);
    ~TBrowserForm() override;

    // Fills the list with the protocols among `paths` (files without a section BASIC are
    // left out), sorts it by date and runs the window modally. Returns at once when no file
    // is left.
    void ShowProtocols(const QStringList& paths);
    // Files handed over from outside (the command line, a later start): shown at once when
    // the viewer is already open (brought forward), else as ShowProtocols shows them.
    void ShowProtocolsFromOutside(const QStringList& paths);
    // Selects and shows the listed protocol at `path`; a path the list lacks is shown as
    // ShowProtocolsFromOutside shows it.
    void ShowListedProtocol(const QString& path);
    // The first half of ShowProtocols: fills, sorts and selects the first row; false when
    // the list stays empty. (ShowProtocols then runs the window.)
    bool FillProtocolList(const QStringList& paths);

    // Reads the protocol of list row `row` (0-based) and shows it: with `bundle` its curve is
    // added as one more curve, with `full` every page, the status bar and the chart's windows
    // are rebuilt. Does nothing unless the row exists and the window is showing.
    void DisplayProtocol(int row, bool bundle, bool full);

    // State for the owner and for tests.
    TChartData& ChartData() { return *chartData_; }
    int RowCount() const;
    QString RowPath(int row) const;
    // The first selected row in list order, or -1.
    int SelectedRow() const;
    bool IsRowSelected(int row) const;
    bool SortDescending() const { return sortDescending_; }
    int SortColumn() const { return sortColumn_; }
    const std::vector<std::string>& ErrorMessages() const { return errorMessages_; }
    const std::string& UnitX() const { return unitX_; }
    const std::string& UnitY() const { return unitY_; }

    // Reads every listed protocol's columns again (a plug-in may have written into it), keeps
    // the order and the selection, and shows the selected protocol again.
    void RefreshProtocols();

    // Opens a file in the desktop's program for its type (the list's double click); false
    // when there is none. Replaceable for tests.
    std::function<bool(const QString& path)> OpenWithDesktop;

  signals:
    // "Exportieren ...": the rows' paths in list order and which of them are selected; the
    // window order runs the export dialog over them.
    void exportRequested(const QStringList& paths, const QList<bool>& selected);
    // "Drucken ...": the rows as for exportRequested. The button is enabled once something
    // prints them (the window order connects the report form).
    void printRequested(const QStringList& paths, const QList<bool>& selected);
    // "Statistik ..." (the list's context menu): the marked rows' paths when more than one
    // is marked, else every listed row's, in list order.
    void statisticsRequested(const QStringList& paths);

  protected:
    void connectNotify(const QMetaMethod& signal) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

  private slots:
    // Control handlers (named for control and event).
    void ListViewColumnClick(int column);
    void ListViewDblClick();
    void ButtonMeasureToolClick();
    void ButtonZoomToolClick();
    void CheckBoxBundleClick();
    void CheckBoxEnvelopeClick();
    void CheckBoxCrosshairClick();
    void ButtonStandardClick();
    void ComboBoxLineStyleChange();
    void ComboBoxZoomChange();
    void StringGridPointsClick(int row);
    void StringGridPointsDblClick(int row);
    void ButtonHelpClick();

    // "Drucken ...": asks for the print job with printRequested.
    void ButtonPrintClick();
    void ButtonExportClick();
    // "Statistik ...": asks for the statistics of the listed rows with statisticsRequested.
    void ActionStatisticsTrigger();
    void ChartChanged(uint32_t changes);

  private:
    void BuildUi();
    void RetranslateUi();
    void ClearRows();
    void SortRows(int column);
    void SetColumnMark(int column, int icon);
    const ProtocolListRow* RowData(int row) const;
    void RowSelected(int row);
    // Every row's path in list order, and whether it is selected.
    void ListedRows(QStringList* paths, QList<bool>* selected) const;
    void SetBundle(bool on);
    void ShowEnvelope();
    void BundleChanged();
    void UpdatePointsGridSize();
    void FitStatusPanels();
    void BalanceTopSplit();
    QSize DefaultSize() const;
    void RefreshMeasureFields();
    void ClearMeasureFields();
    void ShowCurve(MeasurementProtocol& protocol, int curve, bool full);
    void SetReferenceFromGridRow(int row);
    bool PointsGridVisible() const;

    // Top.
    QSplitter* splitterMain_ = nullptr;
    QSplitter* splitterTop_ = nullptr;
    QSplitter* splitterBottom_ = nullptr;
    QTreeView* ListView = nullptr;
    ProtocolListModel* listModel_ = nullptr;
    ProtocolPages* pages_ = nullptr;
    // Bottom.
    ChartWidget* BrowserChart = nullptr;
    PointsGridRoom* pointsRoom_ = nullptr;
    QTableView* StringGridPoints = nullptr;
    PointsGridModel* pointsModel_ = nullptr;
    QLabel* LabelRefX = nullptr;
    QLabel* LabelRefY = nullptr;
    QLabel* LabelDistX = nullptr;
    QLabel* LabelDistY = nullptr;
    QLabel* LabelPosX = nullptr;
    QLabel* LabelPosY = nullptr;
    QLineEdit* EditRefX = nullptr;
    QLineEdit* EditRefY = nullptr;
    QLineEdit* EditDistX = nullptr;
    QLineEdit* EditDistY = nullptr;
    QLineEdit* EditPosX = nullptr;
    QLineEdit* EditPosY = nullptr;
    QGroupBox* GroupBoxTools = nullptr;
    QToolButton* ButtonMeasureTool = nullptr;
    QToolButton* ButtonZoomTool = nullptr;
    QCheckBox* CheckBoxBundle = nullptr;
    QCheckBox* CheckBoxEnvelope = nullptr;
    QCheckBox* CheckBoxCrosshair = nullptr;
    QPushButton* ButtonStandard = nullptr;
    QLabel* LabelLineStyle = nullptr;
    QComboBox* ComboBoxLineStyle = nullptr;
    QLabel* LabelZoom = nullptr;
    QComboBox* ComboBoxZoom = nullptr;
    QPushButton* ButtonExport = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QAction* ActionStatistics = nullptr;
    QPushButton* ButtonClose = nullptr;
    QStatusBar* statusBar_ = nullptr;  // "StatusBar1"
    std::array<StatusPanel*, 3> statusPanels_{};

    std::unique_ptr<TChartData> chartData_;
    NumberFormat format_;  // the shown protocol's, with the automatic decimals of its range
    std::string unitX_;
    std::string unitY_;
    std::vector<std::string> errorMessages_;
    int sortColumn_ = kColumnDate;
    bool sortDescending_ = false;
    bool created_ = false;  // size changes have an effect only after creation
    bool gridWasVisible_ = false;
    bool inBundle_ = false;   // bundling is being built: selection changes are ignored
    int shownRow_ = -1;       // the row whose pages are shown
    int statusBarWidth_ = 0;  // the room of the whole status line
};

}  // namespace scopra
