/*
 * Lays out and paints a chart's two axes: tick labels, titles, grid lines, the plot frame, and the
 * mapping between values and pixels. Each setter stores its value and calls Changed, which drops
 * the cached layout and, when text sizes may change, the cached measures. Const getters rebuild
 * these caches on demand: CurrentLayout reads Measures, picks ticks with ChooseAxisTicks, places
 * labels with XToPixel and YToPixel, and drops texts that do not fit. Paint draws that layout
 * either in whole pixels or scaled for paper. A print font (printScale_ above zero) is measured at
 * a large size and scaled down.
 */
#include "chart/chart_axes.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "chart/painter_canvas.h"
#include "util/number_format.h"

namespace scopra {

namespace {

// Pixel distances in chart pixels. PaintScaled multiplies them by place.unit.
constexpr int kTickLength = 4;
constexpr int kGap = 4;
constexpr int kLabelGap = 16;  // at least between two labels of the bottom axis

// The label text of one tick, with `decimals` digits after `decimalChar`.
QString TickLabel(double value, int decimals, char decimalChar) {
    NumberFormat format;
    format.decimalChar = decimalChar;
    return QString::fromStdString(FormatValue(format, decimals, "", value));
}

// The image a painter draws on when its pixels are the image's own: an opaque image, no
// scaling, no clipping, no blending. Filling a rectangle there in one colour needs no paint
// engine: it fills a line of one pixel a row at a time, with a call per row.
QImage* PlainImage(QPainter& painter) {
    // Only a QImage device can be written pixel by pixel. Widgets, printers and pictures return
    // null and take the painter's own fill.
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    // Each condition keeps a direct write equal to what fillRect would draw. Format_RGB32 stores
    // one QRgb per pixel. An identity transform and no clip mean the rectangle is in image pixels.
    // SourceOver at full opacity with an opaque colour just replaces the pixel.
    const bool plain = image->format() == QImage::Format_RGB32 &&
                       painter.deviceTransform().isIdentity() && !painter.hasClipping() &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                       painter.opacity() == 1.0;
    return plain ? image : nullptr;
}

// The pixels QPainter::fillRect sets on such an image with an opaque colour.
void FillOpaque(QImage& image, const QRect& rect, const QColor& color) {
    // Clipped to the image, so a rectangle partly or wholly outside it writes no memory out of
    // bounds.
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty()) {
        return;
    }
    const QRgb pixel = color.rgb();  // opaque: the alpha byte is set
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // QRect bottom() and right() are inclusive. A 1-pixel-wide rect at x=10 fills [10, 11).
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + area.left(), line + area.right() + 1, pixel);
    }
}

}  // namespace

ChartAxes::ChartAxes() {
    // The default screen font: 12 pixels, which the text measures and layout start from.
    font_.setPixelSize(12);
}

// `measures` is true only when text sizes may change (font or titles). Ticks and ranges need only
// a new layout.
void ChartAxes::Changed(bool measures) {
    if (measures) {
        derived_.measures.reset();
    }
    derived_.layout.reset();
}

bool ChartAxes::SetSize(QSize size) {
    // Never empty. A zero width or height would give the layout no pixel to place the plot in.
    size = size.expandedTo(QSize(1, 1));
    if (size == size_) {
        return false;
    }
    size_ = size;
    Changed(false);
    return true;
}

void ChartAxes::SetFont(const QFont& font) {
    font_ = font;
    // A zero scale switches TextWidth, Measures and the painting paths back to screen measuring.
    printScale_ = 0.0;
    // Cached labels hold static texts prepared in the old font, so they must go.
    derived_.labels.clear();
    Changed(true);
}

void ChartAxes::SetPrintFont(const QFont& font) {
    // Text widths grow with the size: measured large, they keep their fractions.
    constexpr int kReference = 1000;
    font_ = font;
    printMeasureFont_ = font;
    printMeasureFont_.setPixelSize(kReference);
    // Chart pixels are 1/96 inch. A 9 pt font gives 9 * 96 / 72 / 1000 = 0.012, so a text 5000 px
    // wide at the reference size measures 60 px.
    printScale_ = font.pointSizeF() * 96.0 / 72.0 / kReference;
    derived_.labels.clear();
    Changed(true);
}

int ChartAxes::TextWidth(const QString& text) const {
    if (printScale_ > 0.0) {
        return static_cast<int>(
            std::ceil(QFontMetricsF(printMeasureFont_).horizontalAdvance(text) * printScale_));
    }
    return QFontMetrics(font_).horizontalAdvance(text);
}

