/*
 * A window that reads a list of protocol files in a background job and then shows a statistics
 * table with a histogram and a run chart of the selected characteristic. Start fills a Run with
 * the paths and hands BackgroundWork a job that loads the protocols via ParallelMap and adds the
 * readable ones to the Run's samples; progress signals update the bar, and the finished signal
 * leads to RunEnded. RunEnded takes the samples over, applies stored typed limits when all
 * protocols share one component, fills and sorts the model and selects the first row. Selecting a
 * row or changing the grouping rebuilds charts and limit fields in ShowCharacteristic; typed
 * limits recompute a row and are saved per component, and the table can be exported. run_ exists
 * only from Start to RunEnded, samples_ keeps the last finished result.
 */
#include "analytics/statistics_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "analytics/statistics_chart_views.h"
#include "analytics/statistics_export.h"
#include "analytics/statistics_model.h"
#include "analytics/typed_limits.h"
#include "frame/background_work.h"
#include "frame/help.h"
#include "frame/settings.h"
#include "frame/ui_language.h"
#include "protocol/load_protocol.h"
#include "util/parallel_map.h"

namespace scopra {

constexpr int kHelpTopic = 2700;

// One reading of the listed protocols off the GUI thread.
struct StatisticsWindow::Run {
    std::vector<std::string> paths;  // as the file system spells them
    // Atomic because ShowProgress reads it on the GUI thread while the job is still writing it.
    std::atomic<size_t> done{0};
    // Written by the job, read once it has ended.
    std::unique_ptr<StatisticsSamples> samples = std::make_unique<StatisticsSamples>();
    // Written by the job and read in RunEnded only after the job ended.
    size_t unreadable = 0;
    bool stopped = false;
};

namespace {

struct ReadResult {
    MeasurementProtocol protocol;
    std::string error;
};

// A key with unit gets it in brackets, e.g. key "D1" and unit "mm" give "D1 [mm]".
std::string Title(const StatisticsRow& row) {
    return row.unit.empty() ? row.key : row.key + " [" + row.unit + "]";
}

}  // namespace

StatisticsWindow::StatisticsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    model_ = new StatisticsModel(this);
    table_ = new QTableView(this);
    table_->setModel(model_);
    // With sorting enabled, a header click calls the model's sort with that column and order.
    table_->setSortingEnabled(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    // RunEnded sorts by the header's indicator, so a first run lists the lowest Cpk first.
    table_->horizontalHeader()->setSortIndicator(StatisticsModel::Cpk, Qt::AscendingOrder);
    histogram_ = new HistogramView(this);
    runs_ = new RunChartView(this);
    groupLabel_ = new QLabel(this);
    grouping_ = new QComboBox(this);
    // Two entries whose texts RetranslateUi sets; ShowCharacteristic treats index 1 as batch and
    // any other as day.
    grouping_->addItems({QString(), QString()});
    progress_ = new QProgressBar(this);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("ButtonCancel"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    lowerLabel_ = new QLabel(this);
    lowerEdit_ = new QLineEdit(this);
    upperLabel_ = new QLabel(this);
    upperEdit_ = new QLineEdit(this);
    apply_ = new QPushButton(this);
    export_ = new QPushButton(this);
    export_->setEnabled(false);
    help_ = new QPushButton(this);
    limitsNote_ = new QLabel(this);
    // Room for a limit with its decimals; the note gives way (wraps) in a narrow window.
    const int limitWidth =
        lowerEdit_->fontMetrics().horizontalAdvance(QStringLiteral("-8888,8888")) + 16;
    // The width is that of a sample limit text plus 16 pixels of margin, so typed limits stay
    // visible.
    lowerEdit_->setMinimumWidth(limitWidth);
    upperEdit_->setMinimumWidth(limitWidth);
    limitsNote_->setWordWrap(true);
    lowerLabel_->setBuddy(lowerEdit_);
    upperLabel_->setBuddy(upperEdit_);

    auto* charts = new QSplitter(Qt::Horizontal, this);
    charts->addWidget(histogram_);
    charts->addWidget(runs_);
    charts->setStretchFactor(1, 2);
    auto* limits = new QHBoxLayout;
    limits->setContentsMargins(0, 0, 0, 0);
    limits->addWidget(lowerLabel_);
    limits->addWidget(lowerEdit_);
    limits->addWidget(upperLabel_);
    limits->addWidget(upperEdit_);
    limits->addWidget(apply_);
    limits->addWidget(limitsNote_, 1);
    auto* tablePart = new QWidget(this);
    auto* tableLayout = new QVBoxLayout(tablePart);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(table_, 1);
    tableLayout->addLayout(limits);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(tablePart);
    split->addWidget(charts);
    split->setSizes({300, 420});
    auto* bar = new QHBoxLayout;
    bar->addWidget(progress_, 1);
    bar->addWidget(cancel_);
    bar->addWidget(status_, 1);
    bar->addWidget(groupLabel_);
    bar->addWidget(grouping_);
    bar->addWidget(export_);
    bar->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split, 1);
    resize(960, 720);

    work_ = new BackgroundWork(this);
    connect(work_, &BackgroundWork::progress, this, &StatisticsWindow::ShowProgress);
    connect(work_, &BackgroundWork::finished, this, &StatisticsWindow::RunEnded);
    connect(cancel_, &QPushButton::clicked, work_, &BackgroundWork::Cancel);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &StatisticsWindow::ShowCharacteristic);
    // The run chart's group boundaries depend on the grouping, so a change redraws the
    // characteristic.
    connect(grouping_, &QComboBox::currentIndexChanged, this,
            &StatisticsWindow::ShowCharacteristic);
    connect(runs_, &RunChartView::valueClicked, this, &StatisticsWindow::OpenValue);
    connect(apply_, &QPushButton::clicked, this, &StatisticsWindow::ApplyTypedLimits);
    connect(export_, &QPushButton::clicked, this, &StatisticsWindow::ExportTable);
    connect(help_, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    // ExportTable calls this function object when set. A name typed without suffix gets one from
    // the chosen filter: "stats" with the Excel filter becomes "stats.xlsx", any other filter
    // gives ".csv".
    AskExportPath = [this] {
        QString filter;
        QString path =
            QFileDialog::getSaveFileName(this, TranslateQ("Statistik exportieren"), QString(),
                                         QStringLiteral("CSV (*.csv);;Excel (*.xlsx)"), &filter);
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += filter.contains(QStringLiteral("xlsx")) ? QStringLiteral(".xlsx")
                                                            : QStringLiteral(".csv");
        return path;
    };
    connect(lowerEdit_, &QLineEdit::returnPressed, this, &StatisticsWindow::ApplyTypedLimits);
    connect(upperEdit_, &QLineEdit::returnPressed, this, &StatisticsWindow::ApplyTypedLimits);
    // Progress and cancel are shown only while a run reads files.
    progress_->hide();
    cancel_->hide();
    // Also clears limit fields and charts through ShowCharacteristic, since samples_ is still
    // empty.
    RetranslateUi();
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::RetranslateUi() {
    setWindowTitle(TranslateQ("Statistik"));
    cancel_->setText(TranslateQ("Abbrechen"));
    groupLabel_->setText(TranslateQ("Gruppen:"));
    grouping_->setItemText(0, TranslateQ("Tag"));
    grouping_->setItemText(1, TranslateQ("Charge"));
    lowerLabel_->setText(TranslateQ("Untere Toleranzgrenze"));
    upperLabel_->setText(TranslateQ("Obere Toleranzgrenze"));
    apply_->setText(TranslateQ("Übernehmen"));
    export_->setText(TranslateQ("Exportieren ..."));
    help_->setText(TranslateQ("Hilfe"));
    help_->setToolTip(TranslateQ("Hilfe für dieses Fenster"));
    model_->Retranslate();
    // Rebuilding the charts puts translated axis titles and limit labels into them.
    ShowCharacteristic();
}

void StatisticsWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    // Passed on after retranslating so the base class handles the event as well.
    QWidget::changeEvent(event);
}

void StatisticsWindow::closeEvent(QCloseEvent* event) {
    // A read still running is asked to stop when the window closes.
    work_->Cancel();
    QWidget::closeEvent(event);
}

bool StatisticsWindow::Running() const {
    return work_->Running();
}

void StatisticsWindow::SetDecimalChar(char decimalChar) {
    decimalChar_ = decimalChar;
    model_->SetDecimalChar(decimalChar);
    histogram_->SetDecimalChar(decimalChar);
    runs_->SetDecimalChar(decimalChar);
}

void StatisticsWindow::ShowFor(const QStringList& paths) {
    show();
    raise();
    activateWindow();
    Start(paths);
}

void StatisticsWindow::Start(const QStringList& paths) {
    // A Start during a read is ignored, and the paths of that call are dropped.
    if (work_->Running())
        return;
    export_->setEnabled(false);
    // The decimal character is taken from the settings on each run, so table, charts and limit
    // fields follow the current number format.
    SetDecimalChar(Settings().numberFormat.decimalChar);
    run_ = std::make_unique<Run>();
    // Paths are kept in the file system's encoding; OpenValue turns them back with
    // QFile::decodeName.
    for (const QString& path : paths)
        run_->paths.push_back(QFile::encodeName(path).toStdString());
    progress_->setRange(0, static_cast<int>(paths.size()));
    progress_->setValue(0);
    progress_->show();
    cancel_->show();
    status_->clear();
    // The job holds a raw pointer; run_ owns the Run until RunEnded, and the check above keeps
    // Start from replacing it while the job runs.
    Run* run = run_.get();
    work_->Start([run](std::stop_token stop) {
        ParallelOptions options;
        options.threads = HardwareThreads();
        options.stop = std::move(stop);
        // The third function receives each loaded result with its file index; protocols are loaded
        // without their curve part.
        const ParallelOutcome outcome = ParallelMap(
            run->paths.size(), options,
            [run] {
                return [run](size_t i) {
                    ReadResult result;
                    result.protocol =
                        LoadProtocol(run->paths[i], &result.error, ProtocolParts::WithoutCurve);
                    return result;
                };
            },
            [run](size_t i, ReadResult&& result) {
                // A non-empty error counts the file as unreadable; it is not added, so Protocols
                // holds only readable files.
                if (result.error.empty())
                    run->samples->Add(run->paths[i], result.protocol);
                else
                    ++run->unreadable;
                // Relaxed order is enough, since the value only drives the progress bar until the
                // job ends.
                run->done.store(i + 1, std::memory_order_relaxed);
                return true;
            });
        run->stopped = outcome.stopped;
    });
}

void StatisticsWindow::ShowProgress() {
    // run_ is null outside a run, so a late progress signal changes nothing.
    if (run_)
        progress_->setValue(static_cast<int>(run_->done.load(std::memory_order_relaxed)));
}

void StatisticsWindow::RunEnded() {
    progress_->hide();
    cancel_->hide();
    QStringList notes;
    // Cancellation and unreadable files each add a note, and the notes are joined with "; " into
    // the status line.
    if (run_->stopped) {
        notes << TranslateArgs("Abgebrochen nach %1 von %2 Messprotokollen",
                               static_cast<qulonglong>(run_->done.load()),
                               static_cast<qulonglong>(run_->paths.size()));
    }
    if (run_->unreadable > 0) {
        notes << TranslateArgs("%1 Messprotokolle nicht lesbar",
                               static_cast<qulonglong>(run_->unreadable));
    }
    status_->setText(notes.join(QStringLiteral("; ")));
    // The samples are moved out before run_ is reset, which frees the Run and its paths.
    samples_ = std::move(run_->samples);
    run_.reset();
    std::vector<StatisticsRow> rows = samples_->Rows();
    // Typed limits are stored per component, so they apply only when all protocols share one; keys
    // with window bounds keep those.
    if (const std::optional<std::string> component = samples_->OneComponent()) {
        const std::map<std::string, Limits> typed = LoadTypedLimits(*component);
        for (StatisticsRow& row : rows) {
            const auto found = typed.find(row.key);
            if (found != typed.end() && !samples_->WindowLimits(row.key))
                row = WithLimits(row, found->second, samples_->Run(row.key));
        }
    }
    model_->SetRows(std::move(rows));
    export_->setEnabled(model_->rowCount() > 0);
    const QHeaderView* header = table_->horizontalHeader();
    // Rows arrive in stats order; sorting by the header's indicator keeps the user's chosen column
    // and order across runs.
    model_->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    table_->resizeColumnsToContents();
    // Without rows ShowCharacteristic is called directly, so limit fields and charts are emptied.
    if (model_->rowCount() > 0)
        table_->selectRow(0);
    else
        ShowCharacteristic();
}

void StatisticsWindow::ShowCharacteristic() {
    const QModelIndex current = table_->selectionModel()->currentIndex();
    // Before any finished run or without a current row, fields and charts are cleared.
    if (!samples_ || !current.isValid()) {
        ShowLimits(nullptr);
        shown_.clear();
        histogram_->SetData({});
        runs_->SetData({});
        return;
    }
    const StatisticsRow& row = model_->Row(current.row());
    ShowLimits(&row);
    // shown_ is kept so OpenValue can map a clicked point back to its protocol.
    shown_ = samples_->Run(row.key);
    const std::string title = Title(row);
    std::optional<ChartLine> lower;
    std::optional<ChartLine> upper;
    if (row.limits.lower)
        lower = ChartLine{*row.limits.lower, Translate("UTG")};
    if (row.limits.upper)
        upper = ChartLine{*row.limits.upper, Translate("OTG")};

    const Bins bins = MakeBins(shown_);
    HistogramData histogram;
    histogram.binStart = bins.start;
    histogram.binWidth = bins.width;
    histogram.counts = bins.counts;
    // A normal curve needs a positive deviation: none for fewer than two values or all values
    // equal.
    if (row.sd && *row.sd > 0)
        histogram.normal = NormalFit{row.mean, *row.sd};
    histogram.lowerLimit = lower;
    histogram.upperLimit = upper;
    histogram.valueTitle = title;
    histogram.countTitle = Translate("Anzahl");
    histogram_->SetData(std::move(histogram));

    RunChartData runs;
    runs.values.reserve(shown_.size());
    const bool byBatch = grouping_->currentIndex() == 1;
    const std::vector<SampledProtocol>& protocols = samples_->Protocols();
    for (size_t i = 0; i < shown_.size(); ++i) {
        runs.values.push_back(shown_[i].value);
        const SampledProtocol& p = protocols[shown_[i].protocol];
        const std::string& group = byBatch ? p.batch : p.day;
        // A new group starts wherever the label changes along the time-ordered values; batches X,
        // X, Y, X give groups at 0 (X), 2 (Y) and 3 (X).
        if (runs.groups.empty() || runs.groups.back().label != group)
            runs.groups.push_back({i, group});
    }
    if (runs.groups.size() == 1)
        runs.groups.clear();  // one group has no boundary to mark
    runs.mean = row.mean;
    runs.sigma = row.sd;
    runs.lowerLimit = lower;
    runs.upperLimit = upper;
    runs.valueTitle = title;
    runs.indexTitle = Translate("Messung");
    runs_->SetData(std::move(runs));
}

void StatisticsWindow::OpenValue(size_t index) {
    // Indexes outside the shown run are ignored.
    if (samples_ && index < shown_.size())
        emit openProtocolRequested(QFile::decodeName(
            QByteArray::fromStdString(samples_->Protocols()[shown_[index].protocol].path)));
}

QString StatisticsWindow::NumberText(std::optional<double> value) const {
    if (!value)
        return {};
    // Up to 10 significant digits, then the decimal point swapped: 0.25 with ',' shows as "0,25".
    QString text = QString::number(*value, 'g', 10);
    return text.replace(QLatin1Char('.'), QLatin1Char(decimalChar_));
}

void StatisticsWindow::ShowLimits(const StatisticsRow* row) {
    // Window bounds are fixed: their fields are read-only with a note; any other shown row gets
    // editable fields; without a row the fields are empty and disabled.
    const bool fromWindow = row != nullptr && samples_ && samples_->WindowLimits(row->key);
    const bool typed = row != nullptr && !fromWindow;
    lowerEdit_->setText(row != nullptr ? NumberText(row->limits.lower) : QString());
    upperEdit_->setText(row != nullptr ? NumberText(row->limits.upper) : QString());
    lowerEdit_->setReadOnly(!typed);
    upperEdit_->setReadOnly(!typed);
    lowerEdit_->setEnabled(row != nullptr);
    upperEdit_->setEnabled(row != nullptr);
    apply_->setEnabled(typed);
    limitsNote_->setText(fromWindow ? TranslateQ("Grenzen aus der Fensterdefinition") : QString());
}

void StatisticsWindow::ApplyTypedLimits() {
    const QModelIndex current = table_->selectionModel()->currentIndex();
    // Read-only fields mean a window-bound row or no row, neither of which takes typed limits.
    if (!samples_ || !current.isValid() || lowerEdit_->isReadOnly())
        return;
    // Either decimal character is taken; an empty field is no limit on that side.
    const auto parse = [](QLineEdit* edit, bool* ok) -> std::optional<double> {
        QString text = edit->text().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        // Commas become points, so "1,5" and "1.5" both give 1.5, while "1.234,5" fails and marks
        // the field invalid.
        const double value = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(ok);
        // A number that is not finite counts as no limit on that side, while ok stays true.
        return *ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    };
    bool lowerOk = true;
    bool upperOk = true;
    const Limits limits{parse(lowerEdit_, &lowerOk), parse(upperEdit_, &upperOk)};
    // Unparsable text or a lower limit not below the upper is rejected: 5 and 5 fail, a single
    // side alone passes.
    if (!lowerOk || !upperOk || (limits.lower && limits.upper && *limits.lower >= *limits.upper)) {
        status_->setText(TranslateQ("Ungültige Toleranzgrenzen"));
        return;
    }
    const int row = current.row();
    // The key is copied because SetRow replaces the row it comes from.
    const std::string key = model_->Row(row).key;
    // The row is recomputed from its own mean and deviation with the key's values for the below
    // and above counts.
    model_->SetRow(row, WithLimits(model_->Row(row), limits, samples_->Run(key)));
    // Limits are stored per component; with several components they change only this table.
    if (const std::optional<std::string> component = samples_->OneComponent()) {
        SaveTypedLimits(*component, key, limits);
        status_->clear();
    } else {
        status_->setText(TranslateQ("Verschiedene Bauteile: Grenzen nicht gespeichert"));
    }
    // Redraws the charts with the new limit lines and refills the fields.
    ShowCharacteristic();
}

void StatisticsWindow::ExportTable() {
    // Without AskExportPath, or when the dialog is cancelled, nothing is written.
    const QString path = AskExportPath ? AskExportPath() : QString();
    if (path.isEmpty())
        return;
    // ExportStatistics writes the model's cells with the window's decimal character and returns a
    // failure text, or nothing on success.
    if (const std::optional<QString> failure = ExportStatistics(*model_, path, decimalChar_)) {
        status_->setText(TranslateArgs("Die Datei \"%1\" konnte nicht geschrieben werden.", path) +
                         QStringLiteral(" ") + *failure);
        return;
    }
    status_->setText(TranslateArgs("Exportiert: %1", QDir::toNativeSeparators(path)));
}

}  // namespace scopra
