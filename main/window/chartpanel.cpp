/*
 * Builds the chart area in twips of the designer and turns its events into signals: slider scrolls
 * and releases, a control dropped on the chart, pointer moves. The background picture comes from a
 * drop or a loaded test, at its own size or stretched to the start-up size kept by
 * rememberStartSize(). So that call has to come before restoreStartSize() or any stretched
 * picture. Drags of the drag label go through runDrag_, which tests can replace.
 */
#include "window/chartpanel.h"

#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>

#include "chart/chartbox.h"
#include "window/layout.h"

namespace harvel {

using namespace layout;

ChartPanel::ChartPanel(QWidget* c) : QObject(c) {
    chart_ = new chart::ChartBox(c);
    place(chart_, "lakta", 5160, 5280, 9915, 4995);
    chart_->setBackgroundColour(chart::rgb(0, 128, 128));
    chart_->surface().setForeColour(chart::rgb(255, 255, 255));
    pointerCaption_ = cell(chart_, "Label80", 630, 60, 675, 255, QColor(255, 255, 128));
    pointerCaption_->hide();
    heartRateSlider_ = place(new Slider(c), "Slider1", 5370, 4950, 3885, 315);
    // Both sliders start at their minimum: heart rate 120 of 120..240, lactate 0 of 0..80.
    heartRateSlider_->setRange(120, 240);
    heartRateSlider_->setValue(120);
    lactateSlider_ = place(new Slider(c), "Slider2", 10920, 4950, 3885, 315);
    lactateSlider_->setRange(0, 80);
    lactateSlider_->setValue(0);
    label(c, "Label56", "Hr", 7140, 4740)->setForeColour(kDarkBlue);
    label(c, "Label57", "Lactate", 12270, 4740)->setForeColour(kDarkBlue);
    pictureMark_ = label(c, "Image1", "", 4560, 3570, 495, 495);
    pictureMark_->hide();
    dragLabel_ = label(c, "Label73", "Label73", 4680, 4260);
    dragLabel_->hide();

    // The callbacks only re-emit as signals; what a scroll or release does is up to whoever
    // connects.
    heartRateSlider_->onScroll = [this] { emit heartRateSliderMoved(); };
    lactateSlider_->onScroll = [this] { emit lactateSliderMoved(); };
    heartRateSlider_->onRelease = [this] { emit heartRateSliderReleased(); };
    lactateSlider_->onRelease = [this] { emit lactateSliderReleased(); };

    connect(chart_, &chart::ChartBox::controlDropped, this, [this] { emit pictureDragDropped(); });
    runDrag_ = [this](QMimeData* payload) {
        auto* drag = new QDrag(dragLabel_);
        drag->setMimeData(payload);
        // exec blocks until the drag ends; the drag owns the payload and the event loop deletes
        // the drag afterwards.
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        drag->deleteLater();
    };
    chart_->setMouseTracking(true);
    // The read-out label lies at the pointer: moves over it still reach the chart.
    pointerCaption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(chart_, &chart::ChartBox::pointerMoved, this, &ChartPanel::pointerMoved);
}

chart::Surface& ChartPanel::surface() { return chart_->surface(); }

void ChartPanel::rememberStartSize() { startSize_ = chart_->size(); }
void ChartPanel::restoreStartSize() { resizeChart(startSize_.width(), startSize_.height()); }

void ChartPanel::resizeChart(int width, int height) {
    // Widget and screen are resized together, so the drawing area matches even before the window
    // is shown.
    chart_->resize(width, height);
    chart_->screen().resize(QSize(width, height));
}

int ChartPanel::heartRateSlider() const { return heartRateSlider_->value(); }
int ChartPanel::lactateSlider() const { return lactateSlider_->value(); }
void ChartPanel::setHeartRateSlider(int value) { heartRateSlider_->setValue(value); }
void ChartPanel::setLactateSlider(int value) { lactateSlider_->setValue(value); }
void ChartPanel::setLactateSliderMaximum(int maximum) { lactateSlider_->setMaximum(maximum); }

void ChartPanel::setSlidersEnabled(bool enabled) {
    heartRateSlider_->setEnabled(enabled);
    lactateSlider_->setEnabled(enabled);
}

void ChartPanel::dropPicture(const QString& path, const QString& name) {
    // Every step on its own: a picture that cannot be read leaves the chart
    // without one, and the names still follow the drop.
    pictureDropped_ = true;
    chart_->setAutoSize(true);
    chart_->clearBackgroundPicture();
    const QImage picture = path.isEmpty() ? QImage() : chart::ChartBox::readPicture(path);
    // At a pixel scale the picture is drawn over the start-up rectangle and the chart's snapshot
    // becomes the background, so a 200×100 picture on a 600×300 start-up size is shown at 600×300.
    if (stretchPictures_) {
        chart_->surface().setPixelScale();  // the next calculation sets the chart's scale again
        if (!picture.isNull()) {
            chart_->paintPicture(picture, QRect(QPoint(0, 0), startSize_));
            chart_->setBackgroundPicture(chart_->snapshot());
        }
    } else if (!picture.isNull()) {
        chart_->setBackgroundPicture(picture);
    }
    testPicture_ = name;
    droppedPicture_ = testPicture_;
}

void ChartPanel::showLoadedPicture(const QString& path) {
    const QImage picture = chart::ChartBox::readPicture(path);
    if (picture.isNull()) return;
    if (stretchPictures_) {
        // Cleared before the paint, so the snapshot takes only the picture, and cleared again
        // after it.
        chart_->surface().clear();
        chart_->paintPicture(picture, QRect(QPoint(0, 0), startSize_));
        chart_->setBackgroundPicture(chart_->snapshot());
        chart_->surface().clear();
    } else {
        chart_->setBackgroundPicture(picture);
    }
}

void ChartPanel::startPictureDrag(int y, const QString& fileText, const QFont& font) {
    // The label's place is given in twips of the designer.
    const int h = QFontMetrics(font).height();
    // The label is centred px(200) below the press: with a font 16 pixels high its top is y +
    // px(200) − 8.
    dragLabel_->setGeometry(px(400), y + px(200) - h / 2, px(200), h);
    auto* payload = new QMimeData;
    payload->setData(chart::ChartBox::kControlFormat, dragLabel_->objectName().toUtf8());
    // A null text leaves the payload without text; an empty but non-null one is still set.
    if (!fileText.isNull()) payload->setText(fileText);
    // runDrag_ takes ownership of the payload; with no runner it is deleted here.
    if (runDrag_)
        runDrag_(payload);
    else
        delete payload;
}

void ChartPanel::clearDragCaption() { dragLabel_->setCaption(""); }

void ChartPanel::showPointerCaption(const QPoint& position, const QString& caption) {
    pointerCaption_->show();
    pointerCaption_->raise();
    pointerCaption_->move(position);
    pointerCaption_->setCaption(caption);
}

void ChartPanel::hidePointerCaption() { pointerCaption_->hide(); }

}  // namespace harvel
