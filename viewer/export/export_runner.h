// The viewer's export run: the export dialog, then each covered protocol, in list order,
// through the dialog's plug-in with a busy cursor and a progress window ("Abbrechen" stops
// between protocols), and the plug-in released in every case. The plug-in is called off the
// GUI thread, one protocol after the other; the window stays responsive meanwhile.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "export/export_run.h"

#include <QList>
#include <QStringList>

class QWidget;

namespace scopra {

class TExportForm;

// Told on the GUI thread when a run has ended and its plug-in is released.
using ExportDone = std::function<void(const ExportRunReport& report)>;

// The viewer's list as export rows: `paths` in list order, `selected[i]` whether row i is
// marked (a missing entry counts as not marked).
std::vector<ExportRow> ExportRowsOf(const QStringList& paths, const QList<bool>& selected);

// Shows the export dialog; after "OK" starts the export of the marked or all `rows`, which
// ends in `done`. False when the dialog was cancelled (the plug-in is released then), and
// false without a dialog while a run of `form` is under way.
bool RunViewerExport(TExportForm& form, const std::vector<ExportRow>& rows, QWidget* parent,
                     ExportDone done);

// The run after a confirmed dialog: starts exporting `paths` through the dialog's plug-in and
// returns; a progress window with "Abbrechen" appears when the run takes a while. Releases the
// plug-in at the end, then calls `done`. False (nothing starts) while a run of `form` is under
// way. The form outlives the run (in the program, a run ends before the event loop does).
bool ExportProtocols(TExportForm& form, const std::vector<std::string>& paths, QWidget* parent,
                     ExportDone done);

// Whether a run of `form` is under way.
bool ExportRunning(const TExportForm& form);

// Tells the user how many protocols were exported and which could not be (nothing when the
// run covered no protocol).
void ShowExportSummary(const ExportRunReport& report, QWidget* parent);

}  // namespace scopra