bool ChartAxes::SetBottomTitle(const QString& title) {
    if (title == bottomTitle_) {
        return false;
    }
    bottomTitle_ = title;
    Changed(true);
    return true;
}

bool ChartAxes::SetDecimalChar(char decimalChar) {
    if (decimalChar == decimalChar_) {
        return false;
    }
    decimalChar_ = decimalChar;
    // Cached labels are keyed by the decimal character too, so they need not be cleared.
    Changed(false);
    return true;
}

bool ChartAxes::SetLeftTitle(const QString& title) {
    if (title == leftTitle_) {
        return false;
    }
    leftTitle_ = title;
    Changed(true);
    return true;
}

void ChartAxes::SetWholeBottomTicks(bool on) {
    // Always invalidates, even when unchanged, so callers get no changed/unchanged answer.
    wholeBottomTicks_ = on;
    Changed(false);
}

bool ChartAxes::SetRanges(AxisRange bottom, AxisRange left) {
    if (bottom == bottom_ && left == left_) {
        return false;
    }
    bottom_ = bottom;
    left_ = left;
    Changed(false);
    return true;
}

ChartAxes::LabelText ChartAxes::PreparedText(const QString& text, const QTransform& turn) const {
    LabelText label;
    label.width = TextWidth(text);
    label.text.setText(text);
    label.text.setTextFormat(Qt::PlainText);
    // Print mode leaves the text unprepared. Only PaintPixels draws the static text, and it never
    // runs while printScale_ is set.
    if (printScale_ == 0.0) {  // paper draws its texts in the device's own font size
        label.text.prepare(turn, font_);
    }
    return label;
}

const ChartAxes::LabelText& ChartAxes::Label(double value, int decimals) const {
    const Derived::LabelKey key{value, decimals, decimalChar_};
    auto it = derived_.labels.find(key);
    if (it == derived_.labels.end()) {
        // A bound on the cache: past 2000 labels (ranges zoomed through many steps) it starts over
        // rather than growing without end.
        if (derived_.labels.size() > 2000) {
            derived_.labels.clear();
        }
        it = derived_.labels.insert(key, PreparedText(TickLabel(value, decimals, decimalChar_)));
    }
    return *it;
}

const ChartAxes::TextMeasures& ChartAxes::Measures() const {
    if (!derived_.measures) {
        TextMeasures m;
        if (printScale_ > 0.0) {
            const QFontMetricsF metrics(printMeasureFont_);
            // Height rounded up and ascent to nearest, both from the scaled large measurement.
            // exactAscent keeps the fraction for the rotated title.
            m.lineHeight = static_cast<int>(std::ceil(metrics.height() * printScale_));
            m.exactAscent = metrics.ascent() * printScale_;
            m.ascent = static_cast<int>(std::lround(m.exactAscent));
        } else {
            const QFontMetrics metrics(font_);
            m.lineHeight = metrics.height();
            m.ascent = metrics.ascent();
            m.exactAscent = QFontMetricsF(font_).ascent();
        }
        // The sub-pixel difference between the rounded and the real ascent, e.g. 11 - 10.6 = 0.4.
        // It shifts a static text so its baseline meets drawText's.
        m.staticShift = m.ascent - m.exactAscent;
        m.bottomTitle = PreparedText(bottomTitle_);
        // Prepared turned by -90 degrees, as it is drawn on the left axis.
        m.leftTitle = PreparedText(leftTitle_, QTransform().rotate(-90));
        derived_.measures = std::move(m);
    }
    return *derived_.measures;
}

std::vector<ChartAxes::AxisLabel> ChartAxes::LabelsOf(const AxisTicks& ticks) const {
    std::vector<AxisLabel> labels;
    labels.reserve(ticks.values.size());
    for (const double v : ticks.values) {
        const LabelText& text = Label(v, ticks.decimals);
        // The pixel stays 0 here. CurrentLayout sets it once the plot rectangle is known.
        labels.push_back({v, 0, text.width, text.text});
    }
    return labels;
}

