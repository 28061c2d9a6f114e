/*
 * A widget that shows a ScreenBackend's layers and offers a Surface for drawing on it. Each
 * drawing primitive reports through the backend's change callback. The widget then asks for a
 * repaint and queues one flush, which ends the layer's painter when events are next handled.
 * paintEvent draws the background, the picture and the drawing for the dirty rectangle. Drops of
 * the control format and pointer moves leave the widget as signals.
 */
#include "chart/chartbox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace harvel::chart {

// screen_ must be built before surface_, which is given it; the header declares screen_ first for
// this reason.
ChartBox::ChartBox(QWidget* parent) : QWidget(parent), screen_(kDefaultSize), surface_(screen_) {
    resize(kDefaultSize);
    // paintOnto fills the whole area with the background colour first, so Qt need not erase the
    // widget before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.setForeColour(rgb(255, 255, 255));
    // Many primitives make one drawing: repaint once when events are next
    // handled, and close the drawing's painter then even while hidden.
    screen_.setOnChange([this] {
        update();
        // flushQueued_ lets a burst of primitives in one pass share a single queued flush instead
        // of queuing one each.
        if (screen_.painterOpen() && !flushQueued_) {
            flushQueued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    flushQueued_ = false;
                    screen_.flush();
                },
                Qt::QueuedConnection);
        }
    });
    setAcceptDrops(true);
}

void ChartBox::setBackgroundPicture(const QImage& picture) {
    screen_.setBackgroundPicture(picture);
    if (autoSize_ && !picture.isNull()) {
        resize(picture.size());
        // The drawing area follows at once, also while the chart is not shown.
        screen_.resize(picture.size());
    }
}

QImage ChartBox::readPicture(const QString& path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size from the file's header is checked before decoding, so an oversized picture is never
    // decoded. The check after read() covers readers that report no size.
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)) return QImage();
    QImage picture = reader.read();
    if (picture.isNull() || picture.width() > kMaxPictureSide || picture.height() > kMaxPictureSide) return QImage();
    return picture;
}

void ChartBox::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(kControlFormat)) event->acceptProposedAction();
}

void ChartBox::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kControlFormat)) event->acceptProposedAction();
}

void ChartBox::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(kControlFormat)) return;
    event->acceptProposedAction();
    emit controlDropped(QString::fromUtf8(event->mimeData()->data(kControlFormat)));
}

void ChartBox::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(event->position());
    QWidget::mouseMoveEvent(event);
}

void ChartBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Only the rectangle Qt asks for is drawn.
    screen_.paintOnto(painter, event->rect());
}

void ChartBox::resizeEvent(QResizeEvent* event) {
    screen_.resize(event->size());
    QWidget::resizeEvent(event);
}

}  // namespace harvel::chart
