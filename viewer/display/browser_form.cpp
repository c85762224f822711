// The viewer window: its controls, the protocol list and the window's lifecycle.
#include "display/browser_form.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "display/chart_widget.h"
#include "display/points_grid_model.h"
#include "display/points_grid_room.h"
#include "display/protocol_list_model.h"
#include "display/protocol_pages.h"
#include "display/status_panel.h"
#include "display/tool_icons.h"
#include "frame/help.h"
#include "frame/message_box.h"
#include "frame/settings.h"
#include "frame/system_services.h"
#include "frame/ui_language.h"
#include "frame/window_positions.h"
#include "util/translate.h"

namespace scopra {

namespace {

const QString kPositionKey = QStringLiteral("Browser");

constexpr int kStatusPanelWidth = 200;  // the least width of each panel
// The width the list keeps when the pages take room to show their tabs: its first columns.
constexpr int kListLeastWidth = 250;
constexpr int kColumnWidths[kListColumnCount] = {60, 130, 118, 60, 80, 60, 80, 100, 200};

constexpr const char* kLineStyles[] = {GermanText("Verbindungslinie"), GermanText("Markierungen")};
constexpr const char* kZoomModes[] = {GermanText("PRESMON"), GermanText("Kurven"),
                                      GermanText("Kurven + Fenster"),
                                      GermanText("Aktives Fenster")};

}  // namespace

TBrowserForm::TBrowserForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TBrowserForm"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    OpenWithDesktop = [](const QString& path) { return OpenDocument(path); };
    BuildUi();
    RetranslateUi();
    // The classic client size, or more when the desktop's font and the texts need it: a
    // window smaller than its layout's minimum would squeeze the tool controls until they are
    // cut off. The points grid is no part of that minimum (it takes the room that is left).
    // Measured with the style's own sizes, as the window will be shown.
    ensurePolished();
    // The least size holds the status line as in the narrowest window: the curve's text on two
    // lines (the bar is one line high now; its margins stay).
    layout()->activate();
    const int oneLine = statusPanels_[2]->minimumSizeHint().height();
    statusPanels_[2]->setText(QString::fromStdString(CurveStatusText(99999, 99999, 99999)));
    const int lines = statusPanels_[2]->heightForWidth(statusPanels_[2]->minimumWidth());
    statusPanels_[2]->setText(QString());
    statusBar_->setMinimumHeight(statusBar_->sizeHint().height() + std::max(0, lines - oneLine));
    layout()->invalidate();
    layout()->activate();
    setMinimumSize(minimumSizeHint().expandedTo(QSize(622, 550)));
    statusBar_->setMinimumHeight(0);
    resize(DefaultSize());
    const int page = RestoreWindowPlacement(this, kPositionKey, PlacementParts::Full);
    pages_->SetCurrentPage(page);

    ComboBoxLineStyle->setCurrentIndex(0);
    chartData_ = std::make_unique<TChartData>(BrowserChart->Surface());
    chartData_->SetAllPoints(true);
    chartData_->AddCurve();
    chartData_->SetTool(ChartTool::Measure);
    chartData_->OnChange = [this](uint32_t changes) { ChartChanged(changes); };
    created_ = true;
}

TBrowserForm::~TBrowserForm() {
    SaveWindowPlacement(this, kPositionKey, PlacementParts::Full, pages_->CurrentPage());
    chartData_.reset();
}

