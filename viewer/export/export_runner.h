// The viewer's export run: the export dialog, then each covered protocol, in list order,
// through the dialog's plug-in with a busy cursor and a progress window ("Abbrechen" stops
// between protocols), and the plug-in released in every case.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/export_run.h"

class QWidget;

namespace scopra {

class TExportForm;

// Shows the export dialog; after "OK" exports the marked or all `rows`. No value when the
// dialog was cancelled. The plug-in is released in every case.
std::optional<ExportRunReport> RunViewerExport(TExportForm& form,
                                               const std::vector<ExportRow>& rows, QWidget* parent);

// The loop after a confirmed dialog: exports `paths` through the dialog's plug-in, processing
// events before each protocol; a progress window with "Abbrechen" appears when the run takes
// a while. Releases the plug-in at the end.
ExportRunReport ExportProtocols(TExportForm& form, const std::vector<std::string>& paths,
                                QWidget* parent);

// Tells the user how many protocols were exported and which could not be (nothing when the
// run covered no protocol).
void ShowExportSummary(const ExportRunReport& report, QWidget* parent);

}  // namespace scopra
