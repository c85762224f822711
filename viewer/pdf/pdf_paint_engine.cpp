#include "pdf/pdf_paint_engine.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTextItem>
#include <cmath>

#include "pdf/pdf_document.h"
#include "pdf/pdf_syntax.h"

namespace scopra::pdf {

namespace {

// Page content is compressed quickly: a page report's curves make long streams, and the
// fastest level keeps them within a fifth of the best size.
constexpr int kContentLevel = 1;
// Content beyond this is sent to be compressed while the page goes on.
constexpr size_t kPartBytes = 1 << 20;
// Parts being compressed at most; the drawing waits for the oldest beyond that.
constexpr size_t kPartsInFlight = 6;

bool Visible(const QColor& color) {
    return color.alpha() != 0;
}

// What the engine draws itself: solid colours with any alpha, affine transforms, paths and
// images. For everything else (gradients, pattern and texture brushes, pens filled with a
// brush, the painter's opacity, perspective) QPainter paints the shape into an image of the
// page's resolution and hands the engine that image; text under those is filled as outlines
// through the painter (see drawTextItem). Composition modes are refused by QPainter.
constexpr QPaintEngine::PaintEngineFeatures kFeatures =
    QPaintEngine::PrimitiveTransform | QPaintEngine::PixmapTransform | QPaintEngine::AlphaBlend |
    QPaintEngine::PainterPaths | QPaintEngine::Antialiasing | QPaintEngine::PaintOutsidePaintEvent;

}  // namespace

PaintEngine::PaintEngine(Document& document) : QPaintEngine(kFeatures), document_(document) {}

bool PaintEngine::begin(QPaintDevice* /*device*/) {
    if (content_.empty()) {
        StartPage();
    }
    return true;
}

bool PaintEngine::end() {
    return true;
}

void PaintEngine::StartPage() {
    content_.clear();
    const double scale = 72.0 / document_.Dpi();
    AppendNumber(content_, scale);
    content_ += " 0 0 ";
    AppendNumber(content_, -scale);
    content_ += " 0 ";
    AppendNumber(content_, document_.PageSizePoints().height());
    content_ += " cm\n";
    state_ = ContentState();
    inClipBlock_ = false;
    clipDirty_ = true;
}

void PaintEngine::SendPart() {
    if (parts_.size() >= kPartsInFlight) {
        parts_.front().wait();
    }
    parts_.push_back(std::async(
        std::launch::async, [part = std::move(content_)] { return Deflate(part, kContentLevel); }));
    content_ = std::string();
    content_.reserve(kPartBytes + kPartBytes / 4);
}

std::string PaintEngine::TakePage() {
    if (inClipBlock_) {
        content_ += "Q\n";
    }
    std::vector<std::string> streams;
    for (std::future<std::string>& part : parts_) {
        streams.push_back(part.get());
    }
    parts_.clear();
    streams.push_back(Deflate(content_, kContentLevel));
    StartPage();
    return Document::PackPage(streams);
}

void PaintEngine::updateState(const QPaintEngineState& changed) {
    const QPaintEngine::DirtyFlags flags = changed.state();
    if (flags & DirtyTransform) {
        transform_ = changed.transform();
        translateOnly_ = transform_.type() <= QTransform::TxTranslate;
    }
    if (flags & DirtyPen) {
        pen_ = changed.pen();
    }
    if (flags & DirtyBrush) {
        brush_ = changed.brush();
    }
    if (flags & DirtyOpacity) {
        opacity_ = changed.opacity();
    }
    const auto updateClip = [this](const QPainterPath& path, Qt::ClipOperation operation) {
        if (operation == Qt::NoClip) {
            clips_.clear();
            clipEnabled_ = false;
        } else {
            if (operation == Qt::ReplaceClip) {
                clips_.clear();
            }
            clips_.push_back(transform_.map(path));
            clipEnabled_ = true;
        }
        clipDirty_ = true;
    };
    if (flags & DirtyClipPath) {
        updateClip(changed.clipPath(), changed.clipOperation());
    }
    if (flags & DirtyClipRegion) {
        QPainterPath path;
        path.addRegion(changed.clipRegion());
        updateClip(path, changed.clipOperation());
    }
    if (flags & DirtyClipEnabled) {
        clipEnabled_ = changed.isClipEnabled();
        clipDirty_ = true;
    }
}

void PaintEngine::ApplyClip() {
    if (inClipBlock_) {
        content_ += "Q\n";
        inClipBlock_ = false;
        state_ = outsideClip_;
    }
    if (clipEnabled_ && !clips_.empty()) {
        content_ += "q\n";
        outsideClip_ = state_;
        // Clips are kept in device units; every drawing sets its own offset afterwards.
        offset_ = QPointF();
        for (const QPainterPath& clip : clips_) {
            AppendPath(clip);
            content_ += clip.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
        }
        inClipBlock_ = true;
    }
    clipDirty_ = false;
}

namespace {

// Sets a colour unless the content's state has it already; `stroke` picks the stroking or
// the filling colour. Greys take the one-component operator.
void SetColor(std::string& content, QRgb& current, const QColor& color, bool stroke) {
    const QRgb rgb = color.rgb() | 0xFF000000u;
    if (rgb == current) {
        return;
    }
    current = rgb;
    AppendComponent(content, qRed(rgb) / 255.0);
    if (qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb)) {
        content += stroke ? " G\n" : " g\n";
        return;
    }
    content += ' ';
    AppendComponent(content, qGreen(rgb) / 255.0);
    content += ' ';
    AppendComponent(content, qBlue(rgb) / 255.0);
    content += stroke ? " RG\n" : " rg\n";
}

}  // namespace