void TBrowserForm::BuildUi() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);

    splitterMain_ = new QSplitter(Qt::Vertical, this);
    splitterMain_->setChildrenCollapsible(false);
    layout->addWidget(splitterMain_, 1);

    // Top: the list and the pages.
    splitterTop_ = new QSplitter(Qt::Horizontal, splitterMain_);
    splitterTop_->setChildrenCollapsible(false);
    ListView = new QTreeView(splitterTop_);
    ListView->setObjectName(QStringLiteral("ListView"));
    listModel_ = new ProtocolListModel(ListView);
    ListView->setModel(listModel_);
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setAllColumnsShowFocus(true);
    ListView->setIconSize(QSize(16, 16));
    ActionStatistics = new QAction(this);
    ActionStatistics->setObjectName(QStringLiteral("ActionStatistics"));
    ListView->addAction(ActionStatistics);
    ListView->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ActionStatistics, &QAction::triggered, this, &TBrowserForm::ActionStatisticsTrigger);
    ListView->setSortingEnabled(false);
    ListView->header()->setSortIndicatorShown(false);
    ListView->header()->setSectionsClickable(true);
    ListView->header()->setSectionsMovable(false);
    ListView->header()->setStretchLastSection(false);
    for (int c = 0; c < kListColumnCount; ++c) {
        ListView->setColumnWidth(c, kColumnWidths[c]);
    }
    pages_ = new ProtocolPages(splitterTop_);
    pages_->setMinimumWidth(360);
    splitterTop_->setStretchFactor(0, 1);
    splitterTop_->setStretchFactor(1, 0);

    // Bottom: the chart and the tools.
    auto* bottom = new QWidget(splitterMain_);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    BrowserChart = new ChartWidget(bottom);
    BrowserChart->setObjectName(QStringLiteral("BrowserChart"));
    bottomLayout->addWidget(BrowserChart, 1);

    auto* side = new QWidget(bottom);
    side->setFixedWidth(300);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(4);
    bottomLayout->addWidget(side);

    // The grid lies in a room that takes the height the column has left (see
    // UpdatePointsGridSize); it is never part of the layout's own sizes.
    pointsRoom_ = new PointsGridRoom(side);
    sideLayout->addWidget(pointsRoom_, 1);
    StringGridPoints = new QTableView(pointsRoom_);
    StringGridPoints->setObjectName(QStringLiteral("StringGridPoints"));
    pointsModel_ = new PointsGridModel(StringGridPoints);
    pointsModel_->Clear(99);
    StringGridPoints->setModel(pointsModel_);
    StringGridPoints->verticalHeader()->hide();
    StringGridPoints->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows of 17 pixels and a grid line: 18 pixels a row, so that the grid's height (whole
    // rows of 18 and 4 for the frame) shows whole rows.
    StringGridPoints->verticalHeader()->setMinimumSectionSize(18);
    StringGridPoints->verticalHeader()->setDefaultSectionSize(18);
    StringGridPoints->horizontalHeader()->setFixedHeight(18);
    // The number column keeps its width; X and Y share the rest, so that values with many
    // decimals and a unit fit.
    StringGridPoints->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGridPoints->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    StringGridPoints->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    StringGridPoints->setColumnWidth(0, 62);
    StringGridPoints->setColumnWidth(1, 90);
    StringGridPoints->setColumnWidth(2, 90);
    StringGridPoints->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridPoints->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridPoints->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridPoints->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridPoints->setVisible(false);

    auto* measure = new QGridLayout();
    measure->setHorizontalSpacing(4);
    measure->setVerticalSpacing(2);
    const auto addField = [&](int row, QLabel*& label, const char* labelName, QLineEdit*& edit,
                              const char* editName) {
        label = new QLabel(side);
        label->setObjectName(QString::fromLatin1(labelName));
        edit = new QLineEdit(side);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        label->setBuddy(edit);
        measure->addWidget(label, row, 0);
        measure->addWidget(edit, row, 1);
    };
    addField(0, LabelRefX, "LabelRefX", EditRefX, "EditRefX");
    addField(1, LabelRefY, "LabelRefY", EditRefY, "EditRefY");
    addField(2, LabelDistX, "LabelDistX", EditDistX, "EditDistX");
    addField(3, LabelDistY, "LabelDistY", EditDistY, "EditDistY");
    addField(4, LabelPosX, "LabelPosX", EditPosX, "EditPosX");
    addField(5, LabelPosY, "LabelPosY", EditPosY, "EditPosY");
    measure->setColumnStretch(1, 1);
    sideLayout->addLayout(measure);

    GroupBoxTools = new QGroupBox(side);
    GroupBoxTools->setObjectName(QStringLiteral("GroupBoxTools"));
    auto* tools = new QGridLayout(GroupBoxTools);
    tools->setVerticalSpacing(3);
    ButtonMeasureTool = new QToolButton(GroupBoxTools);
    ButtonMeasureTool->setObjectName(QStringLiteral("ButtonMeasureTool"));
    ButtonMeasureTool->setIcon(MeasureToolIcon());
    ButtonZoomTool = new QToolButton(GroupBoxTools);
    ButtonZoomTool->setObjectName(QStringLiteral("ButtonZoomTool"));
    ButtonZoomTool->setIcon(ZoomToolIcon());
    for (QToolButton* b : {ButtonMeasureTool, ButtonZoomTool}) {
        b->setCheckable(true);
        b->setIconSize(QSize(20, 20));
        b->setAutoRaise(false);
    }
    auto* toolGroup = new QButtonGroup(GroupBoxTools);
    toolGroup->setExclusive(true);
    toolGroup->addButton(ButtonMeasureTool);
    toolGroup->addButton(ButtonZoomTool);
    ButtonMeasureTool->setChecked(true);
    auto* toolRow = new QHBoxLayout();
    toolRow->addWidget(ButtonMeasureTool);
    toolRow->addWidget(ButtonZoomTool);
    toolRow->addStretch(1);
    ButtonStandard = new QPushButton(GroupBoxTools);
    ButtonStandard->setObjectName(QStringLiteral("ButtonStandard"));
    ButtonStandard->setAutoDefault(false);
    toolRow->addWidget(ButtonStandard);
    tools->addLayout(toolRow, 0, 0, 1, 2);
    CheckBoxBundle = new QCheckBox(GroupBoxTools);
    CheckBoxBundle->setObjectName(QStringLiteral("CheckBoxBundle"));
    CheckBoxCrosshair = new QCheckBox(GroupBoxTools);
    CheckBoxCrosshair->setObjectName(QStringLiteral("CheckBoxCrosshair"));
    tools->addWidget(CheckBoxBundle, 1, 0);
    tools->addWidget(CheckBoxCrosshair, 1, 1);
    CheckBoxEnvelope = new QCheckBox(GroupBoxTools);
    CheckBoxEnvelope->setObjectName(QStringLiteral("CheckBoxEnvelope"));
    tools->addWidget(CheckBoxEnvelope, 2, 0, 1, 2);
    LabelLineStyle = new QLabel(GroupBoxTools);
    LabelLineStyle->setObjectName(QStringLiteral("LabelLineStyle"));
    ComboBoxLineStyle = new QComboBox(GroupBoxTools);
    ComboBoxLineStyle->setObjectName(QStringLiteral("ComboBoxLineStyle"));
    LabelLineStyle->setBuddy(ComboBoxLineStyle);
    LabelZoom = new QLabel(GroupBoxTools);
    LabelZoom->setObjectName(QStringLiteral("LabelZoom"));
    ComboBoxZoom = new QComboBox(GroupBoxTools);
    ComboBoxZoom->setObjectName(QStringLiteral("ComboBoxZoom"));
    LabelZoom->setBuddy(ComboBoxZoom);
    for (size_t i = 0; i < std::size(kLineStyles); ++i) {
        ComboBoxLineStyle->addItem(QString());
    }
    for (size_t i = 0; i < std::size(kZoomModes); ++i) {
        ComboBoxZoom->addItem(QString());
    }
    tools->addWidget(LabelLineStyle, 3, 0);
    tools->addWidget(ComboBoxLineStyle, 3, 1);
    tools->addWidget(LabelZoom, 4, 0);
    tools->addWidget(ComboBoxZoom, 4, 1);
    tools->setColumnStretch(1, 1);
    sideLayout->addWidget(GroupBoxTools);

    auto* buttons = new QGridLayout();
    buttons->setSpacing(4);
    ButtonExport = new QPushButton(side);
    ButtonExport->setObjectName(QStringLiteral("ButtonExport"));
    ButtonHelp = new QPushButton(side);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonPrint = new QPushButton(side);
    ButtonPrint->setObjectName(QStringLiteral("ButtonPrint"));
    ButtonClose = new QPushButton(side);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    for (QPushButton* b : {ButtonExport, ButtonHelp, ButtonPrint}) {
        b->setAutoDefault(false);
    }
    // Printing once a print job is set.
    ButtonPrint->setEnabled(false);
    ButtonClose->setDefault(true);
    buttons->addWidget(ButtonPrint, 0, 0);
    buttons->addWidget(ButtonExport, 0, 1);
    buttons->addWidget(ButtonHelp, 1, 0);
    buttons->addWidget(ButtonClose, 1, 1);
    sideLayout->addLayout(buttons);

    // Extra height goes to the chart and the points grid; the list and the pages keep theirs
    // (the user may move the splitter).
    splitterMain_->setStretchFactor(0, 0);
    splitterMain_->setStretchFactor(1, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setSizeGripEnabled(true);
    for (size_t i = 0; i < statusPanels_.size(); ++i) {
        statusPanels_[i] = new StatusPanel(statusBar_);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Panels 0 and 1 get their widths from their texts (FitStatusPanels); the last
        // panel takes the rest of the bar.
        statusBar_->addWidget(statusPanels_[i], i + 1 < statusPanels_.size() ? 0 : 1);
    }
    layout->addWidget(statusBar_);

    // Events.
    connect(ListView->header(), &QHeaderView::sectionClicked, this,
            &TBrowserForm::ListViewColumnClick);
    connect(ListView, &QTreeView::doubleClicked, this, [this] { ListViewDblClick(); });
    connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                if (inBundle_ || selected.isEmpty()) {
                    return;
                }
                // The row that became selected; with several at once, the current one.
                int row = -1;
                const int current = ListView->currentIndex().row();
                for (const QModelIndex& index : selected.indexes()) {
                    if (index.row() == current) {
                        row = current;
                        break;
                    }
                    if (row < 0) {
                        row = index.row();
                    }
                }
                RowSelected(row);
            });
    connect(ButtonMeasureTool, &QToolButton::clicked, this, &TBrowserForm::ButtonMeasureToolClick);
    connect(ButtonZoomTool, &QToolButton::clicked, this, &TBrowserForm::ButtonZoomToolClick);
    connect(CheckBoxBundle, &QCheckBox::clicked, this, &TBrowserForm::CheckBoxBundleClick);
    connect(CheckBoxEnvelope, &QCheckBox::clicked, this, &TBrowserForm::CheckBoxEnvelopeClick);
    connect(CheckBoxCrosshair, &QCheckBox::clicked, this, &TBrowserForm::CheckBoxCrosshairClick);
    connect(ButtonStandard, &QPushButton::clicked, this, &TBrowserForm::ButtonStandardClick);
    connect(ComboBoxLineStyle, &QComboBox::activated, this, &TBrowserForm::ComboBoxLineStyleChange);
    connect(ComboBoxZoom, &QComboBox::activated, this, &TBrowserForm::ComboBoxZoomChange);
    connect(StringGridPoints, &QTableView::clicked, this,
            [this](const QModelIndex& index) { StringGridPointsClick(index.row()); });
    // Moving through the grid with the keyboard acts like clicking the row.
    connect(StringGridPoints->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { StringGridPointsClick(current.row()); });
    connect(StringGridPoints, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { StringGridPointsDblClick(index.row()); });
    connect(pointsRoom_, &PointsGridRoom::roomChanged, this, &TBrowserForm::UpdatePointsGridSize);
    connect(ButtonHelp, &QPushButton::clicked, this, &TBrowserForm::ButtonHelpClick);
    connect(ButtonPrint, &QPushButton::clicked, this, &TBrowserForm::ButtonPrintClick);
    connect(ButtonExport, &QPushButton::clicked, this, &TBrowserForm::ButtonExportClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(pages_, &ProtocolPages::windowTabSelected, this, [this](int index) {
        chartData_->SelectWindow(index + 1);
        chartData_->Update();
        pages_->ShowWindowTab(index);
    });
}

