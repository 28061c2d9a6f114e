#include "chart/chartbox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace harvel::chart {

ChartBox::ChartBox(QWidget* parent) : QWidget(parent), screen_(kDefaultSize), surface_(screen_) {
    resize(kDefaultSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.setForeColour(rgb(255, 255, 255));
    // Many primitives make one drawing: repaint once when events are next handled.
    screen_.setOnChange([this] { update(); });
}

void ChartBox::setBackgroundPicture(const QImage& picture) {
    screen_.setBackgroundPicture(picture);
    if (autoSize_ && !picture.isNull()) resize(picture.size());
}

void ChartBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage image = screen_.snapshot();
    painter.drawImage(event->rect(), image, event->rect());
}

void ChartBox::resizeEvent(QResizeEvent* event) {
    screen_.resize(event->size());
    QWidget::resizeEvent(event);
}

}  // namespace harvel::chart
