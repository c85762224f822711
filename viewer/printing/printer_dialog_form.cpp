/*
 * Builds and runs the print settings dialog, with a printer list from the owned catalog, colour
 * mode, paper and bin, copies and collation, page range, report kind with zoom, and the choice of
 * protocols. The constructor builds the widgets, sets their texts, lists the catalog's printers,
 * selects the default one and then applies the settings saved in QSettings. Selecting a printer
 * refills the paper and bin boxes from the catalog and keeps the current entries where the new
 * printer offers them. Execute shows the dialog modally. ButtonPrintClick copies every widget into
 * choices_ and accepts, or keeps the dialog open when no frame fits the chosen paper.
 */
#include "printing/printer_dialog_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include "frame/help.h"
#include "frame/message_box.h"
#include "frame/ui_language.h"
#include "printing/pdf_output.h"
#include "printing/report_pictures.h"
#include "util/numbers.h"

namespace scopra {
namespace {

// Topic opened by the Hilfe button through ShowHelpTopic.
constexpr int kHelpTopic = 2500;
// The order of these entries is the zoom index that ButtonPrintClick stores as choices_.zoomMode.
// RetranslateUi rebuilds the combo box from this list in the same order.
constexpr const char* kZoomItems[] = {GermanText("PRESMON"), GermanText("Kurven"),
                                      GermanText("Kurven + Fenster")};

// The print settings: QSettings group "Printing" of organisation "Ostrak", application
// "Tarvex".
class PrintingStore : public QSettings {
  public:
    // Each instance opens the group at once, so every key read or written through it lies under
    // "Printing". LoadSetup and ButtonSaveSetupClick each create their own short-lived instance.
    PrintingStore() : QSettings(QStringLiteral("Ostrak"), QStringLiteral("Tarvex")) {
        beginGroup(QStringLiteral("Printing"));
    }
};

// Returns a square, transparent pixmap and lets `draw` paint inside a rectangle inset by one pixel
// on every side. For size 32 the rectangle is 30 by 30 at (1, 1).
QPixmap Picture(int size, const std::function<void(QPainter&, const QRectF&)>& draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter, QRectF(1, 1, size - 2, size - 2));
    return pixmap;
}

// Callers wrap the result in std::max, so a negative or unreadable entry never goes below their
// floor.
int LenientInt(const QString& text) {
    return ParseInt(text.toStdString());
}

}  // namespace

// The order matters: ShowErrorMessage gets its default before anything can report an error,
// RetranslateUi needs the widgets from BuildUi, and FormCreate needs both the catalog and the
// widgets.
TPrinterDialogForm::TPrinterDialogForm(QWidget* parent, std::unique_ptr<PrinterCatalog> catalog)
    : QDialog(parent), catalog_(std::move(catalog)) {
    setObjectName(QStringLiteral("TPrinterDialogForm"));
    // A default only; the public member can be replaced. It shows a critical message box under the
    // dialog's own title.
    ShowErrorMessage = [this](const QString& text) {
        ShowMessage(this, QMessageBox::Critical, windowTitle(), text);
    };
    BuildUi();
    RetranslateUi();
    FormCreate();
}

TPrinterDialogForm::~TPrinterDialogForm() = default;