void TBrowserForm::RetranslateUi() {
    setWindowTitle(TranslateQ("Messprotokolle"));
    // The captions and the verdicts in this language.
    listModel_->Retranslate();
    for (int c = 0; c < kListColumnCount; ++c) {
        // A caption longer in this language than its column widens it.
        const int wanted = std::max(kColumnWidths[c], ListView->header()->sectionSizeHint(c));
        if (ListView->columnWidth(c) < wanted) {
            ListView->setColumnWidth(c, wanted);
        }
    }
    LabelRefX->setText(TranslateQ("Referenzpunkt X"));
    LabelRefY->setText(TranslateQ("Referenzpunkt Y"));
    LabelDistX->setText(TranslateQ("Abstand X"));
    LabelDistY->setText(TranslateQ("Abstand Y"));
    LabelPosX->setText(TranslateQ("Cursorposition X"));
    LabelPosY->setText(TranslateQ("Cursorposition Y"));
    GroupBoxTools->setTitle(TranslateQ("Werkzeuge"));
    ButtonMeasureTool->setToolTip(TranslateQ("Messen"));
    ButtonZoomTool->setToolTip(TranslateQ("Zoomen"));
    CheckBoxBundle->setText(TranslateQ("Bündeln"));
    CheckBoxEnvelope->setText(TranslateQ("Hüllkurve"));
    CheckBoxEnvelope->setToolTip(
        TranslateQ("Band von Minimum bis Maximum und Median der IO-Kurven"));
    CheckBoxCrosshair->setText(TranslateQ("Fadenkreuz"));
    ButtonStandard->setText(TranslateQ("Zurücksetzen"));
    LabelLineStyle->setText(TranslateQ("Kurvenlinie"));
    LabelZoom->setText(TranslateQ("Zoomeinstellung"));
    for (int i = 0; i < ComboBoxLineStyle->count(); ++i) {
        ComboBoxLineStyle->setItemText(i, TranslateQ(kLineStyles[i]));
    }
    for (int i = 0; i < ComboBoxZoom->count(); ++i) {
        ComboBoxZoom->setItemText(i, TranslateQ(kZoomModes[i]));
    }
    ButtonExport->setText(TranslateQ("Exportieren ..."));
    ButtonHelp->setText(TranslateQ("Hilfe"));
    ButtonHelp->setToolTip(TranslateQ("Hilfe für dieses Fenster"));
    ButtonPrint->setText(TranslateQ("Drucken ..."));
    ActionStatistics->setText(TranslateQ("Statistik ..."));
    ButtonClose->setText(TranslateQ("Schließen"));
    pointsModel_->SetHeaders(TranslateQ("X-Wert"), TranslateQ("Y-Wert"));
    pages_->RetranslateUi();
    FitStatusPanels();
}

