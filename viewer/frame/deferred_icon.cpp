#include "frame/deferred_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <optional>

namespace scopra {
namespace {

// Hands every request to the style's icon, which it fetches on the first one. Copies of the
// QIcon share this engine, so the style is asked once per deferred icon.
class DeferredIconEngine final : public QIconEngine {
  public:
    explicit DeferredIconEngine(QStyle::StandardPixmap which) : which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // QIcon::paint has already fitted `rect` to actualSize(), so aligning it again
        // changes nothing.
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (!(scale > 1.0)) {
            return pixmap(size, mode, state);
        }
        // The size comes in device pixels; QIcon::pixmap takes it in device-independent ones
        // and multiplies by the scale again, which gives `size` back for any scale above 1.
        return Icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        Icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
        Icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  private:
    QIcon& Icon() {
        if (!icon_) {
            icon_ = QApplication::style()->standardIcon(which_);
        }
        return *icon_;
    }

    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

}  // namespace

QIcon DeferredStandardIcon(QStyle::StandardPixmap which) {
    return QIcon(new DeferredIconEngine(which));  // the icon owns its engine
}

}  // namespace scopra
