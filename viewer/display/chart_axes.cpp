/*
 * Lays out and paints a chart's two axes. From the size, the font, the two titles, the decimal
 * character and the bottom and left value ranges, it picks tick values and their labels, sets the
 * plot rectangle, and maps values to pixels and back. Each setter returns whether anything changed
 * and drops the cached results that depend on it: the text measures, the layout and the label
 * cache. Measures and CurrentLayout rebuild these on first use after a change. Paint then draws
 * the background, the grid, the ticks, the labels, the axis lines, the frame and the titles from
 * that layout.
 */
#include "display/chart_axes.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "display/painter_canvas.h"
#include "util/number_format.h"

namespace scopra {

namespace {

// Pixels a tick reaches beyond the axis line.
constexpr int kTickLength = 4;
// Pixels between a tick, a label, a title and the edge.
constexpr int kGap = 4;
constexpr int kLabelGap = 16;  // at least between two labels of the bottom axis

// A default number format with only the decimal character set, and no unit.
QString TickLabel(double value, int decimals, char decimalChar) {
    NumberFormat format;
    format.decimalChar = decimalChar;
    return QString::fromStdString(FormatValue(format, decimals, "", value));
}

// The image a painter draws on when its pixels are the image's own: an opaque image, no
// scaling, no clipping, no blending. Filling a rectangle there in one colour needs no paint
// engine: it fills a line of one pixel a row at a time, with a call per row.
QImage* PlainImage(QPainter& painter) {
    // Only image devices qualify; widgets and other devices return null, and callers fall back to
    // QPainter::fillRect.
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    // RGB32 is needed because FillOpaque writes one QRgb per pixel, and the identity transform
    // makes the rectangle's coordinates pixel indices.
    const bool plain = image->format() == QImage::Format_RGB32 &&
                       painter.deviceTransform().isIdentity() && !painter.hasClipping() &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                       painter.opacity() == 1.0;
    return plain ? image : nullptr;
}

// The pixels QPainter::fillRect sets on such an image with an opaque colour.
void FillOpaque(QImage& image, const QRect& rect, const QColor& color) {
    // The rectangle is clipped to the image: a rectangle from x -2 of width 5 on row 0 covers
    // columns 0 to 2.
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty()) {
        return;
    }
    const QRgb pixel = color.rgb();  // opaque: the alpha byte is set
    uchar* bits = image.bits();
    // Rows are located through bytesPerLine, which may exceed width times four.
    const qsizetype stride = image.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        // QRect::right() is inclusive, hence the +1.
        std::fill(line + area.left(), line + area.right() + 1, pixel);
    }
}

}  // namespace

ChartAxes::ChartAxes() {
    font_.setPixelSize(12);
}

// Text measures are dropped only when they depend on the change (font or titles), while the layout
// is dropped on every change.
void ChartAxes::Changed(bool measures) {
    if (measures) {
        derived_.measures.reset();
    }
    derived_.layout.reset();
}

