#include "pdf/pdf_paint_engine.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTextItem>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "pdf/embeddable_font.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_syntax.h"
#include "pdf/plain_text.h"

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

PaintEngine::FontEntry& PaintEngine::FontFor(const QRawFont& raw) {
    for (FontEntry& entry : fonts_) {
        if (entry.raw == raw) {
            return entry;
        }
    }
    return AddFont(std::nullopt, raw);
}

PaintEngine::FontEntry& PaintEngine::AddFont(std::optional<QFont> font, const QRawFont& raw) {
    if (fonts_.size() >= 16) {
        fonts_.erase(fonts_.begin());
    }
    // Bold asked of a font without a bold face: Qt thickens its outlines.
    bool emboldened = false;
    const QByteArray os2 = raw.fontTable("OS/2");
    if (raw.isValid() && raw.weight() >= QFont::DemiBold && os2.size() >= 6) {
        const int weightClass =
            static_cast<unsigned char>(os2[4]) << 8 | static_cast<unsigned char>(os2[5]);
        emboldened = weightClass < QFont::DemiBold;
    }
    fonts_.push_back(FontEntry{
        std::move(font), raw, raw.isValid() ? document_.FontFor(raw) : -1, emboldened, {}});
    return fonts_.back();
}

bool PaintEngine::Embolden(const FontEntry& entry, const QColor& color) {
    if (!entry.emboldened) {
        return false;
    }
    // The glyphs are stroked as well as filled, a 24th of the em wider, as Qt thickens them.
    SetStrokeColor(color);
    const double width = entry.raw.pixelSize() / 24.0;
    if (width != state_.lineWidth) {
        state_.lineWidth = width;
        AppendNumber(content_, width);
        content_ += " w\n";
    }
    // Round joins: mitres would spike at the glyphs' sharp corners.
    if (state_.join != 1) {
        state_.join = 1;
        content_ += "1 j\n";
    }
    return true;
}

namespace {

// A glyph's advance in thousandths of the em, as the PDF's widths say it.
std::vector<int> Widths(const QRawFont& font, const QList<quint32>& ids) {
    std::vector<int> widths;
    widths.reserve(static_cast<size_t>(ids.size()));
    const double size = font.pixelSize();
    for (const QPointF& advance : font.advancesForGlyphIndexes(ids, QRawFont::UseDesignMetrics)) {
        widths.push_back(static_cast<int>(std::lround(advance.x() * 1000.0 / size)));
    }
    widths.resize(static_cast<size_t>(ids.size()), 0);
    return widths;
}

// Characters turned round, a pair of surrogates kept together.
std::u16string VisualOrder(const std::u16string& logical) {
    std::u16string visual;
    visual.reserve(logical.size());
    for (size_t at = 0; at < logical.size();) {
        const size_t length =
            QChar::isHighSurrogate(logical[at]) && at + 1 < logical.size() ? 2 : 1;
        visual.insert(0, logical, at, length);
        at += length;
    }
    return visual;
}

}  // namespace

bool PaintEngine::GlyphText(FontEntry& entry, const QPointF& position, const QString& text,
                            const QColor& color) {
    if (entry.resource < 0 || !IsPlainText(text)) {
        return false;
    }
    const QList<quint32> ids = entry.raw.glyphIndexesForString(text);
    if (ids.size() != text.size()) {
        return false;
    }
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if ((ids[i] == 0 && text[i].unicode() >= 0x20) || ids[i] > 0xFFFF) {
            // A character the font lacks: Qt takes it from another font.
            return false;
        }
    }
    std::vector<std::u16string> texts;
    texts.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        texts.emplace_back(1, c.unicode());
    }
    if (!ReportGlyphs(entry, ids, texts)) {
        // Another text stands for one of the glyphs in the document's map: Qt's layout
        // path says what this one is.
        return false;
    }
    const double size = entry.raw.pixelSize();
    Prepare(false, false);
    SetFillColor(color);
    const bool emboldened = Embolden(entry, color);
    const bool opened = BeginTransform();
    content_ += "BT /F" + std::to_string(entry.resource) + ' ';
    AppendNumber(content_, size);
    content_ += emboldened ? " Tf 2 Tr 1 0 0 -1 " : " Tf 1 0 0 -1 ";
    Point(position);
    content_ += " Tm <";
    for (const quint32 id : ids) {
        AppendHex16(content_, id);
    }
    content_ += emboldened ? "> Tj 0 Tr ET\n" : "> Tj ET\n";
    EndTransform(opened);
    return true;
}

