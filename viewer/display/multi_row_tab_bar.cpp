/*
 * Builds the bar's tab buttons once and routes their clicks through an exclusive QButtonGroup
 * whose button ids are the tab indices. The other methods index tabs_ directly and ignore any
 * index outside 0 to count()-1. current_ changes on a user click, which also emits tabClicked, and
 * on setCurrentIndex, which emits nothing because setChecked does not fire the group's idClicked.
 */
#include "display/multi_row_tab_bar.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

namespace scopra {

MultiRowTabBar::MultiRowTabBar(int tabCount, int tabsPerRow, QWidget* parent) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    for (int i = 0; i < tabCount; ++i) {
        auto* tab = new QToolButton(this);
        tab->setCheckable(true);
        tab->setAutoRaise(false);
        tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tab->setFocusPolicy(Qt::TabFocus);
        group_->addButton(tab, i);
        // Tabs fill each row from left to right: with 4 per row, tab 5 goes to row 1, column 1.
        // tabsPerRow must be above 0 for this division.
        layout->addWidget(tab, i / tabsPerRow, i % tabsPerRow);
        tabs_.push_back(tab);
    }
    if (!tabs_.empty()) {
        // The first tab starts checked to match current_'s initial 0; setChecked emits no click,
        // so no tabClicked is sent here.
        tabs_.front()->setChecked(true);
    }
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        current_ = id;
        emit tabClicked(id);
    });
}

void MultiRowTabBar::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) {
        return;
    }
    current_ = index;
    tabs_[static_cast<size_t>(index)]->setChecked(true);
}

void MultiRowTabBar::setTabText(int index, const QString& text) {
    if (index >= 0 && index < count()) {
        tabs_[static_cast<size_t>(index)]->setText(text);
    }
}

QString MultiRowTabBar::tabText(int index) const {
    return index >= 0 && index < count() ? tabs_[static_cast<size_t>(index)]->text() : QString();
}

void MultiRowTabBar::setTabIcon(int index, const QIcon& icon) {
    if (index >= 0 && index < count()) {
        tabs_[static_cast<size_t>(index)]->setIcon(icon);
    }
}

void MultiRowTabBar::clickTab(int index) {
    if (index >= 0 && index < count()) {
        // click() emits clicked, so the group's idClicked runs the lambda above, which updates
        // current_ and emits tabClicked just as a user click does.
        tabs_[static_cast<size_t>(index)]->click();
    }
}

}  // namespace scopra
