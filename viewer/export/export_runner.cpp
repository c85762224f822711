#include "export/export_runner.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

#include "export/export_form.h"
#include "frame/background_work.h"
#include "frame/message_box.h"
#include "frame/ui_language.h"

namespace scopra {
namespace {

// The progress window appears only when the run lasts longer than this.
constexpr int kProgressDelayMs = 400;
// At most this many failed paths are named in the summary.
constexpr int kFailedShown = 10;
// The name of the form's child that runs its export.
QString RunName() {
    return QStringLiteral("ExportRun");
}

// Releases the dialog's plug-in however the dialog ends, unless a run takes it over.
class PluginRelease {
  public:
    explicit PluginRelease(TExportForm& form) : form_(&form) {}
    ~PluginRelease() {
        if (form_ != nullptr) {
            form_->ReleasePlugin();
        }
    }
    PluginRelease(const PluginRelease&) = delete;
    PluginRelease& operator=(const PluginRelease&) = delete;
    void Keep() { form_ = nullptr; }

  private:
    TExportForm* form_;
};

class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// One export run: the plug-in is called on a worker thread, the window shows the progress.
class ExportRun : public QObject {
  public:
    ExportRun(TExportForm& form, std::vector<std::string> paths, QWidget* parent, ExportDone done)
        : QObject(&form),
          form_(form),
          done_(std::move(done)),
          progress_(new QProgressDialog(parent)),
          total_(static_cast<int>(paths.size())),
          pluginChosen_(form.Plugin() != nullptr) {
        setObjectName(RunName());
        progress_->setObjectName(QStringLiteral("ExportProgress"));
        progress_->setWindowTitle(TranslateQ("Messprotokolle exportieren"));
        progress_->setCancelButtonText(TranslateQ("Abbrechen"));
        progress_->setWindowModality(Qt::WindowModal);
        // Wide enough for its title and a label whose numbers grow.
        progress_->setMinimumWidth(
            progress_->fontMetrics().horizontalAdvance(progress_->windowTitle()) + 160);
        progress_->setMinimumDuration(kProgressDelayMs);
        progress_->setAutoReset(false);
        progress_->setAutoClose(false);
        // The bar is set directly: the dialog's own setValue processes events while shown.
        bar_ = new QProgressBar(progress_);
        progress_->setBar(bar_);
        bar_->setRange(0, total_);
        bar_->setValue(0);
        ShowProgress();
        connect(progress_, &QProgressDialog::canceled, &work_, &BackgroundWork::Cancel);
        connect(&work_, &BackgroundWork::progress, this, &ExportRun::ShowProgress);
        connect(&work_, &BackgroundWork::finished, this, &ExportRun::Ended);
        // The progress window appears only when the run lasts a while.
        QTimer::singleShot(kProgressDelayMs, this, [this] {
            if (work_.Running() && progress_ != nullptr) {
                progress_->show();
            }
        });

        work_.Start([shared = shared_, paths = std::move(paths),
                     form = &form](const std::stop_token& stop) {
            const auto beforeEach = [&](int exported, int) {
                shared->done.store(exported);
                return !stop.stop_requested();
            };
            const auto exportOne = [form](const std::string& path) {
                return form->ExportWithPlugin(QFile::decodeName(QByteArray::fromStdString(path)));
            };
            shared->report = RunExport(paths, exportOne, beforeEach);
        });
    }

    ~ExportRun() override { delete progress_; }
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

  private:
    // Written by the worker: how far it is, and at the end what it did.
    struct Shared {
        std::atomic<int> done{0};
        ExportRunReport report;
    };

    void ShowProgress() {
        if (progress_ == nullptr) {
            return;
        }
        const int done = shared_->done.load();
        progress_->setLabelText(TranslateArgs("Messprotokoll %1 von %2",
                                              QString::number(std::min(done + 1, total_)),
                                              QString::number(total_)));
        bar_->setValue(done);
    }