void PaintEngine::SetStrokeColor(const QColor& color) {
    SetColor(content_, state_.strokeColor, color, true);
    SetAlpha(color.alpha(), state_.fillAlpha);
}

void PaintEngine::SetFillColor(const QColor& color) {
    SetColor(content_, state_.fillColor, color, false);
    SetAlpha(state_.strokeAlpha, color.alpha());
}

void PaintEngine::SetAlpha(int stroke, int fill) {
    if (stroke == state_.strokeAlpha && fill == state_.fillAlpha) {
        return;
    }
    state_.strokeAlpha = stroke;
    state_.fillAlpha = fill;
    content_ += "/GS" + std::to_string(document_.AlphaStateFor(stroke, fill)) + " gs\n";
}

void PaintEngine::Prepare(bool stroke, bool fill) {
    // Between two operators: the content may be cut here into another stream.
    if (content_.size() > kPartBytes) {
        SendPart();
    }
    if (clipDirty_) {
        ApplyClip();
    }
    if (stroke) {
        SetStrokeColor(pen_.color());
        const double width = pen_.widthF();
        if (width != state_.lineWidth) {
            state_.lineWidth = width;
            AppendNumber(content_, width);
            content_ += " w\n";
        }
        const int cap = pen_.capStyle() == Qt::FlatCap    ? 0
                        : pen_.capStyle() == Qt::RoundCap ? 1
                                                          : 2;
        if (cap != state_.cap) {
            state_.cap = cap;
            content_ += std::to_string(cap) + " J\n";
        }
        const int join = pen_.joinStyle() == Qt::RoundJoin   ? 1
                         : pen_.joinStyle() == Qt::BevelJoin ? 2
                                                             : 0;
        if (join != state_.join) {
            state_.join = join;
            content_ += std::to_string(join) + " j\n";
        }
        std::string dash = "[]";
        if (pen_.style() != Qt::SolidLine) {
            // Qt's dashes are in pen widths.
            const double unit = width > 0.0 ? width : 1.0;
            dash = "[";
            for (const qreal length : pen_.dashPattern()) {
                AppendNumber(dash, length * unit);
                dash += ' ';
            }
            dash += ']';
        }
        if (dash != state_.dash) {
            content_ += dash + " 0 d\n";
            state_.dash = dash;
        }
    }
    if (fill) {
        SetFillColor(brush_.color());
    }
}

bool PaintEngine::BeginTransform() {
    if (translateOnly_) {
        offset_ = QPointF(transform_.dx(), transform_.dy());
        return false;
    }
    offset_ = QPointF();
    content_ += "q ";
    AppendNumber(content_, transform_.m11());
    content_ += ' ';
    AppendNumber(content_, transform_.m12());
    content_ += ' ';
    AppendNumber(content_, transform_.m21());
    content_ += ' ';
    AppendNumber(content_, transform_.m22());
    content_ += ' ';
    AppendNumber(content_, transform_.dx());
    content_ += ' ';
    AppendNumber(content_, transform_.dy());
    content_ += " cm\n";
    return true;
}

void PaintEngine::EndTransform(bool opened) {
    if (opened) {
        content_ += "Q\n";
    }
}

void PaintEngine::Point(const QPointF& point) {
    AppendNumber(content_, point.x() + offset_.x());
    content_ += ' ';
    AppendNumber(content_, point.y() + offset_.y());
}

void PaintEngine::AppendPath(const QPainterPath& path) {
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
            case QPainterPath::MoveToElement:
                Point(e);
                content_ += " m\n";
                break;
            case QPainterPath::LineToElement:
                Point(e);
                content_ += " l\n";
                break;
            case QPainterPath::CurveToElement:
                if (i + 2 < count) {
                    Point(e);
                    content_ += ' ';
                    Point(path.elementAt(i + 1));
                    content_ += ' ';
                    Point(path.elementAt(i + 2));
                    content_ += " c\n";
                    i += 2;
                }
                break;
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
}