bool PaintEngine::ReportGlyphs(FontEntry& entry, const QList<quint32>& ids,
                               const std::vector<std::u16string>& texts) {
    std::vector<Document::Glyph> added;
    for (qsizetype k = 0; k < ids.size(); ++k) {
        if (ids[k] > 0xFFFF) {
            continue;
        }
        const auto id = static_cast<uint16_t>(ids[k]);
        if (entry.known.try_emplace(id).second) {
            added.push_back(
                {id, Widths(entry.raw, QList<quint32>{ids[k]})[0], texts[static_cast<size_t>(k)]});
        }
    }
    if (!added.empty()) {
        std::vector<std::u16string> kept = document_.UseGlyphs(entry.resource, added);
        for (size_t i = 0; i < added.size() && i < kept.size(); ++i) {
            entry.known[added[i].id] = std::move(kept[i]);
        }
    }
    for (qsizetype k = 0; k < ids.size(); ++k) {
        if (ids[k] <= 0xFFFF &&
            entry.known[static_cast<uint16_t>(ids[k])] != texts[static_cast<size_t>(k)]) {
            return false;
        }
    }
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
    const bool rightToLeft = (item.renderFlags() & QTextItem::RightToLeft) != 0;
    if (rightToLeft || !GlyphText(FontFor(item.font()), position, text, pen_.color())) {
        LaidOutText(position, item.font(), text, rightToLeft, pen_.color());
    }
}

