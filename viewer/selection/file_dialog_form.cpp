#include "selection/file_dialog_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "frame/background_work.h"
#include "frame/deferred_icon.h"
#include "frame/settings.h"
#include "frame/system_services.h"
#include "frame/ui_language.h"
#include "frame/window_positions.h"
#include "selection/abort_form.h"
#include "selection/archive_search.h"
#include "selection/browse_layout.h"
#include "selection/browse_list_model.h"
#include "selection/checked_date_edit.h"
#include "selection/folder_tree.h"
#include "selection/found_list_model.h"
#include "selection/measure_date_text.h"
#include "selection/protocol_list_view.h"
#include "util/dates.h"

namespace scopra {
namespace {

constexpr int kMinimumWidth = 546;
constexpr int kMinimumHeight = 436;
const QString kPositionKey = QStringLiteral("FileDialog");

QToolButton* ViewButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(DeferredStandardIcon(icon));  // read when the page is first shown
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

// "Messdatum" is at least as wide as a date with its time in the system's formats, so that
// the column can be read without widening it by hand.
int DateColumnWidth(const QWidget* view, int minimum) {
    DateRecord sample;
    sample.year = 2024;
    sample.month = 12;
    sample.day = 28;
    sample.hour = 23;
    sample.minute = 58;
    sample.second = 58;
    const QString text = MeasureDateText(DateRecordToSeconds(sample));
    return std::max(minimum, view->fontMetrics().horizontalAdvance(text) + 16);
}

QPushButton* Button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

TFileDialogForm::TFileDialogForm(QWidget* parent) : QDialog(parent), today_(LocalToday) {
    setObjectName(QStringLiteral("TFileDialogForm"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setSizeGripEnabled(true);

    foundModel_ = new FoundListModel(this);
    browseModel_ = new BrowseListModel(this);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    AsisstantTab = BuildSearchPage();
    SelectionTab = BuildBrowsePage();
    PageControl->addTab(AsisstantTab, QString());
    PageControl->addTab(SelectionTab, QString());
    connect(PageControl, &QTabWidget::currentChanged, this, &TFileDialogForm::PageControlChange);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar);
    StatusPanel->setObjectName(QStringLiteral("StatusText"));
    StatusBar->addWidget(StatusPanel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(4);
    layout->addWidget(PageControl, 1);
    layout->addWidget(StatusBar);

    // FormCreate: the search page's defaults, the browse page in the documents folder.
    AComboRange->setCurrentIndex(static_cast<int>(DateRange::AnyDate));
    const CalendarDay today = LocalToday();
    for (CheckedDateEdit* picker : {ADateFirst, ADateLast}) {
        picker->SetDate(today);
        picker->SetChecked(false);
        picker->setEnabled(false);
    }
    AComboStatus->setCurrentIndex(static_cast<int>(ResultFilter::IoAndNio));
    RetranslateUi();

    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kMinimumWidth, kMinimumHeight);
    const int page = RestoreWindowPlacement(this, kPositionKey, PlacementParts::Full);
    PageControl->setCurrentIndex(page == kBrowsePage ? kBrowsePage : kSearchPage);

    documentsFolder_ = PersonalFolder();
    GoToFolder(documentsFolder_);

    searchRun_ = [](const SearchCriteria& criteria, const SearchObserver& observer) {
        return SearchArchive(criteria, observer);
    };
    searchWork_ = new BackgroundWork(this);
    connect(searchWork_, &BackgroundWork::progress, this, &TFileDialogForm::ShowSearchProgress);
    connect(searchWork_, &BackgroundWork::finished, this, &TFileDialogForm::SearchEnded);
}

TFileDialogForm::~TFileDialogForm() {
    // The widgets below are destroyed before this object's connections: no handler may run on
    // a half-destroyed dialog (the folder tree reports its last selection change when it goes).
    for (QObject* sender : std::initializer_list<QObject*>{
             SFolderTree, AFileView, SFileView, AFileView->SelectionModel(),
             SFileView->SelectionModel(), PageControl, SEditDirectory})
        QObject::disconnect(sender, nullptr, this, nullptr);
    SFolderTree->SetActive(false);
    SaveWindowPlacement(this, kPositionKey, PlacementParts::Full, PageControl->currentIndex());
    selectedFiles_.clear();
}

QWidget* TFileDialogForm::BuildSearchPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("AsisstantTab"));

