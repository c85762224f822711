// A list of the open dialog in two styles: the report style (one row per entry with columns)
// and the plain list style (names only, flowing in columns). Both views show the same model
// with one shared selection, so switching keeps rows, checks and selection.
#pragma once

#include <QStackedWidget>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QTreeView;

namespace scopra {

class ProtocolListView : public QStackedWidget {
    Q_OBJECT
  public:
    explicit ProtocolListView(QWidget* parent = nullptr);

    // Sets the model and the report columns' widths in pixels.
    void SetModel(QAbstractItemModel* model, const std::vector<int>& columnWidths);
    QItemSelectionModel* SelectionModel() const;

    void SetReportStyle(bool report);
    bool ReportStyle() const;

    QTreeView* ReportView() const { return report_; }
    QListView* ListView() const { return list_; }
    QAbstractItemView* CurrentView() const;

    // The selected rows in list order.
    std::vector<int> SelectedRows() const;

  signals:
    void columnClicked(int column);
    // A double click on a row (not on its check box, where it only toggles the check).
    void rowActivated(int row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool doubleClickOnCheck_ = false;
    QTreeView* report_ = nullptr;
    QListView* list_ = nullptr;
};

}  // namespace scopra
