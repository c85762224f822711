/*
 * Builds the six tab pages that show one measurement protocol and fills them from a ProtocolView.
 * The constructor creates one sheet per page, lets each Build method place its labels, read-only
 * fields, pictures and tabs on its sheet, and only then sets the captions through RetranslateUi.
 * ShowView writes every page in one pass and keeps the window and plug-in views in windows_ and
 * plugins_. ShowWindowTab and ShowPluginTab read those copies, so they can show another tab
 * without a new view. A window tab click only emits windowTabSelected, while a plug-in tab change
 * redraws its fields at once.
 */
#include "display/protocol_pages.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "display/line_edit_text.h"
#include "display/multi_row_tab_bar.h"
#include "display/result_icons.h"
#include "display/result_image.h"
#include "frame/ui_language.h"
#include "protocol/checksum.h"
#include "protocol/result_texts.h"
#include "util/translate.h"

namespace scopra {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}
// Every value field on the pages comes from here: read-only, carrying the given object name, and
// at least 60 pixels wide so a tight layout cannot squeeze it away.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(60);
    return edit;
}

QLabel* NamedLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Control names and captions of the page "Kurvenwerte", in the order of BASIC Curve.
constexpr const char* kCurveEditNames[8] = {"EditLastValX", "EditLastValY", "EditDeltaX",
                                            "EditDeltaY",   "EditMinX",     "EditMinY",
                                            "EditMaxX",     "EditMaxY"};
// RetranslateUi gives caption k to curveLabels_[k], which is the buddy of the field named
// kCurveEditNames[k], so both arrays must keep the same order.
constexpr const char* kCurveCaptions[8] = {
    GermanText("Letzter Kurvenwert X"),  GermanText("Letzter Kurvenwert Y"),
    GermanText("X-Maximum der Kurve X"), GermanText("X-Maximum der Kurve Y"),
    GermanText("Y-Minimum der Kurve X"), GermanText("Y-Minimum der Kurve Y"),
    GermanText("Y-Maximum der Kurve X"), GermanText("Y-Maximum der Kurve Y")};

// The switch-test pictures: image number (SwitchResult<n>) and label, two per line.
struct SwitchItem {
    int number;
    const char* label;
};
// The order is the grid's reading order, two per line, left then right, so picture 23 sits after
// picture 6. The picture's slot in switchCodes comes from its number through SwitchCodeIndex, not
// from its position here.
constexpr SwitchItem kSwitchItems[kSwitchImageCount] = {
    {1, GermanText("Vorlaufweg")},
    {2, GermanText("Nachlaufweg")},
    {3, GermanText("Leerlaufweg")},
    {4, GermanText("Rücklaufweg")},
    {5, GermanText("Gesamtweg")},
    {6, GermanText("Differenzweg")},
    {23, GermanText("Differenzweg (el)")},
    {7, GermanText("Schaltbetätigungskraft")},
    {8, GermanText("Rückstellkraft")},
    {9, GermanText("Differenzkraft")},
    {10, GermanText("Prellzeit Vorlauf")},
    {11, GermanText("Prellzeit Rücklauf")},
    {12, GermanText("Positives Schaltfenster")},
    {13, GermanText("Negatives Schaltfenster")},
    {14, GermanText("Messfenster Vorlauf")},
    {15, GermanText("Messfenster Rücklauf")},
    {21, GermanText("Click Ratio")},
    {22, GermanText("Kraft-Weg-Ratio")},
};

// Index into ProtocolView::switchCodes of picture SwitchResult<n>.
size_t SwitchCodeIndex(int number) {
    // Numbers up to kSwitchResultCount map to number - 1, so picture 1 is slot 0. The numbers from
    // 21 on follow directly after them: 21 goes to slot kSwitchResultCount, 22 to the next slot
    // and 23 to the one after. This matches BuildProtocolView, which appends switchResults2 after
    // switchResults.
    return number <= kSwitchResultCount ? static_cast<size_t>(number - 1)
                                        : static_cast<size_t>(kSwitchResultCount + number - 21);
}