    auto label = [page](const char* name) {
        auto* l = new QLabel(page);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [page](const char* name) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        e->setText(QStringLiteral("*"));
        return e;
    };
    ALabelComp = label("ALabelComp");
    ALabelBatch = label("ALabelBatch");
    ALabelIndex = label("ALabelIndex");
    ALabelRange = label("ALabelRange");
    ALabelFirst = label("ALabelFirst");
    ALabelLast = label("ALabelLast");
    ALabelStatus = label("ALabelStatus");
    AEditComp = edit("AEditComp");
    AEditBatch = edit("AEditBatch");
    AEditIndex = edit("AEditIndex");

    AComboRange = new QComboBox(page);
    AComboRange->setObjectName(QStringLiteral("AComboRange"));
    AComboRange->setMaxVisibleItems(static_cast<int>(kDateRangeTexts.size()));
    for (size_t i = 0; i < kDateRangeTexts.size(); ++i)
        AComboRange->addItem(QString());
    ADateFirst = new CheckedDateEdit(page);
    ADateFirst->setObjectName(QStringLiteral("ADateFirst"));
    ADateLast = new CheckedDateEdit(page);
    ADateLast->setObjectName(QStringLiteral("ADateLast"));
    AComboStatus = new QComboBox(page);
    AComboStatus->setObjectName(QStringLiteral("AComboStatus"));
    for (size_t i = 0; i < kResultFilterTexts.size(); ++i)
        AComboStatus->addItem(QString());
    AButtonSearch = Button(page, "AButtonSearch");
    AButtonSearch->setDefault(true);

    ALabelComp->setBuddy(AEditComp);
    ALabelBatch->setBuddy(AEditBatch);
    ALabelIndex->setBuddy(AEditIndex);
    ALabelRange->setBuddy(AComboRange);
    ALabelFirst->setBuddy(ADateFirst);
    ALabelLast->setBuddy(ADateLast);
    ALabelStatus->setBuddy(AComboStatus);

    auto* criteria = new QGridLayout;
    criteria->setHorizontalSpacing(8);
    criteria->addWidget(ALabelComp, 0, 0);
    criteria->addWidget(AEditComp, 0, 1);
    criteria->addWidget(ALabelRange, 0, 2);
    criteria->addWidget(AComboRange, 0, 3);
    criteria->addWidget(ALabelBatch, 1, 0);
    criteria->addWidget(AEditBatch, 1, 1);
    criteria->addWidget(ALabelFirst, 1, 2);
    criteria->addWidget(ADateFirst, 1, 3);
    criteria->addWidget(ALabelIndex, 2, 0);
    criteria->addWidget(AEditIndex, 2, 1);
    criteria->addWidget(ALabelLast, 2, 2);
    criteria->addWidget(ADateLast, 2, 3);
    criteria->addWidget(ALabelStatus, 3, 0);
    criteria->addWidget(AComboStatus, 3, 1);
    criteria->addWidget(AButtonSearch, 3, 3, Qt::AlignRight);
    criteria->setColumnStretch(1, 1);
    criteria->setColumnStretch(3, 1);

    AButtonReport = ViewButton(page, "AButtonReport", QStyle::SP_FileDialogDetailedView);
    AButtonList = ViewButton(page, "AButtonList", QStyle::SP_FileDialogListView);
    auto* views = new QButtonGroup(page);
    views->setExclusive(true);
    views->addButton(AButtonReport);
    views->addButton(AButtonList);
    AButtonReport->setChecked(true);
    AButtonCheck = Button(page, "AButtonCheck");
    AButtonCheck->setCheckable(true);

    auto* tools = new QHBoxLayout;
    tools->addWidget(AButtonReport);
    tools->addWidget(AButtonList);
    tools->addStretch(1);
    tools->addWidget(AButtonCheck);