void PaintEngine::LaidOutText(const QPointF& position, const QFont& font, const QString& text,
                              bool rightToLeft, const QColor& color, bool substitute) {
    // The item laid out once more, on its own: QPainter hands the engine its text and font,
    // not the glyphs and fallback fonts the layout chose for it.
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const QPointF origin = position - QPointF(line.naturalTextRect().left(), line.ascent());
    const QList<QGlyphRun> runs = layout.glyphRuns();

    // The characters each glyph stands for. The layout names the glyphs of a range of
    // characters; asked for one character it gives the glyphs from its cluster's first one
    // on (and the cluster's last character all of them). Characters that share a glyph
    // with the one before belong to its cluster; a cluster's text goes to its first glyph,
    // a ligature's to the ligature.
    std::vector<std::vector<qsizetype>> clusterOf(static_cast<size_t>(runs.size()));
    for (qsizetype r = 0; r < runs.size(); ++r) {
        clusterOf[static_cast<size_t>(r)].assign(static_cast<size_t>(runs[r].glyphIndexes().size()),
                                                 -1);
    }
    std::vector<qsizetype> clusterStarts;
    std::vector<std::pair<qsizetype, qsizetype>> previous;  // run and glyph of the last one
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length =
            at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2
                                                                                                : 1;
        std::vector<std::pair<qsizetype, qsizetype>> glyphs;
        for (const QGlyphRun& part :
             layout.glyphRuns(static_cast<int>(at), static_cast<int>(length))) {
            const QList<quint32> partIds = part.glyphIndexes();
            const QList<QPointF> partPositions = part.positions();
            for (qsizetype r = 0; r < runs.size(); ++r) {
                if (runs[r].rawFont() != part.rawFont()) {
                    continue;
                }
                const QList<quint32> ids = runs[r].glyphIndexes();
                const QList<QPointF> positions = runs[r].positions();
                for (qsizetype j = 0; j < partIds.size(); ++j) {
                    for (qsizetype k = 0; k < ids.size(); ++k) {
                        if (ids[k] == partIds[j] &&
                            (positions[k] - partPositions[j]).manhattanLength() < 0.01) {
                            glyphs.emplace_back(r, k);
                        }
                    }
                }
            }
        }
        const bool sharesGlyph = std::any_of(glyphs.begin(), glyphs.end(), [&previous](auto g) {
            return std::find(previous.begin(), previous.end(), g) != previous.end();
        });
        if (clusterStarts.empty() || !sharesGlyph) {
            clusterStarts.push_back(at);
        }
        const auto cluster = static_cast<qsizetype>(clusterStarts.size()) - 1;
        for (const auto& [r, k] : glyphs) {
            clusterOf[static_cast<size_t>(r)][static_cast<size_t>(k)] = cluster;
        }
        previous = std::move(glyphs);
        at += length;
    }
    clusterStarts.push_back(text.size());
    std::vector<bool> given(clusterStarts.size(), false);
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QGlyphRun& run = runs[r];
        FontEntry& entry = FontFor(run.rawFont());
        if (entry.resource < 0) {
            if (!substitute ||
                !SubstituteRun(origin, font, text, run, clusterOf[static_cast<size_t>(r)],
                               clusterStarts, color)) {
                GlyphOutlines(origin, run, color);
            }
            continue;
        }
        std::vector<std::u16string> texts;
        texts.reserve(clusterOf[static_cast<size_t>(r)].size());
        for (const qsizetype cluster : clusterOf[static_cast<size_t>(r)]) {
            std::u16string stands;
            if (cluster >= 0 && !given[static_cast<size_t>(cluster)]) {
                given[static_cast<size_t>(cluster)] = true;
                const auto from = clusterStarts[static_cast<size_t>(cluster)];
                // Composed where Unicode composes: readers place a lone mark badly.
                stands = text.mid(from, clusterStarts[static_cast<size_t>(cluster) + 1] - from)
                             .normalized(QString::NormalizationForm_C)
                             .toStdU16String();
            }
            texts.push_back(std::move(stands));
        }
        EmbeddedGlyphs(entry, origin, run, texts, color);
    }
}

bool PaintEngine::SubstituteRun(const QPointF& origin, const QFont& font, const QString& text,
                                const QGlyphRun& run, const std::vector<qsizetype>& clusters,
                                const std::vector<qsizetype>& clusterStarts, const QColor& color) {
    // Only a fallback: the font asked for is drawn as it is.
    if (run.rawFont().familyName() == FontFor(font).raw.familyName()) {
        return false;
    }
    const auto [first, last] = std::minmax_element(clusters.begin(), clusters.end());
    const QList<QPointF> positions = run.positions();
    if (clusters.empty() || *first < 0 || positions.isEmpty()) {
        return false;
    }
    const qsizetype from = clusterStarts[static_cast<size_t>(*first)];
    const QString part = text.mid(from, clusterStarts[static_cast<size_t>(*last) + 1] - from);
    const QString family = EmbeddableFamilyFor(part);
    if (family.isEmpty()) {
        return false;
    }
    QFont standIn(font);
    standIn.setFamilies({family});
    double left = positions.first().x();
    for (const QPointF& at : positions) {
        left = std::min(left, at.x());
    }
    LaidOutText(origin + QPointF(left, positions.first().y()), standIn, part, run.isRightToLeft(),
                color, false);
    return true;
}

