// The chart's picture kept between repaints, so that a change of the overlays (windows,
// switch points, zoom rectangle, crosshair) draws nothing under them again. One image holds
// the background, the axes and the curves; a second one the background and the axes alone,
// from which the places of old curves are wiped when only the curves change (stepping through
// protocols of one zoom, bundling).
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>

class QPainter;

namespace scopra {

class ChartPicture {
  public:
    // What lies under the overlays changed.
    void AxesChanged() { ++content_.axes; }
    void CurvesChanged() { ++content_.curves; }
    // The picture shows the chart as it is.
    bool Current() const { return picture_ == content_; }
    // How often the picture was drawn anew (for tests and measurements).
    int RenderCount() const { return renders_; }

    // Draws the picture at (0, 0) in logical pixels, first bringing it up to date:
    // `paintAxes` fills the background and draws the axes, `paintCurves` draws the curves and
    // returns where they may have drawn. `ratio` is the device pixel ratio of the target.
    void Draw(QPainter& painter, QSize size, qreal ratio,
              const std::function<void(QPainter&)>& paintAxes,
              const std::function<QRect(QPainter&)>& paintCurves);

  private:
    // Which axes and curves an image shows: each change counts its number up, and an image
    // is current when its numbers are those of the chart (0: it shows nothing yet).
    struct Version {
        uint64_t axes = 0;
        uint64_t curves = 0;
        bool operator==(const Version&) const = default;
    };

    Version content_{1, 1};   // the chart as it is
    Version picture_;         // what `image_` shows
    uint64_t axesShown_ = 0;  // the axes `axesImage_` shows
    QImage image_;            // background, axes and curves
    QImage axesImage_;        // background and axes
    QRect curvesAt_;          // where the curves in `image_` were drawn
    qreal ratio_ = 0.0;
    int renders_ = 0;
};

}  // namespace scopra
