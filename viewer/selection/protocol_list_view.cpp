/*
 * Stacks a tree view (report style) and a list view (list style) over one model and one selection
 * model, showing one at a time. Header clicks are passed on as columnClicked rather than sorting
 * in the view. Double clicks become rowActivated unless they land on an item's check box. An event
 * filter on both viewports records where each double click fell before the view reacts to it.
 */
#include "selection/protocol_list_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>

namespace scopra {
namespace {

// True when `pos` (in the view's viewport) lies on the check box of a checkable item.
bool OnCheckIndicator(const QAbstractItemView* view, QPoint pos) {
    // Only checkable items that actually carry a check state have a box. Any other position
    // answers false at once.
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid() || !index.flags().testFlag(Qt::ItemIsUserCheckable) ||
        !index.data(Qt::CheckStateRole).isValid())
        return false;
    // Asks the current style where it draws the check box inside the item's rectangle, so the test
    // follows the style's layout rather than a fixed offset.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect check =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    return check.contains(pos);
}

}  // namespace

ProtocolListView::ProtocolListView(QWidget* parent)
    : QStackedWidget(parent), report_(new QTreeView(this)), list_(new QListView(this)) {
    report_->setObjectName(QStringLiteral("ReportView"));
    report_->setRootIsDecorated(false);
    report_->setUniformRowHeights(true);
    report_->setItemsExpandable(false);
    report_->setAllColumnsShowFocus(true);
    // Sorting stays with the model: the header only reports clicks and shows no sort arrow of its
    // own.
    report_->setSortingEnabled(false);
    report_->header()->setSectionsClickable(true);
    report_->header()->setSortIndicatorShown(false);
    report_->header()->setStretchLastSection(false);
    report_->header()->setSectionsMovable(false);
    connect(report_->header(), &QHeaderView::sectionClicked, this,
            &ProtocolListView::columnClicked);

    list_->setObjectName(QStringLiteral("ListView"));
    list_->setViewMode(QListView::ListMode);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    // Every item as wide as its own name, laid out in one pass: uniform sizes would cut every
    // name to the first one's width, and a batched layout of rows arriving while the list is
    // shown stops after its first batch (no further rows, no scroll bar).
    list_->setUniformItemSizes(false);
    list_->setLayoutMode(QListView::SinglePass);

    // Both views get the same settings, so a row behaves alike in either style. The report view is
    // added first and so is page 0, the list page 1.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(list_)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setIconSize(QSize(16, 16));
        view->viewport()->installEventFilter(this);
        // eventFilter set the flag for this very double click, since a viewport's event filter
        // sees the event before the view handles it and emits doubleClicked.
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (!doubleClickOnCheck_)
                emit rowActivated(index.row());
        });
        addWidget(view);
    }
    setCurrentWidget(report_);
}

void ProtocolListView::SetModel(QAbstractItemModel* model, const std::vector<int>& columnWidths) {
    report_->setModel(model);
    list_->setModel(model);
    // This must follow both setModel calls, because setModel gives a view a fresh selection model.
    // Afterwards both views share the report view's selection model.
    list_->setSelectionModel(report_->selectionModel());
    for (size_t i = 0; i < columnWidths.size(); ++i)
        report_->header()->resizeSection(static_cast<int>(i), columnWidths[i]);
}

bool ProtocolListView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto* view = watched == report_->viewport() ? static_cast<QAbstractItemView*>(report_)
                                                          : static_cast<QAbstractItemView*>(list_);
        doubleClickOnCheck_ =
            OnCheckIndicator(view, static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    // The event is only observed, never consumed, so the view still handles the double click
    // itself.
    return QStackedWidget::eventFilter(watched, event);
}

QItemSelectionModel* ProtocolListView::SelectionModel() const {
    return report_->selectionModel();
}

void ProtocolListView::SetReportStyle(bool report) {
    QAbstractItemView* from = CurrentView();
    setCurrentWidget(report ? static_cast<QWidget*>(report_) : static_cast<QWidget*>(list_));
    // Focus moves to the newly shown view only if the hidden one had it, so switching by a button
    // does not pull focus into the list.
    if (from->hasFocus())
        CurrentView()->setFocus();
}

bool ProtocolListView::ReportStyle() const {
    return currentWidget() == report_;
}

QAbstractItemView* ProtocolListView::CurrentView() const {
    return ReportStyle() ? static_cast<QAbstractItemView*>(report_)
                         : static_cast<QAbstractItemView*>(list_);
}

std::vector<int> ProtocolListView::SelectedRows() const {
    std::vector<int> rows;
    if (QItemSelectionModel* selection = SelectionModel()) {
        // With row selection, each selected row yields one index per column, so the rows are
        // sorted and duplicates dropped. For example, a row selected across three columns gives
        // its row three times and is returned once.
        for (const QModelIndex& index : selection->selectedIndexes())
            rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace scopra
