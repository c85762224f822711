// The report form: runs a print job and, while it runs, is a small progress window with
// "Abbrechen", modal to the whole program. The viewer calls PrintOK (shows the print dialog),
// AddFile once per protocol and StartPrint; the reports go to the chosen printer, to a PDF
// file (the entry "PDF" asks for its name) or to a preview window. Printer and PDF output are
// drawn off the GUI thread; StartPrint returns at once and `printingDone` tells the end.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printing/report_job.h"

class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;

namespace scopra {

class BackgroundWork;
class TPrinterDialogForm;
struct PrintChoices;

class TPrintForm : public QDialog {
    Q_OBJECT

  public:
    explicit TPrintForm(QWidget* parent = nullptr);
    ~TPrintForm() override;

    // The print dialog this form shows (set by the window order).
    void SetPrinterDialog(TPrinterDialogForm* dialog) { printerDialog_ = dialog; }

    // The print job of the viewer: the dialog, then the covered rows (all, or the selected
    // ones) in list order, then printing. Ignored while a job prints.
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
    // From StartPrint until `printingDone`.
    bool Printing() const { return printing_; }

    // Where a PDF goes (a file dialog unless replaced; empty: nothing is printed).
    std::function<QString(const QString& suggestion)> AskPdfFileName;
    // Error messages (a modal message box unless replaced).
    std::function<void(const QString&)> ShowErrorMessage;

    QProgressBar* ProgressBar = nullptr;
    QPushButton* ButtonCancel = nullptr;

  signals:
    // The job has ended (printed, cancelled or failed); the form is hidden.
    void printingDone();

  protected:
    void changeEvent(QEvent* event) override;
    void reject() override;

  private slots:
    void ButtonCancelClick();

  private:
    struct Output;
    void RetranslateUi();
    // Prints the next report of the job that has protocols; hides the form after the last.
    void PrintNext();
    // Starts the output of one report; false when nothing runs in the background.
    bool PrintOne(ReportKind kind, std::vector<std::string> files);
    void Preview(ReportKind kind, const std::vector<std::string>& files,
                 const PrintChoices& choices, const ReportHeadInfo& head,
                 const ReportOptions& options);
    void ShowOutputProgress();
    void OutputEnded();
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
    bool printing_ = false;
    size_t nextKind_ = 0;  // the next report of the job
    BackgroundWork* work_ = nullptr;
    std::shared_ptr<Output> output_;  // the report being drawn in the background
    int shownPageCount_ = -1;
};

}  // namespace scopra
