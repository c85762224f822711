// A panel of the viewer's status bar. Its text takes a further line when the panel is
// narrower than the text (a small window, a long language), and the bar grows with it, so no
// text is cut.
#pragma once

#include <QLabel>

namespace scopra {

class StatusPanel : public QLabel {
    Q_OBJECT

  public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // Shows `text`, on as many lines as the panel's width asks for.
    void SetText(const QString& text);

    // As high as the text's lines at the panel's width (a wrapping label would ask for the
    // lines of a narrower, better proportioned box); at least one line.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Asks for the height the text needs at the panel's width.
    void FitHeight();

    int neededHeight_ = 0;
};

}  // namespace scopra
