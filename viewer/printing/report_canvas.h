// The drawing surface of the report layout: a QPainter on a printer, a PDF writer or a
// preview page, addressed in millimetres from the top left corner of the printable frame.
// Bands set an origin; their elements (labels, shapes, lines, pictures, charts) are placed
// relative to it. Everything is drawn as vector graphics and real text, so the same calls
// give the printer, the PDF and the preview the same page.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <functional>

namespace scopra {

// A label's font and layout. A label that does not wrap keeps its lines ("\n" breaks them);
// when a line is wider than the label, the label's font shrinks, to kSmallestFontShare of its
// size at most, and what is still too wide is cut at the label's edge, so that it never
// reaches into its neighbours. Other control characters print as blanks.
struct TextStyle {
    double points = 8.0;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;
};

inline constexpr double kSmallestFontShare = 0.8;

// A text the user typed for one line of the head (user, company, copyright): line breaks and
// other control characters become blanks, so it stays on its line.
QString SingleLineText(QString text);

class ReportCanvas {
  public:
    // `frameLeftMm`, `frameTopMm`: the printable frame's place on the page.
    ReportCanvas(QPainter& painter, double deviceDpi, double frameLeftMm, double frameTopMm);

    QPainter& Painter() { return painter_; }
    double DeviceDpi() const { return dpi_; }
    // Device units per millimetre.
    double Scale() const { return scale_; }

    // The origin of the band being drawn, in mm from the top left of the frame.
    void SetBandOrigin(double leftMm, double topMm);

    // A point or rectangle of the current band in device units.
    QPointF ToDevice(double xMm, double yMm) const;
    QRectF ToDevice(double leftMm, double topMm, double widthMm, double heightMm) const;

    // A label: its text starts at the box's left edge (or is centred or right-aligned in
    // it) with its first line at the box's top; it is clipped to the box, as a label of
    // the report designer is. A wrapping label breaks its lines at blanks.
    void Label(double leftMm, double topMm, double widthMm, double heightMm, const QString& text,
               const TextStyle& style);
    // The width of a text in mm in that style.
    double TextWidthMm(const QString& text, const TextStyle& style) const;

    // A rectangle, filled when `fill` is valid, outlined in black when `outline`.
    void Shape(double leftMm, double topMm, double widthMm, double heightMm, const QColor& fill,
               bool outline = true);
    // A horizontal line; `weightPt` in points.
    void HLine(double leftMm, double topMm, double lengthMm, double weightPt);
    void VLine(double leftMm, double topMm, double lengthMm, double weightPt);
    // A picture drawn by `draw` into the box (device units), (it stays inside by construction).
    void Picture(double leftMm, double topMm, double widthMm, double heightMm,
                 const std::function<void(QPainter&, const QRectF&)>& draw);

    static QFont ReportFont(double points, bool bold);

  private:
    // A report draws the same few fonts and many of the same texts (captions) on every
    // page: fonts, their metrics and text widths are kept for the canvas's life.
    struct FontSet {
        int key;
        QFont font;
        double ascent;
        double lineSpacing;
        // Widths of plain text come from the font's own glyph advances: asking QFontMetricsF
        // takes a lock shared by every thread that draws text, and pages are drawn on several.
        QRawFont raw;
    };
    const FontSet& Fonts(double points, bool bold) const;
    double Advance(const FontSet& fonts, const QString& text) const;
    // The longest start of `line` no wider than `width`.
    QString FittingStart(const FontSet& fonts, const QString& line, double width) const;

    QPainter& painter_;
    double dpi_;
    double scale_;
    double frameLeft_;
    double frameTop_;
    double bandLeft_ = 0.0;
    double bandTop_ = 0.0;
    mutable QHash<int, FontSet> fonts_;
    mutable QHash<QString, double> widths_;  // keyed by font key and text
};

}  // namespace scopra
