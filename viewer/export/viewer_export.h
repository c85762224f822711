// The viewer's "Exportieren ...": connects the viewer window's request to the export run over
// its list, and reads the list and the display again afterwards so that a result a plug-in
// wrote into a protocol shows at once.
#pragma once

namespace scopra {

class TBrowserForm;
class TExportForm;

void ConnectViewerExport(TBrowserForm* browser, TExportForm* form);

}  // namespace scopra