// Creates every widget with a parent so Qt owns and deletes it. Texts stay empty until
// RetranslateUi runs, and the defaults near the end set the initial choices.
void TPrinterDialogForm::BuildUi() {
    auto* layout = new QVBoxLayout(this);

    GroupPrinterColor = new QGroupBox(this);
    GroupPrinterColor->setObjectName(QStringLiteral("GroupPrinterColor"));
    auto* printerLayout = new QHBoxLayout(GroupPrinterColor);
    ListViewPrinters = new QListWidget(GroupPrinterColor);
    ListViewPrinters->setObjectName(QStringLiteral("ListViewPrinters"));
    // Icon mode with a fixed grid and static movement shows the printers as a non-draggable grid
    // of icons with wrapped names.
    ListViewPrinters->setViewMode(QListView::IconMode);
    ListViewPrinters->setIconSize(QSize(32, 32));
    ListViewPrinters->setGridSize(QSize(110, 62));
    ListViewPrinters->setMovement(QListView::Static);
    ListViewPrinters->setResizeMode(QListView::Adjust);
    ListViewPrinters->setWordWrap(true);
    ListViewPrinters->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewPrinters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewPrinters->setMinimumHeight(80);
    printerLayout->addWidget(ListViewPrinters, 1);
    auto* colorLayout = new QVBoxLayout();
    RadioButtonColor = new QRadioButton(GroupPrinterColor);
    RadioButtonColor->setObjectName(QStringLiteral("RadioButtonColor"));
    RadioButtonGray = new QRadioButton(GroupPrinterColor);
    RadioButtonGray->setObjectName(QStringLiteral("RadioButtonGray"));
    RadioButtonBlack = new QRadioButton(GroupPrinterColor);
    RadioButtonBlack->setObjectName(QStringLiteral("RadioButtonBlack"));
    colorLayout->addWidget(RadioButtonColor);
    colorLayout->addWidget(RadioButtonGray);
    colorLayout->addWidget(RadioButtonBlack);
    CheckBoxPdfA = new QCheckBox(GroupPrinterColor);
    CheckBoxPdfA->setObjectName(QStringLiteral("CheckBoxPdfA"));
    // Starts disabled; ListViewPrintersSelectItem enables it only while the PDF printer is
    // selected.
    CheckBoxPdfA->setEnabled(false);
    colorLayout->addWidget(CheckBoxPdfA);
    colorLayout->addStretch(1);
    printerLayout->addLayout(colorLayout);
    layout->addWidget(GroupPrinterColor, 1);

    auto* grid = new QGridLayout();
    layout->addLayout(grid);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* paperLayout = new QGridLayout(GroupBox2);
    LabelPaper = new QLabel(GroupBox2);
    ComboBoxPaper = new QComboBox(GroupBox2);
    ComboBoxPaper->setObjectName(QStringLiteral("ComboBoxPaper"));
    LabelPaper->setBuddy(ComboBoxPaper);
    LabelBin = new QLabel(GroupBox2);
    ComboBoxBin = new QComboBox(GroupBox2);
    ComboBoxBin->setObjectName(QStringLiteral("ComboBoxBin"));
    LabelBin->setBuddy(ComboBoxBin);
    paperLayout->addWidget(LabelPaper, 0, 0);
    paperLayout->addWidget(ComboBoxPaper, 0, 1);
    paperLayout->addWidget(LabelBin, 1, 0);
    paperLayout->addWidget(ComboBoxBin, 1, 1);
    paperLayout->setColumnStretch(1, 1);
    grid->addWidget(GroupBox2, 0, 0);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* pagesLayout = new QGridLayout(GroupBox1);
    LabelCopies = new QLabel(GroupBox1);
    EditCopies = new QLineEdit(GroupBox1);
    EditCopies->setObjectName(QStringLiteral("EditCopies"));
    EditCopies->setMaximumWidth(60);
    LabelCopies->setBuddy(EditCopies);
    CheckBoxSort = new QCheckBox(GroupBox1);
    CheckBoxSort->setObjectName(QStringLiteral("CheckBoxSort"));
    RadioButtonPageAll = new QRadioButton(GroupBox1);
    RadioButtonPageAll->setObjectName(QStringLiteral("RadioButtonPageAll"));
    RadioButtonPageRange = new QRadioButton(GroupBox1);
    RadioButtonPageRange->setObjectName(QStringLiteral("RadioButtonPageRange"));
    LabelPageLimit = new QLabel(GroupBox1);
    LabelPageLimit->setObjectName(QStringLiteral("LabelPageLimit"));
    EditPageLimit = new QLineEdit(GroupBox1);
    EditPageLimit->setObjectName(QStringLiteral("EditPageLimit"));
    EditPageLimit->setMaximumWidth(60);
    LabelPageLimit->setBuddy(EditPageLimit);
    pagesLayout->addWidget(LabelCopies, 0, 0);
    pagesLayout->addWidget(EditCopies, 0, 1);
    pagesLayout->addWidget(CheckBoxSort, 0, 2);
    pagesLayout->addWidget(RadioButtonPageAll, 1, 0);
    pagesLayout->addWidget(RadioButtonPageRange, 2, 0);
    pagesLayout->addWidget(LabelPageLimit, 2, 1);
    pagesLayout->addWidget(EditPageLimit, 2, 2);
    pagesLayout->setColumnStretch(3, 1);
    grid->addWidget(GroupBox1, 0, 1);

    GroupBox5 = new QGroupBox(this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    auto* kindLayout = new QGridLayout(GroupBox5);
    // Places a report-kind picture in row 0 and its radio button in row 1 of the given column. The
    // kind number only chooses what DrawReportKindPicture paints.
    const auto kindColumn = [&](QLabel*& image, QRadioButton*& radio, const char* imageName,
                                const char* radioName, int kind, int column) {
        image = new QLabel(GroupBox5);
        image->setObjectName(QString::fromLatin1(imageName));
        image->setPixmap(Picture(
            32, [kind](QPainter& p, const QRectF& r) { DrawReportKindPicture(p, r, kind); }));
        image->setAlignment(Qt::AlignCenter);
        radio = new QRadioButton(GroupBox5);
        radio->setObjectName(QString::fromLatin1(radioName));
        kindLayout->addWidget(image, 0, column, Qt::AlignCenter);
        kindLayout->addWidget(radio, 1, column, Qt::AlignCenter);
    };
    kindColumn(ImagePrintList, RadioButtonPrintList, "ImagePrintList", "RadioButtonPrintList", 2,
               0);
    kindColumn(ImagePrintPage, RadioButtonPrintPage, "ImagePrintPage", "RadioButtonPrintPage", 1,
               1);
    kindColumn(ImagePrintStat, RadioButtonPrintStat, "ImagePrintStat", "RadioButtonPrintStat", 3,
               2);
    LabelZoom = new QLabel(GroupBox5);
    LabelZoom->setObjectName(QStringLiteral("LabelZoom"));
    ComboBoxZoom = new QComboBox(GroupBox5);
    ComboBoxZoom->setObjectName(QStringLiteral("ComboBoxZoom"));
    LabelZoom->setBuddy(ComboBoxZoom);
    auto* zoomRow = new QHBoxLayout();
    zoomRow->addWidget(LabelZoom);
    zoomRow->addWidget(ComboBoxZoom, 1);
    // The zoom row spans all three kind columns in row 2, and the envelope box spans them in row
    // 3.
    kindLayout->addLayout(zoomRow, 2, 0, 1, 3);
    CheckBoxEnvelope = new QCheckBox(GroupBox5);
    CheckBoxEnvelope->setObjectName(QStringLiteral("CheckBoxEnvelope"));
    kindLayout->addWidget(CheckBoxEnvelope, 3, 0, 1, 3);
    grid->addWidget(GroupBox5, 1, 0);

    GroupBox4 = new QGroupBox(this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    auto* filesLayout = new QVBoxLayout(GroupBox4);
    RadioButtonFilesSelection = new QRadioButton(GroupBox4);
    RadioButtonFilesSelection->setObjectName(QStringLiteral("RadioButtonFilesSelection"));
    RadioButtonFilesAll = new QRadioButton(GroupBox4);
    RadioButtonFilesAll->setObjectName(QStringLiteral("RadioButtonFilesAll"));
    filesLayout->addWidget(RadioButtonFilesSelection);
    filesLayout->addWidget(RadioButtonFilesAll);
    filesLayout->addStretch(1);
    grid->addWidget(GroupBox4, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout();
    ButtonSaveSetup = new QPushButton(this);
    ButtonSaveSetup->setObjectName(QStringLiteral("ButtonSaveSetup"));
    // Only ButtonPrint is the default button; the other buttons turn off autoDefault so that Enter
    // does not trigger them.
    ButtonSaveSetup->setAutoDefault(false);
    CheckBoxPreview = new QCheckBox(this);
    CheckBoxPreview->setObjectName(QStringLiteral("CheckBoxPreview"));
    ButtonPrint = new QPushButton(this);
    ButtonPrint->setObjectName(QStringLiteral("ButtonPrint"));
    ButtonPrint->setDefault(true);
    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    ButtonHelp = new QPushButton(this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonHelp->setAutoDefault(false);
    buttons->addWidget(ButtonSaveSetup);
    buttons->addWidget(CheckBoxPreview);
    buttons->addStretch(1);
    buttons->addWidget(ButtonPrint);
    buttons->addWidget(ButtonCancel);
    buttons->addWidget(ButtonHelp);
    layout->addLayout(buttons);

    // Defaults as created.
    RadioButtonColor->setChecked(true);
    EditCopies->setText(QStringLiteral("1"));
    CheckBoxSort->setChecked(true);
    // Sorting only matters for more than one copy; EditCopiesChange enables it again once copies
    // exceed 1.
    CheckBoxSort->setEnabled(false);
    RadioButtonPageAll->setChecked(true);
    RadioButtonPrintPage->setChecked(true);
    RadioButtonFilesSelection->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly to disable the page
    // limit field that belongs to "Alles".
    RadioButtonPageAllClick();

    // The connections are made after the defaults, so setting the defaults fires none of these
    // handlers.
    connect(ListViewPrinters, &QListWidget::currentItemChanged, this,
            [this] { ListViewPrintersSelectItem(); });
    connect(EditCopies, &QLineEdit::textChanged, this, [this] { EditCopiesChange(); });
    connect(RadioButtonPageAll, &QRadioButton::clicked, this,
            &TPrinterDialogForm::RadioButtonPageAllClick);
    connect(RadioButtonPageRange, &QRadioButton::clicked, this,
            &TPrinterDialogForm::RadioButtonPageRangeClick);
    connect(RadioButtonPrintList, &QRadioButton::clicked, this,
            &TPrinterDialogForm::RadioButtonPrintListClick);
    connect(RadioButtonPrintPage, &QRadioButton::clicked, this,
            &TPrinterDialogForm::RadioButtonPrintPageClick);
    connect(RadioButtonPrintStat, &QRadioButton::clicked, this,
            &TPrinterDialogForm::RadioButtonPrintStatClick);
    connect(RadioButtonColor, &QRadioButton::clicked, this,
            &TPrinterDialogForm::RadioButtonColorClick);
    connect(RadioButtonGray, &QRadioButton::clicked, this,
            &TPrinterDialogForm::RadioButtonGrayClick);
    connect(RadioButtonBlack, &QRadioButton::clicked, this,
            &TPrinterDialogForm::RadioButtonBlackClick);
    connect(ButtonSaveSetup, &QPushButton::clicked, this,
            &TPrinterDialogForm::ButtonSaveSetupClick);
    connect(ButtonPrint, &QPushButton::clicked, this, &TPrinterDialogForm::ButtonPrintClick);
    // Cancel rejects the dialog, so Execute returns false and choices_ is left unchanged.
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, &TPrinterDialogForm::ButtonHelpClick);
}

void TPrinterDialogForm::RetranslateUi() {
    setWindowTitle(TranslateQ("Messprotokolle drucken"));
    GroupPrinterColor->setTitle(TranslateQ("Drucker auswählen"));
    RadioButtonColor->setText(TranslateQ("Farbig"));
    RadioButtonGray->setText(TranslateQ("Graustufen"));
    RadioButtonBlack->setText(TranslateQ("Schwarz/Weiss"));
    CheckBoxPdfA->setText(TranslateQ("Archivformat PDF/A"));
    GroupBox1->setTitle(TranslateQ("Seiten"));
    LabelCopies->setText(TranslateQ("Kopien"));
    CheckBoxSort->setText(TranslateQ("Sortieren"));
    RadioButtonPageAll->setText(TranslateQ("Alles"));
    RadioButtonPageRange->setText(TranslateQ("Seiten"));
    LabelPageLimit->setText(TranslateQ("Maximal"));
    GroupBox2->setTitle(TranslateQ("Papier"));
    LabelPaper->setText(TranslateQ("Papierformat"));
    LabelBin->setText(TranslateQ("Papierzufuhr"));
    GroupBox5->setTitle(TranslateQ("Druckfunktion"));
    RadioButtonPrintList->setText(TranslateQ("Liste"));
    RadioButtonPrintPage->setText(TranslateQ("Seite"));
    RadioButtonPrintStat->setText(TranslateQ("Schar"));
    LabelZoom->setText(TranslateQ("Zoomeinstellung"));
    // The index is kept across the rebuild. std::max turns the -1 of the still empty combo box on
    // the first call into 0.
    const int zoom = std::max(0, ComboBoxZoom->currentIndex());
    ComboBoxZoom->clear();
    for (const char* item : kZoomItems) {
        ComboBoxZoom->addItem(TranslateQ(item));
    }
    ComboBoxZoom->setCurrentIndex(zoom);
    // The choice of protocols, not the open dialog's browse page of the same German name.
    GroupBox4->setTitle(QString::fromStdString(TranslateIn("Protokollwahl", "Auswahl")));
    RadioButtonFilesSelection->setText(TranslateQ("Markierte Messprotokolle"));
    RadioButtonFilesAll->setText(TranslateQ("Alle aufgelisteten Messprotokolle"));
    ButtonSaveSetup->setText(TranslateQ("Einstellungen sichern"));
    CheckBoxPreview->setText(TranslateQ("Vorschau"));
    CheckBoxEnvelope->setText(TranslateQ("Hüllkurve in der Kurvenschar"));
    ButtonPrint->setText(TranslateQ("Drucken"));
    ButtonCancel->setText(TranslateQ("Abbrechen"));
    ButtonHelp->setText(TranslateQ("Hilfe"));
}

// A language change re-runs RetranslateUi, which also rebuilds the zoom entries in the new
// language.
void TPrinterDialogForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QDialog::changeEvent(event);
}

// Adds one item per catalog printer; the icon is drawn differently for the entry named
// kPdfPrinterName. The default printer is selected before LoadSetup, so a saved printer can
// replace it.
void TPrinterDialogForm::FormCreate() {
    for (const QString& name : catalog_->PrinterNames()) {
        auto* item = new QListWidgetItem(name, ListViewPrinters);
        item->setIcon(
            QIcon(Picture(32, [pdf = name == kPdfPrinterName](QPainter& p, const QRectF& r) {
                DrawPrinterPicture(p, r, pdf);
            })));
    }
    SelectPrinter(catalog_->DefaultPrinter());
    LoadSetup();
}

void TPrinterDialogForm::LoadSetup() {
    PrintingStore store;
    // An empty group means nothing was ever saved, and the dialog keeps the defaults from BuildUi
    // and the default printer.
    if (store.childKeys().isEmpty()) {
        return;
    }
    // A saved printer that is no longer there leaves the default printer with its paper
    // and bin; colour, copies and collation apply anyway. Values that are missing keep
    // what the dialog shows.
    const QString printer = store.value(QStringLiteral("Printer")).toString();
    // Paper and bin are looked up only after the saved printer is selected, because the combo
    // boxes then hold that printer's lists. A saved name missing from those lists keeps the entry
    // FillPapers or FillBins chose.
    if (!ListViewPrinters->findItems(printer, Qt::MatchExactly).isEmpty()) {
        SelectPrinter(printer);
        const int paper = ComboBoxPaper->findText(store.value(QStringLiteral("Paper")).toString(),
                                                  Qt::MatchExactly);
        if (paper >= 0) {
            ComboBoxPaper->setCurrentIndex(paper);
        }
        const int bin =
            ComboBoxBin->findText(store.value(QStringLiteral("Bin")).toString(), Qt::MatchExactly);
        if (bin >= 0) {
            ComboBoxBin->setCurrentIndex(bin);
        }
    }
    if (store.contains(QStringLiteral("Color"))) {
        const int color = store.value(QStringLiteral("Color")).toInt();
        colorMode_ = color;
        // In an exclusive group the checked button cannot be unchecked by setChecked(false).
        // Exclusivity is therefore lifted while all three are set. For example, a saved 2 unchecks
        // the default Farbig and checks Graustufen.
        RadioButtonColor->setAutoExclusive(false);
        RadioButtonGray->setAutoExclusive(false);
        RadioButtonBlack->setAutoExclusive(false);
        RadioButtonColor->setChecked(color == 1);
        RadioButtonGray->setChecked(color == 2);
        RadioButtonBlack->setChecked(color == 0);
        RadioButtonColor->setAutoExclusive(true);
        RadioButtonGray->setAutoExclusive(true);
        RadioButtonBlack->setAutoExclusive(true);
    }
    if (store.contains(QStringLiteral("Copies"))) {
        EditCopies->setText(QString::number(store.value(QStringLiteral("Copies")).toInt()));
        // Called directly as well, so copyCount_ and the state of Sortieren follow the loaded
        // number.
        EditCopiesChange();
    }
    if (store.contains(QStringLiteral("Collation"))) {
        // Collation is stored as 0 or 1 by ButtonSaveSetupClick; any nonzero value checks the box.
        CheckBoxSort->setChecked(store.value(QStringLiteral("Collation")).toInt() != 0);
    }
}

// Returns an empty string when there is no current item or the current item is not selected. Every
// caller treats empty as no printer.
QString TPrinterDialogForm::SelectedPrinter() const {
    const QListWidgetItem* item = ListViewPrinters->currentItem();
    return item != nullptr && item->isSelected() ? item->text() : QString();
}

void TPrinterDialogForm::SelectPrinter(const QString& name) {
    const QList<QListWidgetItem*> items = ListViewPrinters->findItems(name, Qt::MatchExactly);
    if (items.isEmpty()) {
        return;
    }
    // The handler is also called directly, because currentItemChanged does not fire when the item
    // was already current, and paper and bin must still be refilled.
    ListViewPrinters->setCurrentItem(items.front());
    items.front()->setSelected(true);
    ListViewPrintersSelectItem();
}

// papers_ stays parallel to the combo entries, so ButtonPrintClick can map the combo index back to
// a QPageSize. A `current` the printer does not offer selects the first paper.
void TPrinterDialogForm::FillPapers(const QString& printer, const QString& current) {
    papers_ = catalog_->Papers(printer);
    ComboBoxPaper->clear();
    for (const QPageSize& paper : papers_) {
        ComboBoxPaper->addItem(paper.name());
    }
    const int index = ComboBoxPaper->findText(current, Qt::MatchExactly);
    ComboBoxPaper->setCurrentIndex(index >= 0 ? index : 0);
}

// As with paper: the previous bin is kept when the printer lists it, otherwise the first bin is
// selected.
void TPrinterDialogForm::FillBins(const QString& printer, const QString& current) {
    ComboBoxBin->clear();
    ComboBoxBin->addItems(catalog_->Bins(printer));
    const int index = ComboBoxBin->findText(current, Qt::MatchExactly);
    ComboBoxBin->setCurrentIndex(index >= 0 ? index : 0);
}

// On the first selection the combo boxes are empty, so the catalog's current paper and bin for
// that printer are used. Later the previous entries are used. Example: switching from a printer on
// A4 to one that also offers A4 keeps A4; otherwise the first paper is chosen.
void TPrinterDialogForm::ListViewPrintersSelectItem() {
    const QString printer = SelectedPrinter();
    CheckBoxPdfA->setEnabled(printer == kPdfPrinterName);
    if (printer.isEmpty()) {
        return;
    }
    // The setup keeps its paper and bin when the new printer offers them.
    const QString paper =
        ComboBoxPaper->count() > 0 ? ComboBoxPaper->currentText() : catalog_->CurrentPaper(printer);
    const QString bin =
        ComboBoxBin->count() > 0 ? ComboBoxBin->currentText() : catalog_->CurrentBin(printer);
    FillPapers(printer, paper);
    FillBins(printer, bin);
}

// Copies never go below 1, so "0" or "-3" counts as one copy. Sortieren is enabled only from two
// copies on.
void TPrinterDialogForm::EditCopiesChange() {
    copyCount_ = std::max(1, LenientInt(EditCopies->text()));
    CheckBoxSort->setEnabled(copyCount_ > 1);
}

void TPrinterDialogForm::RadioButtonPageAllClick() {
    LabelPageLimit->setEnabled(false);
    EditPageLimit->setEnabled(false);
}

void TPrinterDialogForm::RadioButtonPageRangeClick() {
    LabelPageLimit->setEnabled(true);
    EditPageLimit->setEnabled(true);
}

// A list report switches the choice of protocols to all listed protocols and disables zoom. The
// user may still change the choice of protocols afterwards, because only this click sets it.
void TPrinterDialogForm::RadioButtonPrintListClick() {
    RadioButtonFilesAll->setChecked(true);
    LabelZoom->setEnabled(false);
    ComboBoxZoom->setEnabled(false);
}

// A single-page report switches the choice back to the marked protocols and enables zoom again.
void TPrinterDialogForm::RadioButtonPrintPageClick() {
    RadioButtonFilesSelection->setChecked(true);
    LabelZoom->setEnabled(true);
    ComboBoxZoom->setEnabled(true);
}

// A family report also covers all listed protocols, but unlike the list it uses the zoom setting.
void TPrinterDialogForm::RadioButtonPrintStatClick() {
    RadioButtonFilesAll->setChecked(true);
    LabelZoom->setEnabled(true);
    ComboBoxZoom->setEnabled(true);
}

// The codes are 1 for colour, 2 for gray and 0 for black and white. They are the same values saved
// under "Color" and passed as choices_.colorMode.
void TPrinterDialogForm::SetColorMode(int mode) {
    colorMode_ = mode;
}

void TPrinterDialogForm::RadioButtonColorClick() {
    SetColorMode(1);
}
void TPrinterDialogForm::RadioButtonGrayClick() {
    SetColorMode(2);
}
void TPrinterDialogForm::RadioButtonBlackClick() {
    SetColorMode(0);
}

// Nothing is saved without a selected printer. Otherwise all six values are written, and sync
// writes them to storage at once.
void TPrinterDialogForm::ButtonSaveSetupClick() {
    const QString printer = SelectedPrinter();
    if (printer.isEmpty()) {
        return;
    }
    PrintingStore store;
    store.setValue(QStringLiteral("Printer"), printer);
    store.setValue(QStringLiteral("Color"), colorMode_);
    store.setValue(QStringLiteral("Copies"), copyCount_);
    store.setValue(QStringLiteral("Collation"), CheckBoxSort->isChecked() ? 1 : 0);
    store.setValue(QStringLiteral("Paper"), ComboBoxPaper->currentText());
    store.setValue(QStringLiteral("Bin"), ComboBoxBin->currentText());
    store.sync();
}

void TPrinterDialogForm::ButtonPrintClick() {
    const int paperIndex = ComboBoxPaper->currentIndex();
    // The combo index is mapped through papers_. An index of -1 or one past the list falls back to
    // A4.
    const QPageSize paper = paperIndex >= 0 && paperIndex < papers_.size()
                                ? papers_[paperIndex]
                                : QPageSize(QPageSize::A4);
    const std::optional<FramePlace> frame = FrameForPaper(paper);
    // When no frame fits the paper, the dialog beeps, reports the error and stays open, and
    // choices_ is left untouched.
    if (!frame) {
        QApplication::beep();
        ShowErrorMessage(TranslateQ("Das Papierformat ist zu klein."));
        return;
    }
    choices_.printer = SelectedPrinter();
    choices_.paperName = ComboBoxPaper->currentText();
    choices_.paper = paper;
    choices_.bin = ComboBoxBin->currentText();
    choices_.frameLeftMm = frame->leftMm;
    choices_.frameTopMm = frame->topMm;
    choices_.colorMode = colorMode_;
    choices_.copies = copyCount_;
    choices_.collation = CheckBoxSort->isChecked();
    choices_.preview = CheckBoxPreview->isChecked();
    // An empty or unreadable limit prints every page.
    choices_.pageLimit =
        RadioButtonPageAll->isChecked() ? 0 : std::max(0, LenientInt(EditPageLimit->text()));
    choices_.zoomMode = std::max(0, ComboBoxZoom->currentIndex());
    // List is checked first, then family; anything else, including the default, prints single
    // pages.
    choices_.kind = RadioButtonPrintList->isChecked()   ? ReportKind::List
                    : RadioButtonPrintStat->isChecked() ? ReportKind::Family
                                                        : ReportKind::Page;
    choices_.printAll = RadioButtonFilesAll->isChecked();
    // A box left checked while a non-PDF printer is selected does not count, because the box is
    // then disabled.
    choices_.pdfa = CheckBoxPdfA->isEnabled() && CheckBoxPdfA->isChecked();
    choices_.envelope = CheckBoxEnvelope->isChecked();
    accept();
}

void TPrinterDialogForm::ButtonHelpClick() {
    ShowHelpTopic(kHelpTopic);
}

// Runs at every show: preview, page range and zoom go back to their defaults each time, while
// printer, paper, colour, copies, kind and choice of protocols keep the last values.
void TPrinterDialogForm::FormShow() {
    CheckBoxPreview->setChecked(false);
    RadioButtonPageAll->setChecked(true);
    RadioButtonPageAllClick();
    ComboBoxZoom->setCurrentIndex(0);
}

void TPrinterDialogForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// Returns true only after ButtonPrintClick has filled choices_ and accepted; Cancel, Escape and
// closing the window return false.
bool TPrinterDialogForm::Execute() {
    return exec() == QDialog::Accepted;
}

}  // namespace scopra