const ChartAxes::Layout& ChartAxes::CurrentLayout() const {
    if (derived_.layout) {
        return *derived_.layout;
    }
    const TextMeasures& measures = Measures();
    const int lineHeight = measures.lineHeight;
    const int width = size_.width();
    const int height = size_.height();
    Layout layout;

    // The labels follow the room the axes have: a line and a half per label on the left
    // axis, the widest label and a gap on the bottom one. The room on the left follows the widest
    // label there.
    const int bottomMargin =
        kTickLength + kGap + lineHeight + (bottomTitle_.isEmpty() ? 0 : kGap + lineHeight) + kGap;
    // Half a line above the plot, so the top y label, centred on its tick, stays inside the chart.
    const int topMargin = lineHeight / 2 + kGap;
    // With a 300 px chart, a 15 px line and a bottom title: bottomMargin 4+4+15+4+15+4 = 46,
    // topMargin 11, plot height 300-11-46-1 = 242. That leaves room for 242 / 22.5 = 10 labels.
    const int plotHeight = std::max(1, height - topMargin - bottomMargin - 1);
    layout.yTicks = ChooseAxisTicks(left_.min, left_.max, plotHeight, 1.5 * lineHeight);
    layout.yLabels = LabelsOf(layout.yTicks);
    int labelWidth = 0;
    for (const AxisLabel& label : layout.yLabels) {
        labelWidth = std::max(labelWidth, label.width);
    }
    const int leftMargin =
        kGap + (leftTitle_.isEmpty() ? 0 : lineHeight + kGap) + labelWidth + kGap + kTickLength;
    const int plotWidthGuess = std::max(1, width - leftMargin - 3 * lineHeight);
    layout.xTicks = ChooseAxisTicks(
        bottom_.min, bottom_.max, plotWidthGuess,
        [this](const AxisTicks& ticks) {
            int widest = 0;
            for (const double v : ticks.values) {
                widest = std::max(widest, Label(v, ticks.decimals).width);
            }
            return static_cast<double>(widest + kLabelGap);
        },
        wholeBottomTicks_);
    layout.xLabels = LabelsOf(layout.xTicks);
    const int lastLabel = layout.xLabels.empty() ? 0 : layout.xLabels.back().width;
    const int firstLabel = layout.xLabels.empty() ? 0 : layout.xLabels.front().width;
    // Room for half the last label, centred on its tick, but never less than a line.
    const int rightMargin = std::max(lastLabel / 2, lineHeight) + kGap;
    // The first x label, centred on the plot's left edge, must not stick out past the chart.
    const int plotLeft = std::max(leftMargin, firstLabel / 2 + kGap);
    const int plotRight = std::max(plotLeft + 1, width - rightMargin - 1);
    const int plotBottom = std::max(topMargin + 1, height - bottomMargin - 1);
    layout.plot = QRect(QPoint(plotLeft, topMargin), QPoint(plotRight, plotBottom));
    // Stored before the labels get pixels, because XToPixel and YToPixel take the plot rectangle
    // through Plot().
    derived_.layout = std::move(layout);
    Layout& laid = *derived_.layout;
    for (AxisLabel& label : laid.xLabels) {
        label.pixel = static_cast<int>(std::lround(XToPixel(label.value)));
    }
    for (AxisLabel& label : laid.yLabels) {
        label.pixel = static_cast<int>(std::lround(YToPixel(label.value)));
    }
    // What a chart too small for its texts has no room for is left out, never cut or drawn
    // over another text.
    const QRect chart(QPoint(0, 0), size_);
    std::vector<QRect> taken;
    // First come, first placed: y labels, then x labels, then the bottom and left titles. A later
    // text that overlaps an earlier one or leaves the chart is dropped.
    const auto room = [&](const QRect& rect) {
        const bool free = chart.contains(rect) &&
                          std::none_of(taken.begin(), taken.end(),
                                       [&](const QRect& t) { return t.intersects(rect); });
        if (free) {
            taken.push_back(rect);
        }
        return free;
    };
    std::erase_if(laid.yLabels,
                  [&](const AxisLabel& label) { return !room(YLabelRect(laid, label)); });
    std::erase_if(laid.xLabels,
                  [&](const AxisLabel& label) { return !room(XLabelRect(laid, label)); });
    laid.bottomTitleShown = !bottomTitle_.isEmpty() && room(BottomTitleRect(laid));
    laid.leftTitleShown = !leftTitle_.isEmpty() && room(LeftTitleRect(laid));
    return laid;
}

QRect ChartAxes::XLabelRect(const Layout& layout, const AxisLabel& label) const {
    // Centred under the tick, below the tick mark and a gap. This is the same position PaintPixels
    // draws at.
    return {label.pixel - label.width / 2, layout.plot.bottom() + kTickLength + kGap, label.width,
            Measures().lineHeight};
}