    void Ended() {
        setObjectName(QString());  // no longer the form's run: another may start
        ExportRunReport report = shared_->report;
        report.pluginChosen = pluginChosen_;
        if (progress_ != nullptr) {
            bar_->setValue(total_);
            progress_->hide();
        }
        form_.ReleasePlugin();
        busy_.reset();
        const ExportDone done = std::move(done_);
        deleteLater();
        if (done) {
            done(report);
        }
    }

    TExportForm& form_;
    ExportDone done_;
    std::optional<BusyCursor> busy_{std::in_place};
    QPointer<QProgressDialog> progress_;  // its parent's child as well
    QProgressBar* bar_ = nullptr;
    int total_ = 0;
    bool pluginChosen_ = true;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    BackgroundWork work_;  // last: it waits for the worker before the rest goes
};

}  // namespace

bool ExportRunning(const TExportForm& form) {
    return form.findChild<QObject*>(RunName(), Qt::FindDirectChildrenOnly) != nullptr;
}

bool ExportProtocols(TExportForm& form, const std::vector<std::string>& paths, QWidget* parent,
                     ExportDone done) {
    if (ExportRunning(form)) {
        return false;
    }
    if (paths.empty()) {
        form.ReleasePlugin();
        if (done) {
            done({});
        }
        return true;
    }
    new ExportRun(form, paths, parent, std::move(done));
    return true;
}

std::vector<ExportRow> ExportRowsOf(const QStringList& paths, const QList<bool>& selected) {
    std::vector<ExportRow> rows;
    rows.reserve(static_cast<size_t>(paths.size()));
    for (qsizetype r = 0; r < paths.size(); ++r) {
        rows.push_back(
            {QFile::encodeName(paths[r]).toStdString(), r < selected.size() && selected[r]});
    }
    return rows;
}

bool RunViewerExport(TExportForm& form, const std::vector<ExportRow>& rows, QWidget* parent,
                     ExportDone done) {
    if (ExportRunning(form)) {
        return false;
    }
    PluginRelease release(form);
    if (!form.ExecuteExportDialog()) {
        return false;
    }
    release.Keep();  // the run releases it at its end
    // The choice as the list stood when the dialog was confirmed: re-sorting or selecting
    // while the run goes on changes nothing of what is exported.
    return ExportProtocols(form, CoveredPaths(rows, form.AllProtocolsChosen()), parent,
                           std::move(done));
}

void ShowExportSummary(const ExportRunReport& report, QWidget* parent) {
    if (report.covered == 0) {
        return;
    }
    const bool havePlugin = report.pluginChosen;
    QString text;
    if (!havePlugin) {
        text = TranslateQ("Es wurde kein Plug-In gewählt; nichts wurde exportiert.");
    } else {
        text = TranslateArgs("%1 von %2 Messprotokollen exportiert.",
                             QString::number(report.exported), QString::number(report.covered));
        if (report.cancelled) {
            text += QLatin1Char('\n') + TranslateQ("Der Export wurde abgebrochen.");
        }
        if (!report.failed.empty()) {
            text += QStringLiteral("\n\n") + TranslateQ("Nicht exportiert:");
            for (size_t i = 0; i < report.failed.size() && i < kFailedShown; ++i) {
                const ExportFailure& failure = report.failed[i];
                text += QLatin1Char('\n') +
                        QFile::decodeName(QByteArray::fromStdString(failure.path)) +
                        QStringLiteral(": ") + QString::fromStdString(failure.reason);
            }
            if (report.failed.size() > kFailedShown) {
                text += QStringLiteral("\n...");
            }
        }
    }
    const bool trouble = !havePlugin || report.cancelled || !report.failed.empty();
    QMessageBox box(trouble ? QMessageBox::Warning : QMessageBox::Information,
                    TranslateQ("Messprotokolle exportieren"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ExportSummary"));
    FitTitle(&box);
    box.exec();
}

}  // namespace scopra
