// A result picture: a 16 x 16 control that shows the image-list icon of its current code
// (0 IO, 1 NIO, 2 not present; any other code shows nothing).
#pragma once

#include <QWidget>

namespace scopra {

class ResultImage : public QWidget {
    Q_OBJECT

  public:
    explicit ResultImage(QWidget* parent = nullptr);

    int Code() const { return code_; }
    // Sets the code and redraws the picture at once.
    void SetCode(int code);

    QSize sizeHint() const override { return {16, 18}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int code_ = 2;
};

}  // namespace scopra
