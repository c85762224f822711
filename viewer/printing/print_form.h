// The report form: runs a print job and, while it runs, is a small progress window with
// "Abbrechen". The viewer calls PrintOK (shows the print dialog), AddFile once per
// protocol and StartPrint; the reports go to the chosen printer, to a PDF file (the entry
// "PDF" asks for its name) or to a preview window.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "printing/report_job.h"

class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;

namespace scopra {

class TPrinterDialogForm;
struct PrintChoices;

class TPrintForm : public QDialog, public ReportProgress {
    Q_OBJECT

  public:
    explicit TPrintForm(QWidget* parent = nullptr);
    ~TPrintForm() override;

    // The print dialog this form shows (set by the window order).
    void SetPrinterDialog(TPrinterDialogForm* dialog) { printerDialog_ = dialog; }

    // The print job of the viewer: the dialog, then the covered rows (all, or the selected
    // ones) in list order, then printing.
    void PrintProtocols(const QStringList& paths, const QList<bool>& selected);

    bool PrintOK();
    void AddFile(const QString& path, int kind);
    void StartPrint();

    bool PrintAll() const { return printAll_; }
    int PrintKind() const { return printKind_; }
    const std::vector<std::string>& PageFiles() const { return pageFiles_; }
    const std::vector<std::string>& ListFiles() const { return listFiles_; }
    const std::vector<std::string>& FamilyFiles() const { return familyFiles_; }
    int LastPagesPrinted() const { return lastPages_; }

    // Where a PDF goes (a file dialog unless replaced; empty: nothing is printed).
    std::function<QString(const QString& suggestion)> AskPdfFileName;
    // Error messages (a modal message box unless replaced).
    std::function<void(const QString&)> ShowErrorMessage;

    void ButtonCancelClick();

    // ReportProgress.
    void OutputStarting(int pageCount) override;
    bool PageStarting(int page, int pageCount) override;
    bool Yield() override;

    QProgressBar* ProgressBar = nullptr;
    QPushButton* ButtonCancel = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    void reject() override;

  private:
    void RetranslateUi();
    void PrintOne(ReportKind kind, std::vector<std::string>& files);
    void PrintToPrinter(ReportKind kind, const std::vector<std::string>& files,
                        const PrintChoices& choices, const ReportHeadInfo& head,
                        ReportOptions options);
    void Preview(ReportKind kind, const std::vector<std::string>& files,
                 const PrintChoices& choices, const ReportHeadInfo& head,
                 const ReportOptions& options);
    ReportHeadInfo HeadInfo(const PrintChoices& choices) const;

    TPrinterDialogForm* printerDialog_ = nullptr;
    std::vector<std::string> pageFiles_;
    std::vector<std::string> listFiles_;
    std::vector<std::string> familyFiles_;
    bool printAll_ = false;
    int printKind_ = 1;
    int reportLanguage_ = 0;
    bool cancelled_ = false;
    int lastPages_ = 0;
};

}  // namespace scopra