// Panels 0 and 1 are as wide as their longest text in this language (at least the classic
// 200 pixels), so nothing in them is cut; the bar asks for that and 200 pixels of panel 2.
void TBrowserForm::FitStatusPanels() {
    const QFontMetrics metrics(statusPanels_[0]->font());
    const auto room = [&metrics](std::initializer_list<std::string> texts) {
        int width = kStatusPanelWidth;
        for (const std::string& text : texts) {
            width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(text)) + 8);
        }
        return width;
    };
    const int position = room({PositionStatusText(9999, 9999)});
    const int windows =
        room({Translate("Fensterwerte vorhanden"), Translate("Fensterwerte nicht gespeichert")});
    const int curve =
        room({CurveStatusText(99999, 99999, 99999), Translate("Keine Messkurve aufgezeichnet.")});
    statusPanels_[0]->setFixedWidth(position);
    statusPanels_[1]->setFixedWidth(windows);
    // The curve's panel is at least half as wide as its longest text, which then takes two
    // lines in a narrow window (StatusPanel).
    const int curveLeast = std::max(kStatusPanelWidth, curve / 2 + 8);
    statusPanels_[2]->setMinimumWidth(curveLeast);
    // The size grip and the gaps between the panels.
    constexpr int kBarExtra = 40;
    statusBar_->setMinimumWidth(position + windows + curveLeast + kBarExtra);
    statusBarWidth_ = position + windows + curve + kBarExtra;
}

