// The chart's background picture and the pointer read-out over frozen curves.
//
// "Background" opens the file-list panel in picture mode; a mouse press on
// the file list then drags the label Label73 (the payload names the control);
// dropped on the chart, the file selected in the list becomes the chart's
// background picture, stretched to the chart's start-up size or, after
// "Adjust frame to background" > "Yes", at its own size (the chart takes the
// picture's size).
//
// A stretched picture is made in memory: what the chart shows after painting
// the picture at its start-up size becomes the background picture directly.
// No scratch file is written into the picture's folder, so a file of the
// user's there (a "temp.bmp" included) is never overwritten or deleted.
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>

#include "chart/chartbox.h"
#include "evaluation/pointer.h"
#include "core/failure.h"
#include "window/mainwindow.h"

namespace harvel {

namespace {

// Mouse presses on the file list, before the list itself sees them.
class FileListPress : public QObject {
public:
    FileListPress(MainWindow* window, QObject* parent) : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
        return window_->file1MouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    }

private:
    MainWindow* window_;
};

// The bare name of a listed file: a name never leads out of the list's folder.
QString bareFileName(const QString& listed) {
    const QString name = QFileInfo(listed).fileName();
    return (name == "." || name == "..") ? QString() : name;
}

}  // namespace

void MainWindow::wireBackground() {
    connect(menu["bakg"], &QAction::triggered, this, &MainWindow::backgroundClicked);
    connect(menu["Ja1"], &QAction::triggered, this, [this] { stretchPicture = false; });
    connect(menu["No1"], &QAction::triggered, this, [this] { stretchPicture = true; });
    File1->viewport()->installEventFilter(new FileListPress(this, File1));
    connect(lakta, &chart::ChartBox::controlDropped, this, [this] { laktaDragDrop(); });
    runDrag = [this](QMimeData* payload) {
        auto* drag = new QDrag(Label73);
        drag->setMimeData(payload);
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        drag->deleteLater();
    };

    lakta->setMouseTracking(true);
    // The read-out label lies at the pointer: moves over it still reach the chart.
    Label80->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(lakta, &chart::ChartBox::pointerMoved, this, &MainWindow::laktaMouseMove);
}

void MainWindow::backgroundClicked() {
    fileListPictures = true;
    fillista->show();
    fillista->raise();
    filePattern = "*.bmp";
    refreshFileList();
    fillista->setCaption("Drag drop");
}

bool MainWindow::file1MouseDown(const QPoint& position) {
    if (!fileListPictures) return false;
    // The press chooses the file under the pointer, as in the list itself.
    if (QListWidgetItem* item = File1->itemAt(position)) File1->setCurrentItem(item);
    // The label's place is given in twips of the designer.
    const int h = QFontMetrics(font()).height();
    Label73->setGeometry(px(400), position.y() + px(200) - h / 2, px(200), h);
    auto* payload = new QMimeData;
    payload->setData(chart::ChartBox::kControlFormat, Label73->objectName().toUtf8());
    if (QListWidgetItem* item = File1->currentItem()) payload->setText(item->text());
    if (runDrag) runDrag(payload);
    else delete payload;
    return true;
}

void MainWindow::laktaDragDrop() {
    // A picture goes only under an empty step grid.
    if (!lakt[0]->text().isEmpty() || !puls[0]->text().isEmpty()) return;
    QListWidgetItem* item = File1->currentItem();
    const QString name = item ? bareFileName(item->text()) : QString();
    const QString path = name.isEmpty() ? QString() : QDir(dirPath).filePath(name);

    // Every step on its own: a picture that cannot be read leaves the chart
    // without one, and the names and the panel still follow the drop.
    pictureSet = true;
    lakta->setAutoSize(true);
    lakta->clearBackgroundPicture();
    const QImage picture = path.isEmpty() ? QImage() : chart::ChartBox::readPicture(path);
    if (stretchPicture) {
        lakta->surface().setPixelScale();  // the next calculation sets the chart's scale again
        if (!picture.isNull()) {
            lakta->paintPicture(picture, QRect(0, 0, chartWidth, chartHeight));
            lakta->setBackgroundPicture(lakta->snapshot());
        }
    } else if (!picture.isNull()) {
        lakta->setBackgroundPicture(picture);
    }
    testPicture = name;
    droppedPicture = testPicture;
    fillista->hide();
}

void MainWindow::laktaMouseMove(const QPointF& position) {
    if (SSCheck2->value() != 1) return;
    const evaluation::ChartPoint p = evaluation::pointerPosition(lakta->surface(), position.x(), position.y());
    const std::optional<evaluation::PointerHit> hit = evaluation::frozenCurveAt(evaluation.frozenPoints, p.x, p.y);
    if (!hit) return;
    Label80->show();
    Label80->raise();
    Label80->move(position.toPoint());
    Label80->setCaption(QString::fromStdString(evaluation::pointerCaption(hit->curve)));
    // Pointer moves during the wait run this handler again inside it; each
    // run hides the label when its own wait ends.
    delay();
    Label80->hide();
}

}  // namespace harvel