QRect ChartAxes::YLabelRect(const Layout& layout, const AxisLabel& label) const {
    const int lineHeight = Measures().lineHeight;
    // Right-aligned a tick and a gap left of the plot, vertically centred on the tick.
    return {layout.plot.left() - kTickLength - kGap - label.width, label.pixel - lineHeight / 2,
            label.width, lineHeight};
}

QRect ChartAxes::BottomTitleRect(const Layout& layout) const {
    const TextMeasures& m = Measures();
    return {layout.plot.center().x() - m.bottomTitle.width / 2,
            layout.plot.bottom() + kTickLength + kGap + m.lineHeight + kGap, m.bottomTitle.width,
            m.lineHeight};
}

QRect ChartAxes::LeftTitleRect(const Layout& layout) const {
    const TextMeasures& m = Measures();
    // The turned title's rectangle: one line wide and as tall as the text is long, centred on the
    // plot's middle.
    return {kGap, layout.plot.center().y() - m.leftTitle.width / 2, m.lineHeight,
            m.leftTitle.width};
}

std::vector<QRect> ChartAxes::TextRects() const {
    const Layout& layout = CurrentLayout();
    std::vector<QRect> rects;
    for (const AxisLabel& label : layout.xLabels) {
        rects.push_back(XLabelRect(layout, label));
    }
    for (const AxisLabel& label : layout.yLabels) {
        rects.push_back(YLabelRect(layout, label));
    }
    if (layout.bottomTitleShown) {
        rects.push_back(BottomTitleRect(layout));
    }
    if (layout.leftTitleShown) {
        rects.push_back(LeftTitleRect(layout));
    }
    return rects;
}

int ChartAxes::LineHeight() const {
    return Measures().lineHeight;
}

void ChartAxes::PaintText(QPainter& painter, const ChartPlacement& place, QPoint topLeft,
                          const QString& text, const QColor& color) const {
    painter.save();
    painter.setPen(color);
    // Plain, unscaled screen drawing uses the chart font directly. Otherwise the font is sized for
    // the device and placement, and the ascent is measured on that device.
    if (place.Plain() && printScale_ == 0.0) {
        painter.setFont(font_);
        painter.drawText(
            place.Map(topLeft.x(), topLeft.y()) + QPointF(0, QFontMetrics(font_).ascent()), text);
    } else {
        painter.setFont(DeviceFont(painter, place));
        const QFontMetricsF metrics(painter.font(), painter.device());
        painter.drawText(place.Map(topLeft.x(), topLeft.y()) + QPointF(0, metrics.ascent()), text);
    }
    painter.restore();
}

// The font at the size the placement gives it on the painter's device: a paper font in points
// where a chart pixel is 1/96 inch of the device (so on a page exactly its own size).
QFont ChartAxes::DeviceFont(const QPainter& painter, const ChartPlacement& place) const {
    QFont font = font_;
    if (printScale_ == 0.0) {
        // Screen font scaled by the placement, e.g. 12 px at unit 2 gives 24 px, never below 1.
        font.setPixelSize(
            std::max(1, static_cast<int>(std::lround(QFontInfo(font_).pixelSize() * place.unit))));
    } else {
        const QPaintDevice* device = painter.device();
        const double dpi = device != nullptr ? device->logicalDpiY() : 96.0;
        // Points scaled so one chart pixel is 1/96 inch. At 600 dpi with unit 6.25, a 10 pt font
        // stays 10 pt.
        font.setPointSizeF(font_.pointSizeF() * place.unit * 96.0 / dpi);
    }
    return font;
}

double ChartAxes::XToPixel(double x) const {
    const QRect r = Plot();
    const double range = bottom_.max - bottom_.min;
    // A zero range has no scale. Every value maps to the middle of the plot.
    if (range == 0.0) {
        return r.left() + r.width() / 2.0;
    }
    // Linear across the plot. Plot 40..340, range 0..10: x = 2.5 gives 40 + 2.5 * 300 / 10 = 115.
    return r.left() + (x - bottom_.min) * (r.right() - r.left()) / range;
}

double ChartAxes::YToPixel(double y) const {
    const QRect r = Plot();
    const double range = left_.max - left_.min;
    if (range == 0.0) {
        return r.top() + r.height() / 2.0;
    }
    // Measured up from the plot's bottom, since pixel y grows downwards. left_.min lands on
    // bottom().
    return r.bottom() - (y - left_.min) * (r.bottom() - r.top()) / range;
}

