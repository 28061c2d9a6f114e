// The chart `lakta` of the main window: a widget that shows a ScreenBackend
// and offers the Surface to draw on it.
#pragma once

#include <QImage>
#include <QWidget>

#include "chart/screen.h"
#include "chart/surface.h"

namespace harvel::chart {

class ChartBox : public QWidget {
    Q_OBJECT
public:
    // The chart's size on the screen: 9915 × 4995 twips.
    static constexpr QSize kDefaultSize{661, 333};

    explicit ChartBox(QWidget* parent = nullptr);

    // The drawing surface; its state (scale, pens, print position) persists
    // for the life of the widget. The drawing colour starts white.
    Surface& surface() { return surface_; }
    ScreenBackend& screen() { return screen_; }

    void setBackgroundColour(Colour c) { screen_.setBackgroundColour(c); }
    Colour backgroundColour() const { return screen_.backgroundColour(); }

    // The picture lies under the drawing at its own size and survives
    // clearing. With autoSize on, assigning a picture resizes the chart to it.
    void setBackgroundPicture(const QImage& picture);
    void clearBackgroundPicture() { screen_.clearBackgroundPicture(); }
    const QImage& backgroundPicture() const { return screen_.backgroundPicture(); }
    void setAutoSize(bool on) { autoSize_ = on; }

    // Paints a picture into the drawing, scaled into `target` pixels.
    void paintPicture(const QImage& picture, const QRect& target) { screen_.paintPicture(picture, target); }

    // Background and drawing as one image of the chart's size.
    QImage snapshot() const { return screen_.snapshot(); }

    QSize sizeHint() const override { return kDefaultSize; }

    // Reads a picture file for the chart. A null image when the file is
    // missing, is no picture Qt can read, or is larger than kMaxPictureSide
    // on a side (the chart keeps a drawing layer of its own size in memory).
    static constexpr int kMaxPictureSide = 4096;
    static QImage readPicture(const QString& path);

    // Dropping a control on the chart: a drag whose payload has this format
    // (the name of the dragged control) is accepted; the window that owns the
    // chart decides what the drop means.
    static constexpr const char* kControlFormat = "application/x-harvel-control";

signals:
    // A control was dropped on the chart; `control` is the payload's text.
    void controlDropped(const QString& control);
    // The pointer moved over the chart, in pixels from its top left.
    void pointerMoved(QPointF position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ScreenBackend screen_;
    Surface surface_;
    bool autoSize_ = false;
    bool flushQueued_ = false;  // the drawing's painter is closed when events are next handled
};

}  // namespace harvel::chart