PaintEngine::Paint PaintEngine::PaintFor(bool closed) const {
    const bool stroke = pen_.style() != Qt::NoPen && Visible(pen_.color());
    const bool fill = closed && brush_.style() != Qt::NoBrush && Visible(brush_.color());
    if (stroke && fill) {
        return Paint::Both;
    }
    return stroke ? Paint::Stroke : fill ? Paint::Fill : Paint::None;
}

void PaintEngine::Finish(Paint paint, bool evenOdd) {
    switch (paint) {
        case Paint::Both:
            content_ += evenOdd ? "B*\n" : "B\n";
            break;
        case Paint::Fill:
            content_ += evenOdd ? "f*\n" : "f\n";
            break;
        case Paint::Stroke:
            content_ += "S\n";
            break;
        case Paint::None:
            content_ += "n\n";
            break;
    }
}

void PaintEngine::drawPath(const QPainterPath& path) {
    const Paint paint = PaintFor(true);
    if (paint == Paint::None || path.isEmpty()) {
        return;
    }
    Prepare(paint != Paint::Fill, paint != Paint::Stroke);
    const bool opened = BeginTransform();
    AppendPath(path);
    Finish(paint, path.fillRule() == Qt::OddEvenFill);
    EndTransform(opened);
}

void PaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    const bool closed = mode != PolylineMode;
    const Paint paint = PaintFor(closed);
    if (paint == Paint::None || count < 2) {
        return;
    }
    Prepare(paint != Paint::Fill, paint != Paint::Stroke);
    const bool opened = BeginTransform();
    Point(points[0]);
    content_ += " m\n";
    for (int i = 1; i < count; ++i) {
        Point(points[i]);
        content_ += " l\n";
    }
    if (closed) {
        content_ += "h\n";
    }
    Finish(paint, mode == OddEvenMode);
    EndTransform(opened);
}

void PaintEngine::drawLines(const QLineF* lines, int count) {
    if (PaintFor(false) == Paint::None || count < 1) {
        return;
    }
    Prepare(true, false);
    const bool opened = BeginTransform();
    for (int i = 0; i < count; ++i) {
        Point(lines[i].p1());
        content_ += " m ";
        Point(lines[i].p2());
        content_ += " l\n";
    }
    content_ += "S\n";
    EndTransform(opened);
}

void PaintEngine::drawRects(const QRectF* rects, int count) {
    const Paint paint = PaintFor(true);
    if (paint == Paint::None || count < 1) {
        return;
    }
    Prepare(paint != Paint::Fill, paint != Paint::Stroke);
    const bool opened = BeginTransform();
    for (int i = 0; i < count; ++i) {
        Point(rects[i].topLeft());
        content_ += ' ';
        AppendNumber(content_, rects[i].width());
        content_ += ' ';
        AppendNumber(content_, rects[i].height());
        content_ += " re\n";
    }
    Finish(paint, false);
    EndTransform(opened);
}

void PaintEngine::drawPoints(const QPointF* points, int count) {
    if (PaintFor(false) == Paint::None || count < 1) {
        return;
    }
    // A point is a dot of the pen's width in the pen's colour.
    Prepare(false, false);
    SetFillColor(pen_.color());
    const double size = pen_.widthF() > 0.0 ? pen_.widthF() : 1.0;
    const bool opened = BeginTransform();
    for (int i = 0; i < count; ++i) {
        Point(points[i] - QPointF(size / 2, size / 2));
        content_ += ' ';
        AppendNumber(content_, size);
        content_ += ' ';
        AppendNumber(content_, size);
        content_ += " re\n";
    }
    content_ += "f\n";
    EndTransform(opened);
}

void PaintEngine::drawEllipse(const QRectF& rect) {
    QPainterPath path;
    path.addEllipse(rect);
    drawPath(path);
}

PaintEngine::FontEntry& PaintEngine::FontFor(const QFont& font) {
    for (FontEntry& entry : fonts_) {
        if (entry.font == font) {
            return entry;
        }
    }
    return AddFont(font, QRawFont::fromFont(font));
}

PaintEngine::FontEntry& PaintEngine::AddFont(const QFont& font, const QRawFont& raw) {
    if (fonts_.size() >= 16) {
        fonts_.erase(fonts_.begin());
    }
    fonts_.push_back(FontEntry{font, raw, raw.isValid() ? document_.FontFor(raw) : -1, {}});
    return fonts_.back();
}