    AFileView = new ProtocolListView(page);
    AFileView->setObjectName(QStringLiteral("AFileView"));
    AFileView->SetModel(foundModel_, {180, 150, DateColumnWidth(AFileView, 130), 55, 150, 150});

    AButtonBase = Button(page, "AButtonBase");
    AButtonBase->setFocusPolicy(Qt::ClickFocus);  // skipped by the tab key
    AButtonOpen = Button(page, "AButtonOpen");
    AButtonOpen->setEnabled(false);
    AButtonCancel = Button(page, "AButtonCancel");
    AButtonHelp = Button(page, "AButtonHelp");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AButtonBase);
    buttons->addStretch(1);
    buttons->addWidget(AButtonOpen);
    buttons->addWidget(AButtonCancel);
    buttons->addWidget(AButtonHelp);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(criteria);
    layout->addLayout(tools);
    layout->addWidget(AFileView, 1);
    layout->addLayout(buttons);

    connect(AComboRange, &QComboBox::activated, this, &TFileDialogForm::AComboRangeChange);
    connect(AButtonSearch, &QPushButton::clicked, this, &TFileDialogForm::AButtonSearchClick);
    connect(AButtonCheck, &QPushButton::clicked, this, &TFileDialogForm::AButtonCheckClick);
    connect(AButtonReport, &QToolButton::clicked, this, &TFileDialogForm::AButtonReportClick);
    connect(AButtonList, &QToolButton::clicked, this, &TFileDialogForm::AButtonListClick);
    connect(AButtonBase, &QPushButton::clicked, this, &TFileDialogForm::AButtonBaseClick);
    connect(AButtonOpen, &QPushButton::clicked, this, &TFileDialogForm::AButtonOpenClick);
    connect(AButtonCancel, &QPushButton::clicked, this, &TFileDialogForm::AButtonCancelClick);
    connect(AButtonHelp, &QPushButton::clicked, this, &TFileDialogForm::AButtonHelpClick);
    connect(AFileView, &ProtocolListView::columnClicked, this,
            &TFileDialogForm::AFileViewColumnClick);
    connect(AFileView, &ProtocolListView::rowActivated, this, &TFileDialogForm::AFileViewDblClick);
    connect(AFileView->SelectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                AFileViewSelectItem(selected);
            });
    return page;
}

