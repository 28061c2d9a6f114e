// The chart with its two probe sliders, their captions, the pointer read-out
// over frozen curves and the background picture of the chart.
//
// A stretched picture is made in memory: what the chart shows after painting
// the picture at its start-up size becomes the background picture directly.
// No scratch file is written into the picture's folder, so a file of the
// user's there (a "temp.bmp" included) is never overwritten or deleted.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

#include "chart/surface.h"
#include "window/controls.h"

class QMimeData;

namespace harvel {

namespace chart { class ChartBox; }

class ChartPanel : public QObject {
    Q_OBJECT
public:
    explicit ChartPanel(QWidget* client);

    chart::ChartBox& chart() { return *chart_; }
    chart::Surface& surface();

    // The start-up size of the chart, kept for stretched pictures and for
    // "Clear screen".
    void rememberStartSize();
    QSize startSize() const { return startSize_; }
    void restoreStartSize();
    // The drawing area follows at once, also while the window is not shown yet.
    void resizeChart(int width, int height);

    // The probe sliders: heart rate 120..240 and lactate in tenths 0..80.
    int heartRateSlider() const;
    int lactateSlider() const;
    void setHeartRateSlider(int value);
    void setLactateSlider(int value);
    void setLactateSliderMaximum(int maximum);
    void setSlidersEnabled(bool enabled);

    // Cleared by "Clear screen" (or an erase) until the next test is loaded:
    // the sliders do not probe a cleared chart.
    bool cleared() const { return cleared_; }
    void setCleared(bool cleared) { cleared_ = cleared; }

    // The background picture. Pictures are stretched to the start-up size
    // unless "Adjust frame to background" > "Yes" chose their own size.
    bool stretchesPictures() const { return stretchPictures_; }
    void setStretchPictures(bool stretch) { stretchPictures_ = stretch; }
    bool pictureDropped() const { return pictureDropped_; }
    void setPictureDropped(bool dropped) { pictureDropped_ = dropped; }
    // The picture's file name saved with the test; the last picture dropped.
    const QString& testPicture() const { return testPicture_; }
    void setTestPicture(const QString& name) { testPicture_ = name; }
    const QString& droppedPicture() const { return droppedPicture_; }
    void setDroppedPicture(const QString& name) { droppedPicture_ = name; }
    // A picture dropped from the file list (`path` empty or unreadable: the
    // chart keeps no picture); `name` is what the test saves.
    void dropPicture(const QString& path, const QString& name);
    // The picture of a loaded test; one that cannot be read leaves the chart
    // as it is.
    void showLoadedPicture(const QString& path);

    // Starts the drag of the drag label from the file list, at `y` of the
    // press; the payload names the label and carries `fileText`.
    void startPictureDrag(int y, const QString& fileText, const QFont& font);
    void clearDragCaption();
    // Runs the drag and takes ownership of its payload; a QDrag by default.
    // Tests replace it to catch the payload.
    void setDragRunner(std::function<void(QMimeData*)> run) { runDrag_ = std::move(run); }

    // The read-out beside the pointer.
    void showPointerCaption(const QPoint& position, const QString& caption);
    void hidePointerCaption();

signals:
    void heartRateSliderMoved();
    void lactateSliderMoved();
    void heartRateSliderReleased();
    void lactateSliderReleased();
    void pictureDragDropped();
    void pointerMoved(QPointF position);

private:
    chart::ChartBox* chart_{};
    Label *pointerCaption_{}, *dragLabel_{}, *pictureMark_{};
    Slider *heartRateSlider_{}, *lactateSlider_{};
    QSize startSize_;
    bool cleared_ = false, stretchPictures_ = false, pictureDropped_ = false;
    QString testPicture_, droppedPicture_;
    std::function<void(QMimeData*)> runDrag_;
};

}  // namespace harvel
