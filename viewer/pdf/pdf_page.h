// A paint device whose pages become pages of a PDF document: QPainter draws on it as on a
// printer (device units of the document's resolution, origin at the top left of the paper),
// and each page's drawing is turned into PDF operators directly: text as glyph runs of
// embedded fonts, paths and shapes as vectors, images once per document.
//
// A page device may be used on any thread; several may draw into one document at once.
#pragma once

#include <QColor>
#include <QPaintDevice>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTransform>
#include <memory>
#include <string>

namespace scopra::pdf {

class Document;
class PaintEngine;

class PageDevice : public QPaintDevice {
  public:
    explicit PageDevice(Document& document);
    ~PageDevice() override;

    QPaintEngine* paintEngine() const override;

    // See PaintEngine::DrawUnclippedText: for a painter on this device without a clip.
    bool DrawUnclippedText(const QTransform& transform, const QPointF& position,
                           const QRawFont& font, const QString& text, const QColor& color);

    // The page drawn so far, packed for Document::AddPage; the device starts a new, empty
    // page (the painter stays active, its clip is kept).
    std::string TakePage();

  protected:
    int metric(PaintDeviceMetric metric) const override;

  private:
    Document& document_;
    std::unique_ptr<PaintEngine> engine_;
};

}  // namespace scopra::pdf