double ChartAxes::PixelToX(double px) const {
    const QRect r = Plot();
    const double span = r.right() - r.left();
    // A plot one pixel wide has no span to divide by, so every pixel reads as the range's minimum.
    if (span <= 0.0) {
        return bottom_.min;
    }
    return bottom_.min + (px - r.left()) * (bottom_.max - bottom_.min) / span;
}

double ChartAxes::PixelToY(double py) const {
    const QRect r = Plot();
    const double span = r.bottom() - r.top();
    if (span <= 0.0) {
        return left_.min;
    }
    // Inverse of YToPixel: the bottom pixel gives left_.min, the top gives left_.max.
    return left_.min + (r.bottom() - py) * (left_.max - left_.min) / span;
}

void ChartAxes::Paint(QPainter& painter, const ChartLook& look, const ChartPlacement& place) const {
    // The fast pixel path suits only a plain placement with hairline lines, solid grid and a
    // screen font. Line weights, dots and paper need vector drawing.
    if (place.Plain() && look.gridPt == 0.0 && look.axisPt == 0.0 && !look.dottedGrid &&
        printScale_ == 0.0) {
        PaintPixels(painter, look);
    } else {
        PaintScaled(painter, look, place);
    }
}

void ChartAxes::PaintPixels(QPainter& painter, const ChartLook& look) const {
    const Layout& layout = CurrentLayout();
    const QRect& plot = layout.plot;
    const TextMeasures& measures = Measures();
    painter.fillRect(QRect(QPoint(0, 0), size_), look.background);
    painter.setFont(font_);
    // Lines along the axes are filled one-pixel rectangles: the same pixels as a one-pixel
    // pen, at a fraction of the cost.
    const QColor& grid = look.grid;
    const QColor& axis = look.axis;
    const QColor& frame = look.frame;
    QImage* image = PlainImage(painter);
    const auto fill = [&painter, image](const QRect& rect, const QColor& color) {
        if (image != nullptr) {
            FillOpaque(*image, rect, color);
        } else {
            painter.fillRect(rect, color);
        }
    };
    const auto vertical = [&fill](int x, int top, int bottom, const QColor& color) {
        fill(QRect(x, top, 1, bottom - top + 1), color);
    };
    const auto horizontal = [&fill](int y, int left, int right, const QColor& color) {
        fill(QRect(left, y, right - left + 1, 1), color);
    };

    painter.setPen(axis);
    for (const AxisLabel& label : layout.xLabels) {
        // Grid from top+1 to bottom-1, so it never touches the frame or axis pixels drawn after
        // it.
        vertical(label.pixel, plot.top() + 1, plot.bottom() - 1, grid);
        vertical(label.pixel, plot.bottom(), plot.bottom() + kTickLength, axis);
        painter.drawStaticText(label.pixel - label.width / 2, plot.bottom() + kTickLength + kGap,
                               label.text);
    }
    for (const AxisLabel& label : layout.yLabels) {
        horizontal(label.pixel, plot.left() + 1, plot.right() - 1, grid);
        horizontal(label.pixel, plot.left() - kTickLength, plot.left(), axis);
        painter.drawStaticText(plot.left() - kTickLength - kGap - label.width,
                               label.pixel - measures.lineHeight / 2, label.text);
    }
    // Axes on the bottom and left edges, frame on the other two. The frame starts one pixel short,
    // so it does not repaint the axes' corner pixels in its own colour.
    horizontal(plot.bottom(), plot.left(), plot.right(), axis);
    vertical(plot.left(), plot.top(), plot.bottom(), axis);
    horizontal(plot.top(), plot.left() + 1, plot.right(), frame);
    vertical(plot.right(), plot.top(), plot.bottom() - 1, frame);

    if (layout.bottomTitleShown) {
        const LabelText& title = measures.bottomTitle;
        const int y = plot.bottom() + kTickLength + kGap + measures.lineHeight + kGap;
        const int x = plot.center().x() - title.width / 2;
        // Static text only lands on the right pixels when the painter keeps whole pixels.
        // Otherwise plain drawText at the rounded ascent.
        if (DrawsWholePixels(painter)) {
            painter.drawStaticText(QPointF(x, y + measures.staticShift), title.text);
        } else {
            painter.drawText(x, y + measures.ascent, bottomTitle_);
        }
    }
    if (layout.leftTitleShown) {
        const LabelText& title = measures.leftTitle;
        // Whole pixels: the title's middle on the plot's middle, rounded down.
        const int x = kGap + measures.ascent;
        const int y = plot.center().y() + title.width / 2;
        painter.save();
        painter.translate(x, y);
        painter.rotate(-90);
        if (DrawsWholePixels(painter)) {
            // Prepared turned, with its baseline where drawText puts it.
            painter.drawStaticText(QPointF(0, -measures.exactAscent), title.text);
        } else {
            painter.drawText(0, 0, leftTitle_);
        }
        painter.restore();
    }
}

