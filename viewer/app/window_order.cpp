// The windows of the program, in the order they are created. Each window's constructor may
// use the windows above it. A new window is one more Add line in its place.
#include "app/main_form.h"
#include "app/setup_form.h"
#include "app/window_set.h"
#include "display/browser_form.h"
#include "selection/folder_select_form.h"

namespace scopra {

void WindowSet::CreateAll() {
    Add<TMainForm>();     // 1 "Scopra"
    Add<TSetupForm>();    // 2 "Voreinstellungen" (loads the settings)
    Add<TBrowserForm>();  // 3 "Messprotokolle"
    // 4 TPrintForm (holds the reports)
    // 5 TExportForm "Messprotokolle exportieren"
    // 6 TPrinterDialogForm "Messprotokolle drucken"
    Add<TFolderSelectForm>();  // 7 "Ordner auswählen"
    // 8 TFileDialogForm "Protokolle öffnen"
    // 9 TAbortForm "Messprotokolle durchsuchen"

    // Connections between the windows.
    // Find<TMainForm>()->SetOpenDialogHandler(...) once the open dialog exists;
    // until then "Öffnen ..." emits openProtocolsRequested(paths).
    QObject::connect(Find<TMainForm>(), &TMainForm::openProtocolsRequested, Find<TBrowserForm>(),
                     &TBrowserForm::ShowProtocols);
}

}  // namespace scopra