// The minimum size, wide enough for the whole status line and for the list beside all the
// pages' tabs when the screen allows it.
QSize TBrowserForm::DefaultSize() const {
    const QSize minimum = minimumSize();
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    const int top = kListLeastWidth + splitterTop_->handleWidth() + pages_->TabRowWidth();
    QSize size(std::max({minimum.width(), statusBarWidth_ + margins, top + margins}),
               minimum.height());
    if (const QScreen* screen = this->screen()) {
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    }
    return size.expandedTo(minimum);
}

void TBrowserForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QDialog::changeEvent(event);
}

// ---- The list ----

int TBrowserForm::RowCount() const {
    return listModel_->rowCount();
}

const ProtocolListRow* TBrowserForm::RowData(int row) const {
    if (row < 0 || row >= RowCount()) {
        return nullptr;
    }
    return &listModel_->Row(row);
}

QString TBrowserForm::RowPath(int row) const {
    const ProtocolListRow* entry = RowData(row);
    return entry != nullptr ? QFile::decodeName(QByteArray::fromStdString(entry->path)) : QString();
}

int TBrowserForm::SelectedRow() const {
    for (int r = 0; r < RowCount(); ++r) {
        if (IsRowSelected(r)) {
            return r;
        }
    }
    return -1;
}