// Vector lines of the look's weights and texts in the device's own font size, placed on the
// same layout: paper, and a screen chart drawn scaled.
void ChartAxes::PaintScaled(QPainter& painter, const ChartLook& look,
                            const ChartPlacement& place) const {
    const Layout& layout = CurrentLayout();
    const QRectF plot = place.Map(QRectF(QPointF(layout.plot.left(), layout.plot.top()),
                                         QPointF(layout.plot.right(), layout.plot.bottom())));
    // Device pixels per point: at 600 dpi, 600 / 72 = 8.33, so a 0.5 pt grid is about 4.2 px wide.
    const double pt = painter.device() != nullptr ? painter.device()->logicalDpiY() / 72.0 : 1.0;
    painter.save();
    painter.fillRect(place.Map(QRectF(QPointF(0, 0), QSizeF(size_))), look.background);

    QPen grid(look.grid);
    grid.setWidthF(look.gridPt * pt);
    if (look.dottedGrid) {
        grid.setStyle(Qt::CustomDashLine);
        // One unit of dash, four of space, in units of the pen width: dots.
        grid.setDashPattern({1.0, 4.0});
    }
    grid.setCapStyle(Qt::FlatCap);
    QPen axis(look.axis);
    axis.setWidthF(look.axisPt * pt);
    // Square caps let the axis lines meet the frame rectangle with no notch at the tick ends.
    axis.setCapStyle(Qt::SquareCap);

    // Texts in the font's own size on the device, placed where the layout put them.
    painter.setFont(DeviceFont(painter, place));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double tick = kTickLength * place.unit;
    const double gap = kGap * place.unit;
    // The layout's line height in device units. It centres the y labels where the layout placed
    // them, whatever the device font measures.
    const double lineHeight = Measures().lineHeight * place.unit;
    for (const AxisLabel& label : layout.xLabels) {
        const double x = place.Map(label.pixel, 0).x();
        painter.setPen(grid);
        // Grid lines within a pixel of the frame are skipped, so they do not thicken or cover the
        // frame.
        if (x > plot.left() + 1 && x < plot.right() - 1) {
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        painter.setPen(axis);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tick));
        const QString text = label.text.text();
        // Widths are measured again in the device font, so labels stay centred however the font
        // scales on the device.
        painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2,
                                 plot.bottom() + tick + gap + metrics.ascent()),
                         text);
    }
    for (const AxisLabel& label : layout.yLabels) {
        const double y = place.Map(0, label.pixel).y();
        painter.setPen(grid);
        if (y > plot.top() + 1 && y < plot.bottom() - 1) {
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        painter.setPen(axis);
        painter.drawLine(QPointF(plot.left() - tick, y), QPointF(plot.left(), y));
        const QString text = label.text.text();
        painter.drawText(QPointF(plot.left() - tick - gap - metrics.horizontalAdvance(text),
                                 y - lineHeight / 2 + metrics.ascent()),
                         text);
    }
    painter.setPen(axis);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    if (layout.bottomTitleShown) {
        const double y = plot.bottom() + tick + gap + lineHeight + gap + metrics.ascent();
        painter.drawText(
            QPointF(plot.center().x() - metrics.horizontalAdvance(bottomTitle_) / 2, y),
            bottomTitle_);
    }
    if (layout.leftTitleShown) {
        // The left title turns about a point one gap and one ascent right of the placement's
        // origin, centred on the plot's middle as in PaintPixels.
        painter.translate(place.origin.x() + gap + metrics.ascent(),
                          plot.center().y() + metrics.horizontalAdvance(leftTitle_) / 2);
        painter.rotate(-90);
        painter.drawText(QPointF(0, 0), leftTitle_);
    }
    painter.restore();
}

}  // namespace scopra