bool ChartAxes::SetSize(QSize size) {
    // A size of zero is raised to 1 by 1.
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
    // Label widths and prepared texts depend on the font, so the label cache is cleared here. The
    // other setters keep it, because its key already holds the decimal character.
    derived_.labels.clear();
    Changed(true);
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

bool ChartAxes::SetRanges(AxisRange bottom, AxisRange left) {
    if (bottom == bottom_ && left == left_) {
        return false;
    }
    bottom_ = bottom;
    left_ = left;
    Changed(false);
    return true;
}

// The width is the unturned advance; the turn only affects how the static text is prepared.
ChartAxes::LabelText ChartAxes::PreparedText(const QString& text, const QTransform& turn) const {
    LabelText label;
    label.width = QFontMetrics(font_).horizontalAdvance(text);
    label.text.setText(text);
    label.text.setTextFormat(Qt::PlainText);
    label.text.prepare(turn, font_);
    return label;
}

const ChartAxes::LabelText& ChartAxes::Label(double value, int decimals) const {
    const Derived::LabelKey key{value, decimals, decimalChar_};
    auto it = derived_.labels.find(key);
    if (it == derived_.labels.end()) {
        // Once more than 2000 labels are cached, the whole cache is dropped at the next miss.
        if (derived_.labels.size() > 2000) {
            derived_.labels.clear();
        }
        it = derived_.labels.insert(key, PreparedText(TickLabel(value, decimals, decimalChar_)));
    }
    return *it;
}

const ChartAxes::TextMeasures& ChartAxes::Measures() const {
    if (!derived_.measures) {
        const QFontMetrics metrics(font_);
        TextMeasures m;
        m.lineHeight = metrics.height();
        m.ascent = metrics.ascent();
        m.exactAscent = QFontMetricsF(font_).ascent();
        // The gap between the rounded and the exact ascent. Paint uses it to put the bottom
        // title's static text on the baseline drawText would use.
        m.staticShift = m.ascent - m.exactAscent;
        m.bottomTitle = PreparedText(bottomTitle_);
        // The left title is prepared turned by -90 degrees, as Paint draws it.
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
        // The pixel stays 0 until the plot rectangle is known.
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
    // Half a line at the top leaves room for the top label, which is centred on its tick.
    const int topMargin = lineHeight / 2 + kGap;
    // Example: height 300, lineHeight 15, with a bottom title gives bottomMargin 4+4+15+4+15+4 =
    // 46, topMargin 11 and plotHeight 300-11-46-1 = 242.
    const int plotHeight = std::max(1, height - topMargin - bottomMargin - 1);
    // The y ticks are chosen first, because the left margin depends on the width of their labels.
    layout.yTicks = ChooseAxisTicks(left_.min, left_.max, plotHeight, 1.5 * lineHeight);
    layout.yLabels = LabelsOf(layout.yTicks);
    int labelWidth = 0;
    for (const AxisLabel& label : layout.yLabels) {
        labelWidth = std::max(labelWidth, label.width);
    }
    const int leftMargin =
        kGap + (leftTitle_.isEmpty() ? 0 : lineHeight + kGap) + labelWidth + kGap + kTickLength;
    // The right margin depends on the last x label, which is not chosen yet, so three line heights
    // are reserved for it here.
    const int plotWidthGuess = std::max(1, width - leftMargin - 3 * lineHeight);
    layout.xTicks =
        ChooseAxisTicks(bottom_.min, bottom_.max, plotWidthGuess, [this](const AxisTicks& ticks) {
            int widest = 0;
            for (const double v : ticks.values) {
                widest = std::max(widest, Label(v, ticks.decimals).width);
            }
            return static_cast<double>(widest + kLabelGap);
        });
    layout.xLabels = LabelsOf(layout.xTicks);
    const int lastLabel = layout.xLabels.empty() ? 0 : layout.xLabels.back().width;
    // Half the last label, so that a label centred on the last tick fits, but at least one line
    // height.
    const int rightMargin = std::max(lastLabel / 2, lineHeight) + kGap;
    // Both clamps keep the plot at least one pixel wide and high, even in a tiny widget.
    const int plotRight = std::max(leftMargin + 1, width - rightMargin - 1);
    const int plotBottom = std::max(topMargin + 1, height - bottomMargin - 1);
    layout.plot = QRect(QPoint(leftMargin, topMargin), QPoint(plotRight, plotBottom));
    // The layout is stored before the label pixels are set, since XToPixel and YToPixel take the
    // plot through Plot().
    derived_.layout = std::move(layout);
    for (AxisLabel& label : derived_.layout->xLabels) {
        label.pixel = static_cast<int>(std::lround(XToPixel(label.value)));
    }
    for (AxisLabel& label : derived_.layout->yLabels) {
        label.pixel = static_cast<int>(std::lround(YToPixel(label.value)));
    }
    return *derived_.layout;
}

double ChartAxes::XToPixel(double x) const {
    const QRect r = Plot();
    const double range = bottom_.max - bottom_.min;
    // A zero range puts every value in the middle of the plot.
    if (range == 0.0) {
        return r.left() + r.width() / 2.0;
    }
    // Example: with a plot from pixel 50 to 450 and a range of 0 to 10, x 2.5 maps to 50 +
    // 2.5*400/10 = 150.
    return r.left() + (x - bottom_.min) * (r.right() - r.left()) / range;
}

double ChartAxes::YToPixel(double y) const {
    const QRect r = Plot();
    const double range = left_.max - left_.min;
    if (range == 0.0) {
        return r.top() + r.height() / 2.0;
    }
    // Pixel rows grow downwards, so larger values are measured up from the bottom.
    return r.bottom() - (y - left_.min) * (r.bottom() - r.top()) / range;
}

double ChartAxes::PixelToX(double px) const {
    const QRect r = Plot();
    const double span = r.right() - r.left();
    // A plot of no width maps every pixel to the range's minimum; PixelToY below does the same.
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
    return left_.min + (r.bottom() - py) * (left_.max - left_.min) / span;
}

void ChartAxes::Paint(QPainter& painter, const QColor& background) const {
    const Layout& layout = CurrentLayout();
    const QRect& plot = layout.plot;
    const TextMeasures& measures = Measures();
    painter.fillRect(QRect(QPoint(0, 0), size_), background);
    painter.setFont(font_);
    // Lines along the axes are filled one-pixel rectangles: the same pixels as a one-pixel
    // pen, at a fraction of the cost.
    const QColor grid(0xC8, 0xC8, 0xC8);
    const QColor axis(Qt::black);
    const QColor frame(0x80, 0x80, 0x80);
    QImage* image = PlainImage(painter);
    // The fast path writes pixels directly when the painter draws plainly on an RGB32 image;
    // otherwise fillRect does the work.
    const auto fill = [&painter, image](const QRect& rect, const QColor& color) {
        if (image != nullptr) {
            FillOpaque(*image, rect, color);
        } else {
            painter.fillRect(rect, color);
        }
    };
    const auto vertical = [&fill](int x, int top, int bottom, const QColor& color) {
        // Both ends are inclusive: a line from top 10 to bottom 12 is three pixels high.
        fill(QRect(x, top, 1, bottom - top + 1), color);
    };
    const auto horizontal = [&fill](int y, int left, int right, const QColor& color) {
        fill(QRect(left, y, right - left + 1, 1), color);
    };

    painter.setPen(axis);
    for (const AxisLabel& label : layout.xLabels) {
        // Grid lines stop one pixel inside the plot, so the axis and frame lines keep their own
        // colour.
        vertical(label.pixel, plot.top() + 1, plot.bottom() - 1, grid);
        vertical(label.pixel, plot.bottom(), plot.bottom() + kTickLength, axis);
        // Each label is centred under its tick.
        painter.drawStaticText(label.pixel - label.width / 2, plot.bottom() + kTickLength + kGap,
                               label.text);
    }
    for (const AxisLabel& label : layout.yLabels) {
        horizontal(label.pixel, plot.left() + 1, plot.right() - 1, grid);
        horizontal(label.pixel, plot.left() - kTickLength, plot.left(), axis);
        // Each label is right-aligned against its tick and centred on it vertically.
        painter.drawStaticText(plot.left() - kTickLength - kGap - label.width,
                               label.pixel - measures.lineHeight / 2, label.text);
    }
    horizontal(plot.bottom(), plot.left(), plot.right(), axis);
    vertical(plot.left(), plot.top(), plot.bottom(), axis);
    // The frame leaves out the corner pixels the axis lines already cover.
    horizontal(plot.top(), plot.left() + 1, plot.right(), frame);
    vertical(plot.right(), plot.top(), plot.bottom() - 1, frame);

    if (!bottomTitle_.isEmpty()) {
        const LabelText& title = measures.bottomTitle;
        const int y = plot.bottom() + kTickLength + kGap + measures.lineHeight + kGap;
        const int x = plot.center().x() - title.width / 2;
        if (DrawsWholePixels(painter)) {
            painter.drawStaticText(QPointF(x, y + measures.staticShift), title.text);
        } else {
            painter.drawText(x, y + measures.ascent, bottomTitle_);
        }
    }
    if (!leftTitle_.isEmpty()) {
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

}  // namespace scopra