bool PaintEngine::GlyphText(FontEntry& entry, const QPointF& position, const QString& text,
                            const QColor& color) {
    if (entry.resource < 0) {
        return false;
    }
    const QList<quint32> ids = entry.raw.glyphIndexesForString(text);
    if (ids.size() != text.size()) {
        // Characters outside the basic plane: drawn as outlines rather than guessed.
        return false;
    }
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if ((ids[i] == 0 && text[i].unicode() >= 0x20) || ids[i] > 0xFFFF) {
            // A character the font lacks: Qt takes it from another font.
            return false;
        }
    }
    const double size = entry.raw.pixelSize();
    if (entry.reported.empty()) {
        entry.reported.assign(65536, false);
    }
    std::vector<Document::Glyph> added;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const auto id = static_cast<uint16_t>(ids[i]);
        if (!entry.reported[id]) {
            entry.reported[id] = true;
            const QList<QPointF> advance = entry.raw.advancesForGlyphIndexes(
                QList<quint32>{ids[i]}, QRawFont::UseDesignMetrics);
            const int width = advance.isEmpty()
                                  ? 0
                                  : static_cast<int>(std::lround(advance[0].x() * 1000.0 / size));
            added.push_back({id, width, text[i].unicode()});
        }
    }
    if (!added.empty()) {
        document_.UseGlyphs(entry.resource, added);
    }
    Prepare(false, false);
    SetFillColor(color);
    const bool opened = BeginTransform();
    content_ += "BT /F" + std::to_string(entry.resource) + ' ';
    AppendNumber(content_, size);
    content_ += " Tf 1 0 0 -1 ";
    Point(position);
    content_ += " Tm <";
    for (const quint32 id : ids) {
        AppendHex16(content_, id);
    }
    content_ += "> Tj ET\n";
    EndTransform(opened);
    return true;
}

void PaintEngine::drawTextItem(const QPointF& position, const QTextItem& item) {
    if (pen_.brush().style() != Qt::SolidPattern || opacity_ != 1.0) {
        // QPainter hands text to the engine as it is. Qt's own implementation fills the
        // glyph outlines through the painter, which paints what this engine does not draw.
        QPaintEngine::drawTextItem(position, item);
        return;
    }
    const QString text = item.text();
    if (text.isEmpty() || !Visible(pen_.color())) {
        return;
    }
    if (!GlyphText(FontFor(item.font()), position, text, pen_.color())) {
        TextAsOutlines(position, item);
    }
}

bool PaintEngine::DrawUnclippedText(const QTransform& transform, const QPointF& position,
                                    const QRawFont& font, const QString& text,
                                    const QColor& color) {
    FontEntry* entry = nullptr;
    for (FontEntry& known : fonts_) {
        if (known.raw == font) {
            entry = &known;
            break;
        }
    }
    if (entry == nullptr) {
        entry = &AddFont(QFont(), font);
    }
    if (entry->resource < 0) {
        return false;
    }
    // Under the painter's opacity the text goes through QPainter (see drawTextItem).
    if (painter() != nullptr && painter()->opacity() != 1.0) {
        return false;
    }
    // The painter has no clip now, though it may not have told the engine yet.
    if (clipEnabled_) {
        clipEnabled_ = false;
        clipDirty_ = true;
    }
    const QTransform painterTransform = transform_;
    const bool painterTranslateOnly = translateOnly_;
    transform_ = transform;
    translateOnly_ = transform.type() <= QTransform::TxTranslate;
    const bool drawn =
        text.isEmpty() || !Visible(color) || GlyphText(*entry, position, text, color);
    transform_ = painterTransform;
    translateOnly_ = painterTranslateOnly;
    return drawn;
}

void PaintEngine::TextAsOutlines(const QPointF& position, const QTextItem& item) {
    QPainterPath path;
    path.addText(position, item.font(), item.text());
    const QPen pen = pen_;
    const QBrush brush = brush_;
    brush_ = QBrush(pen_.color());
    pen_ = QPen(Qt::NoPen);
    drawPath(path);
    pen_ = pen;
    brush_ = brush;
}

void PaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                            Qt::ImageConversionFlags /*flags*/) {
    if (image.isNull() || target.isEmpty()) {
        return;
    }
    const QRect part = source.toAlignedRect().intersected(image.rect());
    const int resource = document_.ImageFor(part == image.rect() ? image : image.copy(part));
    Prepare(false, false);
    // The image carries its own transparency; the fill alpha would apply to it as well.
    SetAlpha(state_.strokeAlpha, 255);
    const bool opened = BeginTransform();
    content_ += "q ";
    AppendNumber(content_, target.width());
    content_ += " 0 0 ";
    AppendNumber(content_, -target.height());
    content_ += ' ';
    Point(target.bottomLeft());
    content_ += " cm /Im" + std::to_string(resource) + " Do Q\n";
    EndTransform(opened);
}

void PaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) {
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

}  // namespace scopra::pdf
