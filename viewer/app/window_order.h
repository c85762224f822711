// The windows of the program: created once each, in one fixed order, and kept until the
// program ends (showing and hiding never creates or frees a window). This is the one place
// where windows meet: each window only exposes signals and slots and takes the services and
// collaborators it needs by setter; WindowOrder connects them, in the order of the list.
#pragma once

#include <memory>

namespace scopra {

class TAbortForm;
class TBrowserForm;
class TExportForm;
class TFileDialogForm;
class TFolderSelectForm;
class TMainForm;
class TPrintForm;
class TPrinterDialogForm;
class TSetupForm;
class StatisticsWindow;
class FolderChooser;

class WindowOrder {
  public:
    // Creates every window in the fixed order, then connects them.
    WindowOrder();
    // Start-up in two steps, so that the main window can be shown before the others exist:
    // this creates the main window (the caller loads the settings it shows, which the
    // preferences otherwise do); CreateRest() then creates the others, in the same order,
    // and connects them all.
    struct MainWindowFirst {};
    explicit WindowOrder(MainWindowFirst);
    void CreateRest();  // once; nothing when every window exists
    ~WindowOrder();     // DestroyAll
    WindowOrder(const WindowOrder&) = delete;
    WindowOrder& operator=(const WindowOrder&) = delete;

    // Destroys the windows, last created first (each saves its position).
    void DestroyAll();

    TMainForm* MainForm() const { return mainForm_.get(); }
    TSetupForm* SetupForm() const { return setupForm_.get(); }
    TBrowserForm* BrowserForm() const { return browserForm_.get(); }
    TPrintForm* PrintForm() const { return printForm_.get(); }
    TExportForm* ExportForm() const { return exportForm_.get(); }
    TPrinterDialogForm* PrinterDialogForm() const { return printerDialogForm_.get(); }
    TFolderSelectForm* FolderSelectForm() const { return folderSelectForm_.get(); }
    TFileDialogForm* FileDialogForm() const { return fileDialogForm_.get(); }
    TAbortForm* AbortForm() const { return abortForm_.get(); }
    StatisticsWindow* Statistics() const { return statisticsWindow_.get(); }

  private:
    void Connect();

    // In the order of creation.
    std::unique_ptr<TMainForm> mainForm_;                    // 1 "Scopra"
    std::unique_ptr<TSetupForm> setupForm_;                  // 2 "Voreinstellungen"
    std::unique_ptr<TBrowserForm> browserForm_;              // 3 "Messprotokolle"
    std::unique_ptr<TPrintForm> printForm_;                  // 4 holds the reports
    std::unique_ptr<TExportForm> exportForm_;                // 5 "Messprotokolle exportieren"
    std::unique_ptr<TPrinterDialogForm> printerDialogForm_;  // 6 "Messprotokolle drucken"
    std::unique_ptr<TFolderSelectForm> folderSelectForm_;    // 7 "Ordner auswählen"
    std::unique_ptr<TFileDialogForm> fileDialogForm_;        // 8 "Protokolle öffnen"
    std::unique_ptr<TAbortForm> abortForm_;                  // 9 "Messprotokolle durchsuchen"
    std::unique_ptr<StatisticsWindow> statisticsWindow_;     // 10 "Statistik", the viewer's
    std::unique_ptr<FolderChooser> folderChooser_;           // the folder selection as a service
};

// The viewer's "Exportieren ...": the export dialog over the rows the viewer sends, then the
// viewer reads its list again (a plug-in may have written into the protocols) and tells the
// user how the run went. (Part of Connect; open for tests that wire the two windows alone.)
void ConnectViewerExport(TBrowserForm* browser, TExportForm* form);

}  // namespace scopra
