// QPainter's drawing turned into PDF page operators. The page's device units (y down) are
// the content's units: the stream starts by scaling them to points and turning y up.
#pragma once

#include <QBrush>
#include <QFont>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTransform>
#include <deque>
#include <future>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace scopra::pdf {

class Document;

class PaintEngine : public QPaintEngine {
  public:
    explicit PaintEngine(Document& document);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawPoints(const QPointF* points, int count) override;
    void drawEllipse(const QRectF& rect) override;
    void drawTextItem(const QPointF& position, const QTextItem& item) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;
    Type type() const override { return QPaintEngine::User; }

    // A line of text in `font` at `position` (on its baseline) under `transform`, drawn
    // directly as a glyph run, while the painter has no clip: Qt's text layout takes a lock
    // that every drawing thread shares. False when the text needs Qt's layout (a character
    // the font lacks, text that is not plain (see IsPlainText), a font that is not embedded,
    // the painter's opacity below 1); then nothing was drawn.
    bool DrawUnclippedText(const QTransform& transform, const QPointF& position,
                           const QRawFont& font, const QString& text, const QColor& color);

    // The content drawn since the last call as the document's page (see Document::AddPage);
    // starts the next page.
    std::string TakePage();

  private:
    enum class Paint { Stroke, Fill, Both, None };
    void StartPage();
    // Brings clip, colours and pen into the content before something is drawn.
    void Prepare(bool stroke, bool fill);
    // Opens a transformed block when the painter's transform is more than a translation.
    bool BeginTransform();
    void EndTransform(bool opened);
    QPointF Map(const QPointF& point) const;
    void Point(const QPointF& point);
    void AppendPath(const QPainterPath& path);
    void Finish(Paint paint, bool evenOdd);
    Paint PaintFor(bool closed) const;
    void SetStrokeColor(const QColor& color);
    void SetFillColor(const QColor& color);
    // Sets the constant alphas (0..255) of stroking and filling unless the state has them.
    void SetAlpha(int stroke, int fill);
    void ApplyClip();
    struct FontEntry {
        std::optional<QFont> font;  // none: known by its raw font only
        QRawFont raw;
        int resource;     // -1: drawn as outlines
        bool emboldened;  // bold made by thickening a font without a bold face
        // Glyphs handed to the document, with the text its map gives them.
        std::unordered_map<uint16_t, std::u16string> known;
    };
    FontEntry& FontFor(const QFont& font);
    FontEntry& FontFor(const QRawFont& raw);
    // Keeps a font among the recent ones, registered with the document.
    FontEntry& AddFont(std::optional<QFont> font, const QRawFont& raw);
    // Hands the glyphs new to this engine to the document; true when the document's text map
    // gives each glyph its text from `texts`.
    bool ReportGlyphs(FontEntry& entry, const QList<quint32>& ids,
                      const std::vector<std::u16string>& texts);
    // Sets the stroke that thickens an emboldened font's glyphs (for text render mode 2);
    // false when the font is not emboldened.
    bool Embolden(const FontEntry& entry, const QColor& color);
    // Plain text (see IsPlainText) in one font by its character map; false when the font
    // lacks a character or cannot be embedded.
    bool GlyphText(FontEntry& entry, const QPointF& position, const QString& text,
                   const QColor& color);
    // Text as Qt's text layout sets it: in visual order, shaped, each glyph run in the font
    // it found (the given one or a fallback). `text` is one item of QPainter's: a single
    // direction. A fallback font that cannot be embedded gives way to an installed one that
    // can, where there is one (unless `substitute` is false).
    void LaidOutText(const QPointF& position, const QFont& font, const QString& text,
                     bool rightToLeft, const QColor& color, bool substitute = true);
    // A run's glyphs at their positions (moved by `origin`) in its embedded font; `texts`:
    // what each glyph stands for, in logical order.
    void EmbeddedGlyphs(FontEntry& entry, const QPointF& origin, const QGlyphRun& run,
                        const std::vector<std::u16string>& texts, const QColor& color);
    // A fallback run whose font cannot be embedded drawn again in an installed font that
    // can and has its characters (`clusters`: each glyph's cluster, starting at
    // `clusterStarts`); false when there is none.
    bool SubstituteRun(const QPointF& origin, const QFont& font, const QString& text,
                       const QGlyphRun& run, const std::vector<qsizetype>& clusters,
                       const std::vector<qsizetype>& clusterStarts, const QColor& color);
    // A run's glyphs filled as outlines: its font cannot be embedded.
    void GlyphOutlines(const QPointF& origin, const QGlyphRun& run, const QColor& color);

    // A long page (a family of curves) is compressed in parts on other threads while it is
    // drawn; the parts become the page's content streams.
    void SendPart();

    Document& document_;
    std::string content_;
    std::deque<std::future<std::string>> parts_;
    QPen pen_;
    QBrush brush_;
    double opacity_ = 1.0;
    QTransform transform_;
    bool translateOnly_ = true;
    std::vector<QPainterPath> clips_;  // in device units, intersected
    bool clipEnabled_ = false;
    bool clipDirty_ = false;
    bool inClipBlock_ = false;
    // What the content's graphics state holds: as a page starts (PDF's initial state, with
    // values no drawing asks for where the engine always sets its own), and now.
    struct ContentState {
        QRgb strokeColor = 0;
        QRgb fillColor = 0;
        int strokeAlpha = 255;
        int fillAlpha = 255;
        double lineWidth = -1.0;
        int cap = -1;
        int join = -1;
        std::string dash = "[]";
    };
    ContentState state_;
    // The state around the clip block: what its end brings back.
    ContentState outsideClip_;
    QPointF offset_;  // the translation applied to coordinates as they are written
    // The fonts drawn lately with their raw fonts: a page's texts share a few fonts.
    std::vector<FontEntry> fonts_;
};

}  // namespace scopra::pdf
