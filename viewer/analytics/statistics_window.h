// The "Statistik" window: the statistics and capability of every characteristic over a list
// of protocols, read off the GUI thread with progress and "Abbrechen"; for the chosen
// characteristic a histogram with the fitted normal curve and a run chart in measuring order.
// A click on a value of the run chart asks for its protocol (openProtocolRequested).
// Limits: a window's value takes the window's bounds; the user types the others, kept per
// component (when the protocols share one) and characteristic.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "analytics/statistics_samples.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace scopra {

class BackgroundWork;
class HistogramView;
class RunChartView;
class StatisticsModel;

class StatisticsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit StatisticsWindow(QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    // Reads `paths` (in list order) and shows their statistics, numbers with the decimal
    // character of the settings; ignored while a run goes on.
    void Start(const QStringList& paths);
    bool Running() const;
    // Brings the window forward and starts it over `paths`.
    void ShowFor(const QStringList& paths);

    StatisticsModel* Model() const { return model_; }
    QTableView* Table() const { return table_; }
    HistogramView* Histogram() const { return histogram_; }
    RunChartView* Runs() const { return runs_; }
    QLineEdit* LowerEdit() const { return lowerEdit_; }
    QLineEdit* UpperEdit() const { return upperEdit_; }
    QPushButton* ApplyButton() const { return apply_; }
    QPushButton* ExportButton() const { return export_; }

    // "Exportieren ...": asks for the file (CSV or .xlsx by its name; empty: not exported).
    // A save dialog unless replaced (tests).
    std::function<QString()> AskExportPath;

  signals:
    void openProtocolRequested(const QString& path);

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Run;
    void RetranslateUi();
    void ShowProgress();
    void RunEnded();
    void ShowCharacteristic();
    void OpenValue(size_t index);
    void SetDecimalChar(char decimalChar);
    void ShowLimits(const StatisticsRow* row);
    void ApplyTypedLimits();
    void ExportTable();
    QString NumberText(std::optional<double> value) const;

    StatisticsModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    HistogramView* histogram_ = nullptr;
    RunChartView* runs_ = nullptr;
    QLabel* groupLabel_ = nullptr;
    QComboBox* grouping_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* lowerLabel_ = nullptr;
    QLineEdit* lowerEdit_ = nullptr;
    QLabel* upperLabel_ = nullptr;
    QLineEdit* upperEdit_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* help_ = nullptr;
    QLabel* limitsNote_ = nullptr;
    BackgroundWork* work_ = nullptr;
    std::unique_ptr<Run> run_;
    std::unique_ptr<StatisticsSamples> samples_;
    // The points of the chosen characteristic as the run chart shows them.
    std::vector<SamplePoint> shown_;
    char decimalChar_ = ',';
};

}  // namespace scopra