// Indexed by page number, the same index the sheets, SetPageVisible and SetCurrentPage use (2
// plug-ins, 4 switch test, 5 numeric).
constexpr const char* kPageCaptions[ProtocolPages::kPageCount] = {
    GermanText("Kurvenwerte"), GermanText("Fensterergebnisse"), GermanText("Plug-In Ergebnis"),
    GermanText("Extras"),      GermanText("Schaltertest"),      GermanText("Numerisch")};

constexpr const char* kExtrasCaptions[6] = {
    GermanText("Gesamtergebnis:"),     GermanText("Presmon Ergebnis:"),
    GermanText("Plug-In Ergebnisse:"), GermanText("Fehlercode:"),
    GermanText("Prüfsumme:"),          GermanText("Protokoll erzeugt mit Version:")};

}  // namespace

// The sheets must exist before the Build methods, because each one lays out its sheet by index.
// RetranslateUi must run last, because it writes into labels that the Build methods create.
ProtocolPages::ProtocolPages(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl1"));
    pageControl_->setUsesScrollButtons(true);
    layout->addWidget(pageControl_);
    for (int i = 0; i < kPageCount; ++i) {
        sheets_[static_cast<size_t>(i)] = new QWidget(pageControl_);
        sheets_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        pageControl_->addTab(sheets_[static_cast<size_t>(i)], QString());
    }
    BuildCurvePage();
    BuildWindowPage();
    BuildPluginPage();
    BuildExtrasPage();
    BuildSwitchPage();
    BuildNumericPage();
    RetranslateUi();
}

int ProtocolPages::TabRowWidth() const {
    // The tab bar's size hint covers all tabs of visible pages; the pane frame on both sides is
    // added to it.
    const int frame = pageControl_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) * 2;
    return pageControl_->tabBar()->sizeHint().width() + frame;
}

int ProtocolPages::CurrentPage() const {
    return pageControl_->currentIndex();
}

void ProtocolPages::SetCurrentPage(int page) {
    // A page number outside 0 to 5 is ignored, and the current page stays as it is.
    if (page >= 0 && page < kPageCount) {
        pageControl_->setCurrentIndex(page);
    }
}

void ProtocolPages::BuildCurvePage() {
    auto* grid = new QGridLayout(sheets_[0]);
    // Worked example for i = 3 (EditDeltaY): row (3 / 2) * 2 = 2 and column 1, so its caption
    // lands in grid row 2 and its field in row 3. The eight pairs fill rows 0 to 7.
    for (int i = 0; i < 8; ++i) {
        const size_t k = static_cast<size_t>(i);
        curveLabels_[k] = NamedLabel(sheets_[0], QStringLiteral("LabelCurve%1").arg(i + 1));
        curveEdits_[k] = ReadOnlyEdit(sheets_[0], kCurveEditNames[k]);
        curveLabels_[k]->setBuddy(curveEdits_[k]);
        // X values on the left, Y values on the right; a caption above each field.
        const int row = (i / 2) * 2;
        const int column = i % 2;
        grid->addWidget(curveLabels_[k], row, column);
        grid->addWidget(curveEdits_[k], row + 1, column);
    }
    // The stretch in the empty row 8 keeps the fields at the top of the sheet.
    grid->setRowStretch(8, 1);
}

