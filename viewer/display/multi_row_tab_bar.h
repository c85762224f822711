// A row of tabs that wraps into several rows instead of scrolling, for the ten window tabs
// of the viewer. Each tab is a checkable button with an icon and a caption.
#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QToolButton;

namespace scopra {

class MultiRowTabBar : public QWidget {
    Q_OBJECT

  public:
    explicit MultiRowTabBar(int tabCount, int tabsPerRow, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(tabs_.size()); }
    int currentIndex() const { return current_; }
    // Selects a tab without emitting tabClicked.
    void setCurrentIndex(int index);
    void setTabText(int index, const QString& text);
    QString tabText(int index) const;
    void setTabIcon(int index, const QIcon& icon);
    // Acts like a click of the user on the tab.
    void clickTab(int index);

  signals:
    // The user selected tab `index` (also when it was selected already).
    void tabClicked(int index);

  private:
    std::vector<QToolButton*> tabs_;
    QButtonGroup* group_ = nullptr;
    int current_ = 0;
};

}  // namespace scopra