void PaintEngine::EmbeddedGlyphs(FontEntry& entry, const QPointF& origin, const QGlyphRun& run,
                                 const std::vector<std::u16string>& texts, const QColor& color) {
    const QList<quint32> ids = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (ids.isEmpty()) {
        return;
    }
    const std::vector<int> widths = Widths(entry.raw, ids);
    // Readers put right-to-left text in logical order by turning round what they find in
    // visual order, a glyph's characters too (a ligature's, a letter's with its mark): for
    // them, those stand in visual order.
    std::vector<std::u16string> standing = texts;
    if (run.isRightToLeft()) {
        for (std::u16string& stands : standing) {
            stands = VisualOrder(stands);
        }
    }
    // Where the document's text map says something else for a glyph (it took another text
    // for it first), the run carries its text as the marked content's actual text.
    std::string actualText;
    if (!ReportGlyphs(entry, ids, standing)) {
        QString logical;
        for (const std::u16string& stands : texts) {
            logical += QStringView(stands.data(), static_cast<qsizetype>(stands.size()));
        }
        if (run.isRightToLeft()) {
            const std::u16string visual = VisualOrder(logical.toStdU16String());
            logical = QString::fromStdU16String(visual);
        }
        actualText = "/Span <</ActualText ";
        AppendTextString(actualText, logical);
        actualText += ">> BDC\n";
    }
    // Left to right as they stand on the page; each glyph where the layout put it: the
    // advances of shaped text are not the glyphs' own, and marks sit above or below.
    std::vector<qsizetype> order(static_cast<size_t>(ids.size()));
    for (qsizetype k = 0; k < ids.size(); ++k) {
        order[static_cast<size_t>(k)] = k;
    }
    std::stable_sort(order.begin(), order.end(), [&positions](qsizetype a, qsizetype b) {
        return positions[a].x() < positions[b].x();
    });
    const double size = entry.raw.pixelSize();
    Prepare(false, false);
    SetFillColor(color);
    const bool emboldened = Embolden(entry, color);
    const bool opened = BeginTransform();
    content_ += actualText;
    content_ += "BT /F" + std::to_string(entry.resource) + ' ';
    AppendNumber(content_, size);
    content_ += emboldened ? " Tf 2 Tr\n" : " Tf\n";
    bool inArray = false;
    double penX = 0.0;
    double lineY = 0.0;
    for (const qsizetype k : order) {
        if (ids[k] > 0xFFFF) {
            continue;
        }
        const QPointF at = origin + positions[k];
        if (!inArray || std::abs(at.y() - lineY) > 0.01) {
            if (inArray) {
                content_ += "] TJ\n";
            }
            content_ += "1 0 0 -1 ";
            Point(at);
            content_ += " Tm [";
            inArray = true;
            lineY = at.y();
        } else if (std::abs(at.x() - penX) > 0.01) {
            // Positive numbers move back, in thousandths of the font size.
            AppendNumber(content_, (penX - at.x()) * 1000.0 / size);
        }
        content_ += '<';
        AppendHex16(content_, ids[k]);
        content_ += '>';
        penX = at.x() + widths[static_cast<size_t>(k)] * size / 1000.0;
    }
    content_ += inArray ? "] TJ" : "";
    content_ += emboldened ? " 0 Tr ET\n" : " ET\n";
    if (!actualText.empty()) {
        content_ += "EMC\n";
    }
    EndTransform(opened);
}

void PaintEngine::GlyphOutlines(const QPointF& origin, const QGlyphRun& run, const QColor& color) {
    const QRawFont font = run.rawFont();
    const QList<quint32> ids = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    for (qsizetype k = 0; k < ids.size(); ++k) {
        QPainterPath glyph = font.pathForGlyph(ids[k]);
        glyph.translate(origin + positions[k]);
        outlines.addPath(glyph);
    }
    const QPen pen = pen_;
    const QBrush brush = brush_;
    brush_ = QBrush(color);
    pen_ = QPen(Qt::NoPen);
    drawPath(outlines);
    pen_ = pen;
    brush_ = brush;
}

bool PaintEngine::DrawUnclippedText(const QTransform& transform, const QPointF& position,
                                    const QRawFont& font, const QString& text,
                                    const QColor& color) {
    FontEntry& entry = FontFor(font);
    if (entry.resource < 0 || !IsPlainText(text)) {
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
    const bool drawn = text.isEmpty() || !Visible(color) || GlyphText(entry, position, text, color);
    transform_ = painterTransform;
    translateOnly_ = painterTranslateOnly;
    return drawn;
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