void ProtocolPages::BuildWindowPage() {
    QWidget* page = sheets_[1];
    auto* layout = new QVBoxLayout(page);
    TabControlWindow = new MultiRowTabBar(kWindowCount, 5, page);
    TabControlWindow->setObjectName(QStringLiteral("TabControlWindow"));
    layout->addWidget(TabControlWindow);
    auto* frame = new QFrame(page);
    frame->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(frame, 1);
    auto* grid = new QGridLayout(frame);
    LabelWindowName = NamedLabel(frame, QStringLiteral("LabelWindowName"));
    QFont bold = LabelWindowName->font();
    bold.setBold(true);
    LabelWindowName->setFont(bold);
    // The window name spans all three columns above the result rows, which start at grid row 1.
    grid->addWidget(LabelWindowName, 0, 0, 1, 3);
    for (int i = 0; i < 5; ++i) {
        const size_t k = static_cast<size_t>(i);
        resultLabels_[k] = NamedLabel(frame, QStringLiteral("LabelResult%1").arg(i + 1));
        resultEditsA_[k] = ReadOnlyEdit(frame, "");
        resultEditsA_[k]->setObjectName(QStringLiteral("EditResult%1a").arg(i + 1));
        // Rows hidden for one window style keep their room, so the page does not jump.
        QSizePolicy keep = resultEditsA_[k]->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        resultEditsA_[k]->setSizePolicy(keep);
        grid->addWidget(resultLabels_[k], i + 1, 0);
        grid->addWidget(resultEditsA_[k], i + 1, 1);
        // The first row holds the verdict, which has a single value, so resultEditsB_[0] stays
        // null. ShowWindowTab checks for that null before it touches the second field.
        if (i > 0) {
            resultEditsB_[k] = ReadOnlyEdit(frame, "");
            resultEditsB_[k]->setObjectName(QStringLiteral("EditResult%1b").arg(i + 1));
            resultEditsB_[k]->setSizePolicy(keep);
            grid->addWidget(resultEditsB_[k], i + 1, 2);
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);
    // A click only passes the index on; the shown fields change only when ShowWindowTab is called.
    connect(TabControlWindow, &MultiRowTabBar::tabClicked, this,
            [this](int index) { emit windowTabSelected(index); });
    // Shows whatever windows_ holds at construction, before any ShowView has filled it.
    ShowWindowTab(0);
}

void ProtocolPages::BuildPluginPage() {
    QWidget* page = sheets_[2];
    auto* layout = new QVBoxLayout(page);
    TabControlPlugins = new QTabBar(page);
    TabControlPlugins->setObjectName(QStringLiteral("TabControlPlugins"));
    TabControlPlugins->setExpanding(false);
    TabControlPlugins->setUsesScrollButtons(true);
    layout->addWidget(TabControlPlugins);
    auto* grid = new QGridLayout();
    layout->addLayout(grid);
    const char* names[6][2] = {{"LabelDef1", "EditDef1"}, {"LabelDef2", "EditDef2"},
                               {"LabelRes1", "EditRes1"}, {"LabelRes2", "EditRes2"},
                               {"LabelRes3", "EditRes3"}, {"LabelRes4", "EditRes4"}};
    int row = 0;
    for (size_t k = 0; k < 6; ++k) {
        // A sunken line separates the two Def rows from the four Res rows. It takes a grid row of
        // its own, so the fields sit in grid rows 0, 1 and 3 to 6.
        if (k == 2) {
            auto* line = new QFrame(page);
            line->setObjectName(QStringLiteral("Bevel1"));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            grid->addWidget(line, row++, 0, 1, 2);
        }
        pluginLabels_[k] = NamedLabel(page, QString::fromLatin1(names[k][0]));
        pluginEdits_[k] = ReadOnlyEdit(page, names[k][1]);
        grid->addWidget(pluginLabels_[k], row, 0);
        grid->addWidget(pluginEdits_[k], row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    layout->addStretch(1);
    // ShowPlugins blocks this signal while it rebuilds the tabs, then calls ShowPluginTab itself.
    connect(TabControlPlugins, &QTabBar::currentChanged, this,
            [this](int index) { ShowPluginTab(index); });
}

void ProtocolPages::BuildExtrasPage() {
    QWidget* page = sheets_[3];
    auto* grid = new QGridLayout(page);
    // `row` is the grid row, the index into extrasLabels_ and the label's number (LabelExtras1 to
    // LabelExtras6) at the same time. The picture and the field are handed back through the
    // reference parameters.
    const auto addRow = [&](int row, ResultImage*& image, const char* imageName, QLineEdit*& edit,
                            const char* editName) {
        if (imageName != nullptr) {
            image = new ResultImage(page);
            image->setObjectName(QString::fromLatin1(imageName));
            grid->addWidget(image, row, 0);
        }
        QLabel* label = NamedLabel(page, QStringLiteral("LabelExtras%1").arg(row + 1));
        // A long name takes a second line rather than pushing its field out of the page.
        label->setWordWrap(true);
        extrasLabels_[static_cast<size_t>(row)] = label;
        grid->addWidget(label, row, 1);
        edit = ReadOnlyEdit(page, editName);
        grid->addWidget(edit, row, 2);
    };
    addRow(0, TotalResultImage, "TotalResultImage", EditTotalResult, "EditTotalResult");
    addRow(1, DigiResultImage, "DigiResultImage", EditDigiResult, "EditDigiResult");
    addRow(2, PluginResultImage, "PluginResultImage", EditPluginResult, "EditPluginResult");
    addRow(3, ErrorCodeImage, "ErrorCodeImage", EditErrorCode, "EditErrorCode");
    addRow(4, ChecksumImage, "ChecksumImage", EditChecksumResult, "EditChecksumResult");
    // The lambda takes the picture pointer by reference, so the creator row, which has no picture,
    // needs a throwaway variable. Its null imageName skips creating a picture.
    ResultImage* none = nullptr;
    addRow(5, none, nullptr, EditCreator, "EditCreator");
    grid->setColumnStretch(1, 1);  // names and fields share the width
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);
}

void ProtocolPages::BuildSwitchPage() {
    QWidget* page = sheets_[4];
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(2);
    for (size_t i = 0; i < kSwitchImageCount; ++i) {
        const SwitchItem& item = kSwitchItems[i];
        auto* image = new ResultImage(page);
        image->setObjectName(QStringLiteral("SwitchResult%1").arg(item.number));
        auto* label = NamedLabel(page, QStringLiteral("LabelSwitch%1").arg(item.number));
        // A long name (French, Portuguese) takes a second line rather than being cut.
        label->setWordWrap(true);
        // Pictures go in the even columns and names in the odd ones. Item 6 (picture 23), for
        // example, lands in row 3, column 0.
        const int row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        grid->addWidget(image, row, column);
        grid->addWidget(label, row, column + 1);
        // The picture is stored at its code slot, so ShowView can pair switchImages_[i] with
        // view.switchCodes[i]. The label keeps its display index, matching kSwitchItems for
        // RetranslateUi.
        switchImages_[SwitchCodeIndex(item.number)] = image;
        switchLabels_[i] = label;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The stretch goes in the first row after the pictures, which keeps the pictures at the top.
    grid->setRowStretch(kSwitchImageCount / 2, 1);
}

void ProtocolPages::BuildNumericPage() {
    QWidget* page = sheets_[5];
    auto* layout = new QVBoxLayout(page);
    // The grid has a fixed 20 rows. ShowView fills those and never adds any more.
    StringGridNumeric = new QTableWidget(20, 2, page);
    StringGridNumeric->setObjectName(QStringLiteral("StringGridNumeric"));
    StringGridNumeric->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridNumeric->horizontalHeader()->hide();
    StringGridNumeric->verticalHeader()->hide();
    // The values are short and keep their width; the names take the rest and wrap onto a
    // second line where a language makes them long, so no name is cut.
    StringGridNumeric->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    StringGridNumeric->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    StringGridNumeric->setWordWrap(true);
    StringGridNumeric->setTextElideMode(Qt::ElideNone);
    StringGridNumeric->verticalHeader()->setMinimumSectionSize(
        StringGridNumeric->fontMetrics().height() + 4);
    StringGridNumeric->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    StringGridNumeric->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridNumeric->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every cell gets an item up front because ShowView calls item(r, c)->setText, and
    // QTableWidget::item returns null for a cell that has no item.
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 2; ++c) {
            StringGridNumeric->setItem(r, c, new QTableWidgetItem());
        }
    }
    layout->addWidget(StringGridNumeric);
}

// Sets only the fixed captions. The window and plug-in tab texts, the window labels and the field
// texts come from the view data that ShowView and ShowWindowTab write.
void ProtocolPages::RetranslateUi() {
    for (int i = 0; i < kPageCount; ++i) {
        pageControl_->setTabText(i, TranslateQ(kPageCaptions[i]));
    }
    for (size_t k = 0; k < 8; ++k) {
        curveLabels_[k]->setText(TranslateQ(kCurveCaptions[k]));
    }
    for (size_t k = 0; k < 6; ++k) {
        extrasLabels_[k]->setText(TranslateQ(kExtrasCaptions[k]));
    }
    // The fields of "Extras" share one column, as wide as the longest checksum text (the
    // longest text they can show) in this language.
    int textWidth = 0;
    for (ChecksumState state :
         {ChecksumState::Equal, ChecksumState::Changed, ChecksumState::Missing}) {
        // The minimum width is the widest of the three checksum texts in the field's font plus 16
        // pixels of margins. Since column 2 stretches, the other Extras fields get that width too.
        textWidth = std::max(textWidth, EditChecksumResult->fontMetrics().horizontalAdvance(
                                            Q(ChecksumStateText(state))));
    }
    constexpr int kFieldMargins = 16;  // frame and inner margins of a line edit
    EditChecksumResult->setMinimumWidth(textWidth + kFieldMargins);
    for (size_t i = 0; i < kSwitchImageCount; ++i) {
        switchLabels_[i]->setText(TranslateQ(kSwitchItems[i].label));
    }
}

void ProtocolPages::ShowView(const ProtocolView& view) {
    // "Extras": texts read from their start, so a field too narrow for one cuts its end.
    SetLineText(EditTotalResult, Q(view.totalText), 0);
    SetLineText(EditDigiResult, Q(view.deviceText), 0);
    SetLineText(EditPluginResult, Q(view.pluginText), 0);
    SetLineText(EditCreator, Q(view.creator), 0);
    SetLineText(EditErrorCode, Q(view.errorCodeText), 0);
    // Each error message becomes one line of the error code's tooltip. A protocol without messages
    // gets an empty tooltip.
    QStringList hint;
    for (const std::string& line : view.errorMessages) {
        hint << Q(line);
    }
    const QString toolTip = hint.join(QLatin1Char('\n'));
    // The tooltip is replaced only when its text differs, so showing the same protocol again does
    // not close a tip the user is reading.
    if (EditErrorCode->toolTip() != toolTip) {
        // A hint on screen belongs to the protocol shown before.
        if (QToolTip::isVisible()) {
            QToolTip::hideText();
        }
        EditErrorCode->setToolTip(toolTip);
    }
    SetLineText(EditChecksumResult, Q(view.checksumText), 0);

    // "Kurvenwerte".
    for (size_t k = 0; k < 8; ++k) {
        SetLineText(curveEdits_[k], Q(view.curveValues[k]), 0);
    }

    // "Fensterergebnisse". A tab's picture is only made anew when its result changed.
    for (int i = 0; i < kWindowCount; ++i) {
        const WindowView& w = view.windows[static_cast<size_t>(i)];
        TabControlWindow->setTabText(i, Q(w.tabCaption));
        // The new result is compared against windows_ before windows_ is overwritten below, so
        // this order must stay. Each tab's caption is rewritten every time.
        if (w.result != windows_[static_cast<size_t>(i)].result) {
            TabControlWindow->setTabIcon(i, ResultIcon(w.result));
        }
    }
    windows_ = view.windows;
    // Redraws the selected window with the new data and keeps the user's tab.
    ShowWindowTab(TabControlWindow->currentIndex());

    ShowPlugins(view);

    // "Numerisch".
    SetPageVisible(5, view.numericVisible);
    // When the page is hidden, the grid keeps its old texts; only a visible page is rewritten.
    if (view.numericVisible) {
        // All 20 rows are written, and rows past the end of view.numeric are cleared, so a shorter
        // protocol leaves no stale values behind. Entries past the twentieth are not shown.
        for (int r = 0; r < 20; ++r) {
            const bool filled = static_cast<size_t>(r) < view.numeric.size();
            StringGridNumeric->item(r, 0)->setText(
                filled ? Q(view.numeric[static_cast<size_t>(r)].name) : QString());
            StringGridNumeric->item(r, 1)->setText(
                filled ? Q(view.numeric[static_cast<size_t>(r)].value) : QString());
        }
    }

    // "Schaltertest".
    SetPageVisible(4, view.switchVisible);
    // The codes are set even while the page is hidden. Slot i is a code index, not a display
    // position (see SwitchCodeIndex).
    for (size_t i = 0; i < kSwitchImageCount; ++i) {
        switchImages_[i]->SetCode(view.switchCodes[i]);
    }

    TotalResultImage->SetCode(view.totalCode);
    DigiResultImage->SetCode(view.deviceCode);
    PluginResultImage->SetCode(view.pluginCode);
    ErrorCodeImage->SetCode(view.errorCodeIcon);
    ChecksumImage->SetCode(view.checksumIcon);
}

void ProtocolPages::SetPageVisible(int page, bool visible) {
    // Each change lays the page control out anew.
    if (pageControl_->isTabVisible(page) != visible) {
        pageControl_->setTabVisible(page, visible);
    }
}

int ProtocolPages::WindowTab() const {
    return TabControlWindow->currentIndex();
}

void ProtocolPages::ShowWindowTab(int index) {
    // An index of -1, as a tab bar may report, or any index of 10 or more leaves the page as it
    // is.
    if (index < 0 || index >= kWindowCount) {
        return;
    }
    // Setting the index here keeps the tab bar in step when a caller switches windows from
    // outside.
    TabControlWindow->setCurrentIndex(index);
    const WindowView& w = windows_[static_cast<size_t>(index)];
    LabelWindowName->setText(Q(w.name));
    const std::array<WindowResultRow, 5> rows = WindowResultRows(w);
    for (size_t k = 0; k < 5; ++k) {
        const WindowResultRow& row = rows[k];
        resultLabels_[k]->setText(Q(row.label));
        // A row with 0 fields hides both edits, and a row with 1 field hides the second. Hidden
        // edits keep their room.
        resultEditsA_[k]->setVisible(row.fields >= 1);
        SetLineText(resultEditsA_[k], Q(row.first));
        if (resultEditsB_[k] != nullptr) {
            resultEditsB_[k]->setVisible(row.fields >= 2);
            SetLineText(resultEditsB_[k], Q(row.second));
        }
    }
}

int ProtocolPages::PluginTab() const {
    return TabControlPlugins->currentIndex();
}

int ProtocolPages::PluginTabCount() const {
    return TabControlPlugins->count();
}

void ProtocolPages::ShowPlugins(const ProtocolView& view) {
    SetPageVisible(2, view.pluginsVisible);
    if (!view.pluginsVisible) {
        return;
    }
    // The tabs are only made anew when other plug-ins or results are to be shown.
    const auto sameTab = [](const PluginView& a, const PluginView& b) {
        return a.name == b.name && a.result == b.result;
    };
    // The tabs are kept only if the bar has as many tabs as the cached plug-ins and every new
    // plug-in has the same name and verdict as the cached one at that place. std::equal with four
    // iterators also fails when the two lists differ in length.
    const bool sameTabs = TabControlPlugins->count() == static_cast<int>(plugins_.size()) &&
                          std::equal(plugins_.begin(), plugins_.end(), view.plugins.begin(),
                                     view.plugins.end(), sameTab);
    plugins_ = view.plugins;
    if (!sameTabs) {
        // The selected tab is remembered so that a protocol with the same number of plug-ins stays
        // on the same place.
        const int remembered = TabControlPlugins->currentIndex();
        // Signals are blocked because removing and adding tabs would fire currentChanged at every
        // step.
        const QSignalBlocker blocker(TabControlPlugins);
        while (TabControlPlugins->count() > 0) {
            TabControlPlugins->removeTab(0);
        }
        for (const PluginView& plugin : plugins_) {
            const int tab = TabControlPlugins->addTab(Q(plugin.name));
            TabControlPlugins->setTabIcon(tab, ResultIcon(plugin.result));
        }
        // The remembered place is restored only if the new bar has that many tabs; otherwise the
        // bar keeps the index Qt chose while adding tabs.
        if (remembered >= 0 && remembered < TabControlPlugins->count()) {
            TabControlPlugins->setCurrentIndex(remembered);
        }
    }
    // Called explicitly because signals were blocked during the rebuild. Values can also change
    // even when the tabs were kept.
    ShowPluginTab(TabControlPlugins->currentIndex());
}

void ProtocolPages::ShowPluginTab(int index) {
    // An index of -1 (no tabs) or any index past plugins_ clears all six labels and fields.
    const bool valid = index >= 0 && static_cast<size_t>(index) < plugins_.size();
    for (size_t k = 0; k < 6; ++k) {
        const PluginSlotView* slot =
            valid ? &plugins_[static_cast<size_t>(index)].fields[k] : nullptr;
        pluginLabels_[k]->setText(slot != nullptr ? Q(slot->label) : QString());
        SetLineText(pluginEdits_[k], slot != nullptr ? Q(slot->value) : QString());
    }
}

}  // namespace scopra
