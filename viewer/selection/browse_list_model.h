// The entries of the browse list (SFileView): the folders and protocols of one folder.
#pragma once

#include <QString>
#include <vector>

#include "selection/browse_listing.h"
#include "selection/sortable_list_model.h"

namespace scopra {

class BrowseListModel : public SortableListModel {
    Q_OBJECT
  public:
    enum Column { kName, kMeasureDate, kResult, kStation, kRemark };
    static constexpr int kTimeRole = Qt::UserRole + 1;

    explicit BrowseListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void Clear();
    // Replaces the entries; they are ordered by name with the locale's case-sensitive
    // comparison, folders and protocols mixed, and no column shows a marker.
    void SetEntries(std::vector<BrowseEntry> entries);
    const BrowseEntry& Entry(int row) const { return rows_[static_cast<size_t>(row)].entry; }

  protected:
    int CompareRows(int a, int b, int column) const override;
    // A folder compares equal to every entry in every column but the name: the folders keep
    // their places and the protocols are sorted among themselves in the places between.
    std::vector<int> SortedOrder(int column, bool descending) const override;
    void PermuteRows(const std::vector<int>& order) override;

  private:
    struct Row {
        BrowseEntry entry;
        QString name, date, caption, remark;
    };
    std::vector<Row> rows_;
};

}  // namespace scopra