bool TBrowserForm::IsRowSelected(int row) const {
    return row >= 0 && row < RowCount() &&
           ListView->selectionModel()->isRowSelected(row, QModelIndex());
}

void TBrowserForm::RefreshProtocols() {
    {
        const QSignalBlocker blocker(ListView->selectionModel());
        for (int r = 0; r < RowCount(); ++r) {
            // A file that lost its section BASIC keeps the row it had.
            if (std::optional<ProtocolListRow> row = ReadListRow(listModel_->Row(r).path)) {
                listModel_->ReplaceRow(r, std::move(*row));
            }
        }
        SortRows(sortColumn_);
    }
    if (CheckBoxBundle->isChecked()) {
        CheckBoxBundleClick();  // overlays the curves again
    } else {
        DisplayProtocol(SelectedRow(), false, true);
    }
}

void TBrowserForm::ClearRows() {
    const QSignalBlocker blocker(ListView->selectionModel());
    listModel_->SetRows({});  // releases the rows' entries
    shownRow_ = -1;
}

void TBrowserForm::SetColumnMark(int column, int icon) {
    listModel_->SetColumnMark(column, icon);
}

void TBrowserForm::SortRows(int column) {
    sortColumn_ = column;
    listModel_->Sort(column, sortDescending_);
}

bool TBrowserForm::FillProtocolList(const QStringList& paths) {
    // The list is replaced only by one that holds protocols: files that are none leave the
    // list and the shown protocol as they were.
    std::vector<ProtocolListRow> rows;
    for (const QString& path : paths) {
        if (std::optional<ProtocolListRow> row =
                ReadListRow(QFile::encodeName(path).toStdString())) {
            rows.push_back(std::move(*row));
        }
    }
    if (rows.empty()) {
        return false;
    }
    ClearRows();
    {
        const QSignalBlocker blocker(ListView->selectionModel());
        listModel_->SetRows(std::move(rows));
    }
    for (int c = 0; c < kListColumnCount; ++c) {
        SetColumnMark(c, -1);
    }
    SetColumnMark(kColumnDate, kIconSortedUp);
    sortDescending_ = false;
    SortRows(kColumnDate);
    // The desktop's date format may be longer than the column.
    ListView->resizeColumnToContents(kColumnDate);
    if (ListView->columnWidth(kColumnDate) < kColumnWidths[kColumnDate]) {
        ListView->setColumnWidth(kColumnDate, kColumnWidths[kColumnDate]);
    }
    const QModelIndex first = listModel_->index(0, 0);
    ListView->selectionModel()->setCurrentIndex(
        first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView->scrollTo(first);
    return true;
}

void TBrowserForm::ShowProtocols(const QStringList& paths) {
    if (!FillProtocolList(paths)) {
        return;
    }
    exec();
}

void TBrowserForm::ShowProtocolsFromOutside(const QStringList& paths) {
    // Files handed over from outside are meant to be seen: a minimised viewer comes back
    // (keeping a maximised or full-screen size).
    if (isMinimized()) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    if (!isVisible()) {
        ShowProtocols(paths);
        return;
    }
    raise();
    activateWindow();
    if (!FillProtocolList(paths)) {
        ShowMessage(this, QMessageBox::Information, windowTitle(),
                    TranslateArgs("Keine der übergebenen Dateien ist ein Messprotokoll:\n%1",
                                  paths.join(QLatin1Char('\n'))));
    }
}

void TBrowserForm::ListViewColumnClick(int column) {
    if (column < 0 || column >= kListColumnCount) {
        return;
    }
    const bool wasAscending = listModel_->ColumnMark(column) == kIconSortedUp;
    sortDescending_ = false;
    for (int c = 0; c < kListColumnCount; ++c) {
        if (c != column) {
            SetColumnMark(c, -1);
        }
    }
    if (wasAscending) {
        SetColumnMark(column, kIconSortedDown);
        sortDescending_ = true;
    } else {
        SetColumnMark(column, kIconSortedUp);
    }
    const QPersistentModelIndex shown = shownRow_ >= 0
                                            ? QPersistentModelIndex(listModel_->index(shownRow_, 0))
                                            : QPersistentModelIndex();
    SortRows(column);
    if (ListView->currentIndex().isValid()) {
        ListView->scrollTo(ListView->currentIndex());
    }
    // The shown protocol keeps its pages; the status tells its new place in the list.
    if (shown.isValid()) {
        shownRow_ = shown.row();
        statusPanels_[0]->SetText(
            QString::fromStdString(PositionStatusText(shownRow_ + 1, RowCount())));
    }
}

void TBrowserForm::ListViewDblClick() {
    const QString path = RowPath(SelectedRow());
    if (path.isEmpty() || OpenWithDesktop(path)) {
        return;
    }
    // A double click that does nothing would leave the user guessing.
    ShowMessage(this, QMessageBox::Information, windowTitle(),
                TranslateArgs("Für Dateien wie „%1“ ist kein Programm zum Öffnen eingerichtet.",
                              QFileInfo(path).fileName()));
}

void TBrowserForm::RowSelected(int row) {
    if (row >= 0) {
        DisplayProtocol(row, false, true);
    }
}

// ---- Lifecycle ----

void TBrowserForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    BalanceTopSplit();
    ButtonStandardClick();
    pointsModel_->SetHeaders(TranslateQ("X-Wert"), TranslateQ("Y-Wert"));
    setWindowTitle(TranslateQ("Messprotokolle"));
}

