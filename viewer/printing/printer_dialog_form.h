// "Messprotokolle drucken": the print dialog. The user chooses the printer (or "PDF"), the
// paper and bin, the colour mode, copies and collation, a page limit, the report ("Liste",
// "Seite", "Schar"), the chart zoom, which protocols and whether to preview. "Drucken"
// checks that the paper holds the report layout and computes the margins. "Einstellungen
// sichern" keeps printer, colour, copies, collation, paper and bin in the QSettings group
// "Printing".
#pragma once

#include <QDialog>
#include <QPageSize>
#include <functional>
#include <memory>

#include "printing/printer_list.h"
#include "printing/report_job.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace scopra {

// Everything the reports read from the dialog after it closed.
struct PrintChoices {
    QString printer;  // kPdfPrinterName: a PDF file
    QString paperName;
    QPageSize paper;
    QString bin;
    double frameLeftMm = 20.108;  // the margins the paper rule gave
    double frameTopMm = 18.854;
    int colorMode = 1;  // 0 "Schwarz/Weiss", 1 "Farbig", 2 "Graustufen"
    int copies = 1;
    bool collation = true;
    bool preview = false;
    int pageLimit = 0;
    int zoomMode = 0;
    ReportKind kind = ReportKind::Page;
    bool printAll = false;  // "Alle aufgelisteten Messprotokolle"
    bool pdfa = false;      // a PDF file for archives (PDF/A); only with kPdfPrinterName
    bool envelope = false;  // the family report draws the envelope of its IO curves
};

class TPrinterDialogForm : public QDialog {
    Q_OBJECT

  public:
    explicit TPrinterDialogForm(QWidget* parent = nullptr,
                                std::unique_ptr<PrinterCatalog> catalog = SystemPrinterCatalog());
    ~TPrinterDialogForm() override;

    // Shows the dialog modally; true when it was closed with "Drucken".
    bool Execute();
    const PrintChoices& Choices() const { return choices_; }

    // Error messages (a modal message box unless replaced, for tests).
    std::function<void(const QString&)> ShowErrorMessage;

    QGroupBox* GroupPrinterColor = nullptr;
    QListWidget* ListViewPrinters = nullptr;
    QRadioButton* RadioButtonColor = nullptr;
    QRadioButton* RadioButtonGray = nullptr;
    QRadioButton* RadioButtonBlack = nullptr;
    QCheckBox* CheckBoxPdfA = nullptr;  // offered with the PDF entry only
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LabelCopies = nullptr;
    QLineEdit* EditCopies = nullptr;
    QCheckBox* CheckBoxSort = nullptr;
    QRadioButton* RadioButtonPageAll = nullptr;
    QRadioButton* RadioButtonPageRange = nullptr;
    QLabel* LabelPageLimit = nullptr;
    QLineEdit* EditPageLimit = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* LabelPaper = nullptr;
    QComboBox* ComboBoxPaper = nullptr;
    QLabel* LabelBin = nullptr;
    QComboBox* ComboBoxBin = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QLabel* ImagePrintList = nullptr;
    QLabel* ImagePrintPage = nullptr;
    QLabel* ImagePrintStat = nullptr;
    QRadioButton* RadioButtonPrintList = nullptr;
    QRadioButton* RadioButtonPrintPage = nullptr;
    QRadioButton* RadioButtonPrintStat = nullptr;
    QLabel* LabelZoom = nullptr;
    QComboBox* ComboBoxZoom = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QRadioButton* RadioButtonFilesSelection = nullptr;
    QRadioButton* RadioButtonFilesAll = nullptr;
    QPushButton* ButtonSaveSetup = nullptr;
    QCheckBox* CheckBoxPreview = nullptr;
    QCheckBox* CheckBoxEnvelope = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private slots:
    void FormShow();
    void ListViewPrintersSelectItem();
    void EditCopiesChange();
    void RadioButtonPageAllClick();
    void RadioButtonPageRangeClick();
    void RadioButtonPrintListClick();
    void RadioButtonPrintPageClick();
    void RadioButtonPrintStatClick();
    void RadioButtonColorClick();
    void RadioButtonGrayClick();
    void RadioButtonBlackClick();
    void ButtonSaveSetupClick();
    void ButtonPrintClick();
    void ButtonHelpClick();

  private:
    void BuildUi();
    void RetranslateUi();
    void FormCreate();
    void LoadSetup();
    QString SelectedPrinter() const;
    void SelectPrinter(const QString& name);
    void FillPapers(const QString& printer, const QString& current);
    void FillBins(const QString& printer, const QString& current);
    void SetColorMode(int mode);

    std::unique_ptr<PrinterCatalog> catalog_;
    PrintChoices choices_;
    int colorMode_ = 1;
    int copyCount_ = 1;
    QList<QPageSize> papers_;
};

}  // namespace scopra
