#include "printing/report_canvas.h"

#include <QFontMetricsF>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <vector>

#include "pdf/pdf_page.h"
#include "pdf/plain_text.h"
#include "printing/paper_rule.h"

namespace scopra {

QString SingleLineText(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

ReportCanvas::ReportCanvas(QPainter& painter, double deviceDpi, double frameLeftMm,
                           double frameTopMm)
    : painter_(painter),
      dpi_(deviceDpi),
      scale_(deviceDpi / kMmPerInch),
      frameLeft_(frameLeftMm),
      frameTop_(frameTopMm) {}

void ReportCanvas::SetBandOrigin(double leftMm, double topMm) {
    bandLeft_ = leftMm;
    bandTop_ = topMm;
}

QPointF ReportCanvas::ToDevice(double xMm, double yMm) const {
    return {(frameLeft_ + bandLeft_ + xMm) * scale_, (frameTop_ + bandTop_ + yMm) * scale_};
}

QRectF ReportCanvas::ToDevice(double leftMm, double topMm, double widthMm, double heightMm) const {
    return {ToDevice(leftMm, topMm), QSizeF(widthMm * scale_, heightMm * scale_)};
}

QFont ReportCanvas::ReportFont(double points, bool bold) {
    // Reports are laid out in Arial; the system's metric twin stands in for it.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    font.setKerning(false);
    return font;
}

namespace {

int FontKey(double points, bool bold) {
    return static_cast<int>(std::lround(points * 100.0)) * 2 + (bold ? 1 : 0);
}

}  // namespace

const ReportCanvas::FontSet& ReportCanvas::Fonts(double points, bool bold) const {
    const int key = FontKey(points, bold);
    auto found = fonts_.constFind(key);
    if (found == fonts_.constEnd()) {
        QFont font = ReportFont(points, bold);
        const QFontMetricsF metrics(font, painter_.device());
        found = fonts_.insert(key, FontSet{key, font, metrics.ascent(), metrics.lineSpacing(),
                                           QRawFont::fromFont(QFont(font, painter_.device()))});
    }
    return found.value();
}

double ReportCanvas::Advance(const FontSet& fonts, const QString& text) const {
    // The font's key and the text make the key; a bounded cache, emptied when full.
    QString key = text;
    key.append(QChar(0)).append(QString::number(fonts.key));
    const auto found = widths_.constFind(key);
    if (found != widths_.constEnd()) {
        return found.value();
    }
    if (widths_.size() > 4096) {
        widths_.clear();
    }
    double width = 0.0;
    if (!pdf::IsPlainText(text)) {
        // Right-to-left, shaped or fallback text: as wide as Qt's layout sets it.
        width = QFontMetricsF(fonts.font, painter_.device()).horizontalAdvance(text);
        widths_.insert(key, width);
        return width;
    }
    const QList<quint32> glyphs = fonts.raw.glyphIndexesForString(text);
    for (const QPointF& advance :
         fonts.raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics)) {
        width += advance.x();
    }
    widths_.insert(key, width);
    return width;
}

double ReportCanvas::TextWidthMm(const QString& text, const TextStyle& style) const {
    return Advance(Fonts(style.points, style.bold), text) / scale_;
}

void ReportCanvas::Label(double leftMm, double topMm, double widthMm, double heightMm,
                         const QString& text, const TextStyle& style) {
    if (text.isEmpty()) {
        return;
    }
    const QRectF box = ToDevice(leftMm, topMm, widthMm, heightMm);
    const FontSet* fonts = &Fonts(style.points, style.bold);
    painter_.setPen(Qt::black);
    if (style.wrap) {
        // Clipped to the label; descenders of the last line may reach a little below.
        painter_.save();
        painter_.setClipRect(box.adjusted(0, 0, 0, 0.6 * scale_));
        painter_.setFont(fonts->font);
        QTextOption option(style.align | Qt::AlignTop);
        option.setWrapMode(QTextOption::WordWrap);
        painter_.drawText(box, text, option);
        painter_.restore();
        return;
    }
    // Lines laid out by hand (a text layout per label costs more than the rest of a page).
    // A line a little wider than the label takes a slightly smaller font; what is still wider
    // is cut at the label's edge, so it never reaches into its neighbours and no clip is needed.
    QStringList lines = text.split(QLatin1Char('\n'));
    std::vector<double> widths;
    widths.reserve(static_cast<size_t>(lines.size()));
    double widest = 0.0;
    for (QString& line : lines) {
        for (QChar& c : line) {
            if (c.category() == QChar::Other_Control) {
                c = QLatin1Char(' ');
            }
        }
        widths.push_back(Advance(*fonts, line));
        widest = std::max(widest, widths.back());
    }
    if (widest > box.width()) {
        const double factor = std::max(kSmallestFontShare, box.width() / widest * 0.98);
        fonts = &Fonts(style.points * factor, style.bold);
        for (size_t i = 0; i < widths.size(); ++i) {
            QString& line = lines[static_cast<qsizetype>(i)];
            widths[i] = Advance(*fonts, line);
            if (widths[i] > box.width()) {
                line = FittingStart(*fonts, line, box.width());
                widths[i] = Advance(*fonts, line);
            }
        }
    }
    painter_.setFont(fonts->font);
    auto* pdfPage = dynamic_cast<pdf::PageDevice*>(painter_.device());
    double baseline = box.top() + fonts->ascent;
    for (size_t i = 0; i < widths.size(); ++i) {
        double x = box.left();
        if (style.align & Qt::AlignHCenter) {
            x = box.left() + (box.width() - widths[i]) / 2.0;
        } else if (style.align & Qt::AlignRight) {
            x = box.right() - widths[i];
        }
        const QString& line = lines[static_cast<qsizetype>(i)];
        // On the suite's own PDF pages a line goes straight to the page as a glyph run
        // (the same glyphs and advances Qt would place, without its layout).
        if (pdfPage == nullptr || painter_.hasClipping() ||
            !pdfPage->DrawUnclippedText(painter_.transform(), QPointF(x, baseline), fonts->raw,
                                        line, painter_.pen().color())) {
            painter_.drawText(QPointF(x, baseline), line);
        }
        baseline += fonts->lineSpacing;
    }
}

QString ReportCanvas::FittingStart(const FontSet& fonts, const QString& line, double width) const {
    qsizetype fits = 0;  // the longest start known to fit
    qsizetype tooLong = line.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (Advance(fonts, line.left(middle)) <= width) {
            fits = middle;
        } else {
            tooLong = middle;
        }
    }
    // A character outside the basic plane is not split.
    if (fits > 0 && line[fits - 1].isHighSurrogate()) {
        --fits;
    }
    return line.left(fits);
}

