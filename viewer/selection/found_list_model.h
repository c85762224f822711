// The rows of the search list (AFileView): one per found protocol, with its check box.
#pragma once

#include <QString>
#include <vector>

#include "selection/archive_search.h"
#include "selection/sortable_list_model.h"

namespace scopra {

class FoundListModel : public SortableListModel {
    Q_OBJECT
  public:
    enum Column { kFileName, kFolder, kMeasureDate, kResult, kStation, kRemark };
    // The hidden value of a row: BASIC Time.
    static constexpr int kTimeRole = Qt::UserRole + 1;

    explicit FoundListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void Clear();
    // Appends rows, each checked.
    void AddRows(std::vector<FoundProtocol> rows);
    const FoundProtocol& Row(int row) const { return rows_[static_cast<size_t>(row)].found; }
    bool Checked(int row) const { return rows_[static_cast<size_t>(row)].checked; }
    void SetChecked(int row, bool checked);

  protected:
    int CompareRows(int a, int b, int column) const override;
    void PermuteRows(const std::vector<int>& order) override;

  private:
    struct Entry {
        FoundProtocol found;
        bool checked = true;
        QString fileName, folder, date, caption, remark;
    };
    std::vector<Entry> rows_;
};

}  // namespace scopra
