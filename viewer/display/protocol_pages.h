// The six pages of the viewer (PageControl1) that show one protocol: "Kurvenwerte",
// "Fensterergebnisse", "Plug-In Ergebnis", "Extras", "Schaltertest" and "Numerisch".
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "display/protocol_view.h"

class QLabel;
class QLineEdit;
class QTabBar;
class QTableWidget;
class QTabWidget;

namespace scopra {

class MultiRowTabBar;
class ResultImage;

class ProtocolPages : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kPageCount = 6;

    explicit ProtocolPages(QWidget* parent = nullptr);

    QTabWidget* PageControl() const { return pageControl_; }
    // The width that shows the tabs of all shown pages without scrolling.
    int TabRowWidth() const;
    int CurrentPage() const;
    void SetCurrentPage(int page);

    // Shows every page of a protocol (the window results page without its chart effect).
    void ShowView(const ProtocolView& view);
    // The window results page shows the window of tab `index` (0 to 9).
    int WindowTab() const;
    void ShowWindowTab(int index);
    int PluginTab() const;
    int PluginTabCount() const;

    void RetranslateUi();

  signals:
    // The user selected a window tab.
    void windowTabSelected(int index);

  private:
    void BuildCurvePage();
    void BuildWindowPage();
    void BuildPluginPage();
    void BuildExtrasPage();
    void BuildSwitchPage();
    void BuildNumericPage();
    void ShowPlugins(const ProtocolView& view);
    void SetPageVisible(int page, bool visible);
    void ShowPluginTab(int index);

    QTabWidget* pageControl_ = nullptr;  // "PageControl1"
    std::array<QWidget*, kPageCount> sheets_{};

    // "Kurvenwerte".
    std::array<QLabel*, 8> curveLabels_{};
    std::array<QLineEdit*, 8> curveEdits_{};  // EditLastValX, EditLastValY, EditDeltaX, ...

    // "Fensterergebnisse".
    MultiRowTabBar* TabControlWindow = nullptr;
    QLabel* LabelWindowName = nullptr;
    std::array<QLabel*, 5> resultLabels_{};
    std::array<QLineEdit*, 5> resultEditsA_{};
    std::array<QLineEdit*, 5> resultEditsB_{};
    std::array<WindowView, kWindowCount> windows_;

    // "Plug-In Ergebnis".
    QTabBar* TabControlPlugins = nullptr;
    std::array<QLabel*, 6> pluginLabels_{};  // LabelDef1, LabelDef2, LabelRes1 .. LabelRes4
    std::array<QLineEdit*, 6> pluginEdits_{};
    std::vector<PluginView> plugins_;

    // "Extras".
    ResultImage* TotalResultImage = nullptr;
    ResultImage* DigiResultImage = nullptr;
    ResultImage* PluginResultImage = nullptr;
    ResultImage* ErrorCodeImage = nullptr;
    ResultImage* ChecksumImage = nullptr;
    QLineEdit* EditTotalResult = nullptr;
    QLineEdit* EditDigiResult = nullptr;
    QLineEdit* EditPluginResult = nullptr;
    QLineEdit* EditErrorCode = nullptr;
    QLineEdit* EditChecksumResult = nullptr;
    QLineEdit* EditCreator = nullptr;
    std::array<QLabel*, 6> extrasLabels_{};

    // "Schaltertest".
    std::array<ResultImage*, kSwitchImageCount> switchImages_{};
    std::array<QLabel*, kSwitchImageCount> switchLabels_{};

    // "Numerisch".
    QTableWidget* StringGridNumeric = nullptr;
};

}  // namespace scopra
