#include "export/export_runner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>

#include "export/export_form.h"
#include "frame/ui_language.h"

namespace scopra {
namespace {

// The progress window appears only when the run lasts longer than this.
constexpr int kProgressDelayMs = 400;
// At most this many failed paths are named in the summary.
constexpr int kFailedShown = 10;

// Releases the dialog's plug-in however the run ends.
class PluginRelease {
  public:
    explicit PluginRelease(TExportForm& form) : form_(form) {}
    ~PluginRelease() { form_.ReleasePlugin(); }
    PluginRelease(const PluginRelease&) = delete;
    PluginRelease& operator=(const PluginRelease&) = delete;

  private:
    TExportForm& form_;
};

class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

ExportRunReport ExportProtocols(TExportForm& form, const std::vector<std::string>& paths,
                                QWidget* parent) {
    PluginRelease release(form);
    if (paths.empty()) {
        return {};
    }
    const bool pluginChosen = form.Plugin() != nullptr;
    BusyCursor busy;
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(TranslateQ("Messprotokolle exportieren"));
    progress.setCancelButtonText(TranslateQ("Abbrechen"));
    progress.setWindowModality(Qt::WindowModal);
    // Wide enough for its title and a label whose numbers grow.
    progress.setMinimumWidth(progress.fontMetrics().horizontalAdvance(progress.windowTitle()) +
                             160);
    progress.setMinimumDuration(kProgressDelayMs);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setRange(0, static_cast<int>(paths.size()));
    progress.setValue(0);
    QElapsedTimer sinceUpdate;
    sinceUpdate.start();
    const auto beforeEach = [&](int done, int total) {
        // Repainting the window for every protocol of a long run would cost more than the
        // export itself; a few updates a second keep the bar moving.
        if (done == 0 || sinceUpdate.elapsed() >= 40) {
            progress.setLabelText(TranslateArgs("Messprotokoll %1 von %2",
                                                QString::number(done + 1), QString::number(total)));
            progress.setValue(done);
            sinceUpdate.restart();
        }
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    const auto exportOne = [&](const std::string& path) {
        return form.ExportWithPlugin(QFile::decodeName(QByteArray::fromStdString(path)));
    };
    ExportRunReport report = RunExport(paths, exportOne, beforeEach);
    report.pluginChosen = pluginChosen;
    progress.setValue(static_cast<int>(paths.size()));
    return report;
}

std::optional<ExportRunReport> RunViewerExport(TExportForm& form,
                                               const std::vector<ExportRow>& rows,
                                               QWidget* parent) {
    PluginRelease release(form);
    if (!form.ExecuteExportDialog()) {
        return std::nullopt;
    }
    // The choice as the list stood when the dialog was confirmed: re-sorting or selecting
    // while the run processes events changes nothing of what is exported.
    return ExportProtocols(form, CoveredPaths(rows, form.AllProtocolsChosen()), parent);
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
    box.exec();
}

}  // namespace scopra