void ReportCanvas::Shape(double leftMm, double topMm, double widthMm, double heightMm,
                         const QColor& fill, bool outline) {
    const QRectF box = ToDevice(leftMm, topMm, widthMm, heightMm);
    painter_.save();
    if (fill.isValid()) {
        painter_.fillRect(box, fill);
    }
    if (outline) {
        QPen pen(Qt::black);
        pen.setWidthF(0.25 * dpi_ / 72.0);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(box);
    }
    painter_.restore();
}

void ReportCanvas::HLine(double leftMm, double topMm, double lengthMm, double weightPt) {
    painter_.save();
    QPen pen(Qt::black);
    pen.setWidthF(weightPt * dpi_ / 72.0);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(ToDevice(leftMm, topMm), ToDevice(leftMm + lengthMm, topMm));
    painter_.restore();
}

void ReportCanvas::VLine(double leftMm, double topMm, double lengthMm, double weightPt) {
    painter_.save();
    QPen pen(Qt::black);
    pen.setWidthF(weightPt * dpi_ / 72.0);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(ToDevice(leftMm, topMm), ToDevice(leftMm, topMm + lengthMm));
    painter_.restore();
}

void ReportCanvas::Picture(double leftMm, double topMm, double widthMm, double heightMm,
                           const std::function<void(QPainter&, const QRectF&)>& draw) {
    const QRectF box = ToDevice(leftMm, topMm, widthMm, heightMm);
    // Pictures stay inside their box by construction: a clip costs a PDF graphics state.
    painter_.save();
    draw(painter_, box);
    painter_.restore();
}

}  // namespace scopra