void TBrowserForm::done(int result) {
    if (CheckBoxBundle->isChecked()) {
        CheckBoxBundle->setChecked(false);
        ListView->setEnabled(true);
        chartData_->ClearCurves(true);
    }
    ClearRows();
    QDialog::done(result);
}

bool TBrowserForm::PointsGridVisible() const {
    return !StringGridPoints->isHidden();
}

void TBrowserForm::UpdatePointsGridSize() {
    if (!created_) {
        return;
    }
    // The grid's rule counts from the classic window's least height, at which its room was
    // empty. Here the room is empty at this window's least height (a desktop font makes every
    // control taller than the classic one), so the room is the height above it; a splitter the
    // user moved changes it alike.
    const int room = pointsRoom_->height();
    const int gridHeight =
        FittedPointsGridHeight(PointsGridHeight(kClassicLeastHeight + room), room);
    pointsRoom_->PlaceGrid(StringGridPoints, gridHeight);
    if (gridHeight <= 0) {
        gridWasVisible_ = false;
        return;
    }
    if (!gridWasVisible_) {
        gridWasVisible_ = true;
        if (isVisible() && !CheckBoxBundle->isChecked()) {
            DisplayProtocol(SelectedRow(), false, true);
        }
    }
}

void TBrowserForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    BalanceTopSplit();
    UpdatePointsGridSize();
}

// The pages are as wide as their tab row, so that no page hides behind the row's scroll
// arrows, while the list keeps room for its first columns; the list takes all other width.
// Only what breaks this moves (a width the user gave the pages by the splitter stays).
void TBrowserForm::BalanceTopSplit() {
    QList<int> sizes = splitterTop_->sizes();
    if (sizes.size() != 2 || sizes[0] < 0 || sizes[1] <= 0 || sizes[0] + sizes[1] <= 0) {
        return;
    }
    const int total = sizes[0] + sizes[1];
    const int pagesLeast = std::min(pages_->TabRowWidth(), total - kListLeastWidth);
    int moved = 0;  // from the list to the pages
    if (sizes[1] < pagesLeast) {
        moved = pagesLeast - sizes[1];
    } else if (sizes[0] < kListLeastWidth) {
        const int pagesFloor = std::max(pagesLeast, pages_->minimumSizeHint().width());
        moved = -std::min(kListLeastWidth - sizes[0], sizes[1] - pagesFloor);
    }
    if (moved == 0) {
        return;
    }
    sizes[0] -= moved;
    sizes[1] += moved;
    splitterTop_->setSizes(sizes);
}

void TBrowserForm::ButtonHelpClick() {
    ShowHelpTopic(HelpTopicForPage(pages_->CurrentPage()));
}

}  // namespace scopra