QWidget* TFileDialogForm::BuildBrowsePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("SelectionTab"));

    SLabel1 = new QLabel(page);
    SLabel1->setObjectName(QStringLiteral("SLabel1"));
    SEditDirectory = new QLineEdit(page);
    SEditDirectory->setObjectName(QStringLiteral("SEditDirectory"));
    SLabel1->setBuddy(SEditDirectory);
    SDocumentsDir = new QToolButton(page);
    SDocumentsDir->setObjectName(QStringLiteral("SDocumentsDir"));
    SDocumentsDir->setIcon(DeferredStandardIcon(QStyle::SP_DirHomeIcon));
    SDocumentsDir->setAutoRaise(true);
    SDataDir = new QToolButton(page);
    SDataDir->setObjectName(QStringLiteral("SDataDir"));
    SDataDir->setIcon(DeferredStandardIcon(QStyle::SP_DriveHDIcon));
    SDataDir->setAutoRaise(true);
    SButtonReport = ViewButton(page, "SButtonReport", QStyle::SP_FileDialogDetailedView);
    SButtonList = ViewButton(page, "SButtonList", QStyle::SP_FileDialogListView);
    auto* views = new QButtonGroup(page);
    views->setExclusive(true);
    views->addButton(SButtonReport);
    views->addButton(SButtonList);
    SButtonReport->setChecked(true);

    auto* top = new QHBoxLayout;
    top->addWidget(SLabel1);
    top->addWidget(SEditDirectory, 1);
    top->addWidget(SDocumentsDir);
    top->addWidget(SDataDir);
    top->addSpacing(8);
    top->addWidget(SButtonReport);
    top->addWidget(SButtonList);

    SFolderTree = new TFolderTree(page);
    SFolderTree->setObjectName(QStringLiteral("SFolderTree"));
    SFolderTree->SetFolderOptions(foNetworkNeighborhood);
    SFolderTree->setIndentation(19);
    SFileView = new ProtocolListView(page);
    SFileView->setObjectName(QStringLiteral("SFileView"));
    SFileView->SetModel(browseModel_, {160, DateColumnWidth(SFileView, 130), 55, 150, 150});

    auto* middle = new QHBoxLayout;
    middle->setSpacing(9);
    middle->addWidget(SFolderTree);
    middle->addWidget(SFileView, 1);

    SButtonOpen = Button(page, "SButtonOpen");
    SButtonOpen->setEnabled(false);
    SButtonCancel = Button(page, "SButtonCancel");
    SButtonHelp = Button(page, "SButtonHelp");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SButtonOpen);
    buttons->addWidget(SButtonCancel);
    buttons->addWidget(SButtonHelp);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(SFolderTree, &TFolderTree::Change, this, &TFileDialogForm::SFolderTreeChange);
    connect(SFileView, &ProtocolListView::columnClicked, this,
            &TFileDialogForm::SFileViewColumnClick);
    connect(SFileView, &ProtocolListView::rowActivated, this, &TFileDialogForm::SFileViewDblClick);
    connect(SFileView->SelectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFileDialogForm::SFileViewSelectItem);
    connect(SEditDirectory, &QLineEdit::editingFinished, this,
            &TFileDialogForm::SEditDirectoryExit);
    connect(SDocumentsDir, &QToolButton::clicked, this, &TFileDialogForm::SDocumentsDirClick);
    connect(SDataDir, &QToolButton::clicked, this, &TFileDialogForm::SDataDirClick);
    connect(SButtonReport, &QToolButton::clicked, this, &TFileDialogForm::SButtonReportClick);
    connect(SButtonList, &QToolButton::clicked, this, &TFileDialogForm::SButtonListClick);
    connect(SButtonOpen, &QPushButton::clicked, this, &TFileDialogForm::SButtonOpenClick);
    connect(SButtonCancel, &QPushButton::clicked, this, &TFileDialogForm::SButtonCancelClick);
    connect(SButtonHelp, &QPushButton::clicked, this, &TFileDialogForm::SButtonHelpClick);
    return page;
}

void TFileDialogForm::RetranslateUi() {
    setWindowTitle(TranslateQ("Protokolle öffnen"));
    PageControl->setTabText(kSearchPage, TranslateQ("Assistent"));
    PageControl->setTabText(kBrowsePage, TranslateQ("Auswahl"));

    ALabelComp->setText(TranslateQ("Bauteil"));
    ALabelBatch->setText(TranslateQ("Charge"));
    ALabelIndex->setText(TranslateQ("Nummer"));
    ALabelRange->setText(TranslateQ("Datum"));
    ALabelFirst->setText(TranslateQ("Von"));
    ALabelLast->setText(TranslateQ("Bis"));
    ALabelStatus->setText(TranslateQ("Ergebnis"));
    for (size_t i = 0; i < kDateRangeTexts.size(); ++i)
        AComboRange->setItemText(static_cast<int>(i), TranslateQ(kDateRangeTexts[i]));
    for (size_t i = 0; i < kResultFilterTexts.size(); ++i)
        AComboStatus->setItemText(static_cast<int>(i), TranslateQ(kResultFilterTexts[i]));
    AButtonSearch->setText(TranslateQ("Suchen"));
    AButtonReport->setToolTip(TranslateQ("Detailansicht"));
    AButtonList->setToolTip(TranslateQ("Listenansicht"));
    AButtonCheckName();
    AButtonBase->setText(TranslateQ("Anderer Pfad ..."));
    AButtonOpen->setText(TranslateQ("Öffnen"));
    AButtonCancel->setText(TranslateQ("Schließen"));
    AButtonHelp->setText(TranslateQ("Hilfe"));
    AButtonHelp->setToolTip(TranslateQ("Hilfe für dieses Fenster"));

    SLabel1->setText(TranslateQ("Verzeichnis:"));
    SDocumentsDir->setToolTip(TranslateArgs("\"%1\" öffnen", documentsFolder_));
    SDataDir->setToolTip(TranslateQ("Tarvex Datenverzeichnis öffnen"));
    SButtonReport->setToolTip(TranslateQ("Detailansicht"));
    SButtonList->setToolTip(TranslateQ("Listenansicht"));
    SButtonOpen->setText(TranslateQ("Öffnen"));
    SButtonCancel->setText(TranslateQ("Schließen"));
    SButtonHelp->setText(TranslateQ("Hilfe"));
    SButtonHelp->setToolTip(TranslateQ("Hilfe für dieses Fenster"));

    foundModel_->Retranslate();
    browseModel_->Retranslate();
    ShowFileCount();
}

void TFileDialogForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QDialog::changeEvent(event);
}

void TFileDialogForm::ShowDialog() {
    AButtonCancel->setText(TranslateQ("Schließen"));
    SButtonCancel->setText(TranslateQ("Schließen"));
    show();
    raise();
    activateWindow();
}

void TFileDialogForm::SetAbortForm(TAbortForm* abortForm) {
    abortForm_ = abortForm;
}

void TFileDialogForm::SetFolderChooser(FolderChooser* chooser) {
    folderChooser_ = chooser;
}

void TFileDialogForm::SetTodayClock(TodayClock clock) {
    today_ = clock ? std::move(clock) : TodayClock(LocalToday);
}

void TFileDialogForm::SetDocumentsFolder(const QString& folder) {
    documentsFolder_ = folder;
    SDocumentsDir->setToolTip(TranslateArgs("\"%1\" öffnen", documentsFolder_));
}

QString TFileDialogForm::StatusText() const {
    return StatusPanel->text();
}

void TFileDialogForm::ShowFileCount() {
    if (PageControl->currentIndex() == kBrowsePage) {
        if (selectedCount_ == 0)
            StatusPanel->setText(TranslateQ("Keine Dateien ausgewählt"));
        else if (selectedCount_ == 1)
            StatusPanel->setText(TranslateQ("Eine Datei ausgewählt"));
        else
            StatusPanel->setText(TranslateArgs("%1 Dateien ausgewählt", selectedCount_));
    } else {
        if (foundCount_ == 0)
            StatusPanel->setText(TranslateQ("Keine Dateien gefunden"));
        else if (foundCount_ == 1)
            StatusPanel->setText(TranslateQ("Eine Datei gefunden"));
        else
            StatusPanel->setText(TranslateArgs("%1 Dateien gefunden", foundCount_));
    }
}

void TFileDialogForm::PageControlChange() {
    ShowFileCount();
}

void TFileDialogForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFileDialogForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

void TFileDialogForm::FormShow() {
    selectedFiles_.clear();
    foundCount_ = 0;
    selectedCount_ = 0;
    ShowFileCount();
    foundModel_->Clear();
    dataDirectory_ = QString::fromStdString(Settings().absoluteDataDir);
    if (!dataDirectory_.isEmpty() && !dataDirectory_.endsWith(QLatin1Char('/')))
        dataDirectory_ += QLatin1Char('/');
    AButtonOpen->setEnabled(false);

    // The browse page: its shortcut's hint, a fresh folder tree, the folder written there.
    SDocumentsDir->setToolTip(TranslateArgs("\"%1\" öffnen", documentsFolder_));
    SFolderTree->SetActive(true);
    if (!SEditDirectory->text().isEmpty())
        GoToFolder(SEditDirectory->text());
}

void TFileDialogForm::FormClose() {
    foundModel_->Clear();
    browseModel_->Clear();
    SFolderTree->SetActive(false);
}

void TFileDialogForm::AButtonCancelClick() {
    close();
}

void TFileDialogForm::SButtonCancelClick() {
    close();
}

void TFileDialogForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TFileDialogForm::FormResize() {
    const BrowsePanes panes = BrowsePaneLayout(frameGeometry().width());
    SFolderTree->setFixedWidth(panes.treeWidth);
}

}  // namespace scopra
