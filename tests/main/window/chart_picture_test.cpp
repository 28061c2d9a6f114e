// The chart's background picture and its pointer read-out on the offscreen
// window: "Background" and the file list in picture mode, the drag from the
// list and the drop on the chart (stretched or at the picture's own size),
// bad picture files, and the frozen curves' numbers under the pointer.
#include <QAction>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "chart/chartbox.h"
#include "support/evaluationaccess.h"
#include "support/eventwait.h"
#include "support/started.h"
#include "window/mainwindow.h"

using namespace harvel;
using namespace harvel::test;
using harvel::test::Started;

namespace {

// Drives the chart's background picture and its pointer read-out on a shown window. PictureFolder
// fills a temporary directory with good and bad picture files. Shown replaces the chart panel's
// drag runner, so that pressing on a list entry stores the drag's mime data and counts it. dropOn
// then replays that data on the chart as a synthetic enter and drop. Results are judged by
// counting exact pixel colours in chart snapshots against kPicture and palette colours. The
// pointer tests read frozen-curve coordinates from the evaluation's FrozenPoints table and move
// the mouse to them.
const QColor kPicture(200, 100, 50);  // in no palette colour

// A picture folder: horse.bmp 100 x 50, a "temp.bmp" of the user's, a
// corrupt bitmap, a text named like a bitmap, and a file of another kind.
struct PictureFolder {
    QTemporaryDir dir;
    PictureFolder() {
        // horse.bmp is a solid 100 x 50 block of kPicture, so pixel counts and single-pixel probes
        // can find it.
        QImage horse(100, 50, QImage::Format_RGB32);
        horse.fill(kPicture);
        horse.save(path("horse.bmp"), "BMP");
        QImage keep(10, 10, QImage::Format_RGB32);
        keep.fill(QColor(1, 2, 3));
        // temp.bmp has its own colour; it is the user's file whose bytes must survive a drop, and
        // it serves as a second, visibly different picture.
        keep.save(path("temp.bmp"), "BMP");
        QByteArray broken;
        {
            // horse.bmp must already be saved here; the inner scope closes it before broken.bmp is
            // written.
            QFile f(path("horse.bmp"));
            f.open(QIODevice::ReadOnly);
            broken = f.read(40);  // the header without its pixels
        }
        write("broken.bmp", broken);
        write("text.bmp", "not a picture\n");
        // notes.txt is not a bitmap, and the picture list is expected to leave it out.
        write("notes.txt", "x");
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Open and write failures are not reported; the fixture relies on the temporary directory
    // being writable.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        // Missing or unreadable files read as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // This lists files only, sorted by name; comparing it before and after a drop shows that no
    // scratch file was left.
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

// A started window, shown and large enough to hold the whole chart.
struct Shown : Started {
    std::unique_ptr<QMimeData> payload;
    int drags = 0;
    Shown() {
        window->resize(1200, 900);
        window->show();
        // Each drag the chart panel starts lands here: the count and the stored data let tests
        // check it and replay it through dropOn.
        window->chartPanel().setDragRunner([this](QMimeData* m) {
            ++drags;
            // reset takes ownership and deletes the previous payload, so only the latest drag is
            // kept.
            payload.reset(m);
        });
    }
    bool exposed() { return QTest::qWaitForWindowExposed(window.get(), harvel::test::kEventWaitMs); }
    chart::ChartBox* chart() const { return chartBox(&*window); }

    // Presses the mouse on a file of the list (the drag starts there in picture mode).
    void pressOn(const QString& name) {
        ListBox* list = fileList(&*window);
        const auto items = list->findItems(name, Qt::MatchExactly);
        // QVERIFY2 in a void helper returns from the helper only; the calling test goes on and
        // fails at its next check.
        QVERIFY2(!items.isEmpty(), qPrintable(name));
        const QPoint at = list->visualItemRect(items[0]).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }
    // The drag enters the chart and lets go there, with what it carries.
    static bool dropOn(QWidget* target, const QMimeData* data) {
        QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // A drop is sent only after an accepted enter, mirroring Qt's drag protocol; a refused
        // enter returns false without a drop.
        if (!enter.isAccepted()) return false;
        QDropEvent e(QPointF(40, 40), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
        return e.isAccepted();
    }
    // This is false when no drag was ever started, for example after a press outside picture mode.
    bool drop() { return payload && dropOn(chart(), payload.get()); }
    void dragAndDrop(const QString& name) {
        pressOn(name);
        QVERIFY(drop());
    }
    // The folder must be set before Background is triggered, so the list fills from it.
    void openPictures(const PictureFolder& pics) {
        window->fileList().setFolder(pics.dir.path());
        backgroundAction(&*window)->trigger();
    }
    void typeTest() {
        // Four steps of lactate, heart rate and pace go into grid rows 0 to 3; calculateClicked
        // then has curve 1 to draw.
        const char* la[] = {"1.2", "1.9", "3.6", "6.8"};
        const char* hr[] = {"150", "172", "190", "205"};
        const char* pace[] = {"2.30", "2.10", "1.55", "1.45"};
        for (int i = 0; i < 4; ++i) {
            lactateBox(&*window, i)->setText(la[i]);
            heartRateBox(&*window, i)->setText(hr[i]);
            speedBox(&*window, i)->setText(pace[i]);
        }
    }
    // The pixel of the chart under chart point (x, y).
    QPoint devicePoint(double x, double y) {
        // The surface's scale converts chart units to device pixels, and the result is rounded to
        // the nearest pixel.
        const chart::DevicePoint d = chart()->surface().toDevice(x, y);
        return QPoint(qRound(d.x), qRound(d.y));
    }
};

// Only exact colour matches count, so anti-aliased edges are not included.
int pixelsOf(const QImage& image, const QColor& c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == c;
    return n;
}

}  // namespace

class ChartPictureTest : public QObject {
    Q_OBJECT
private slots:
    void backgroundOpensPictureMode();
    void stretchedDropLiesUnderTheDrawing();
    void dropAtThePicturesOwnSize();
    void secondDropReplacesTheFirst();
    void dropIgnoredWhileTheGridHoldsData();
    void noDragInDatabaseMode();
    void badPictureFiles_data();
    void badPictureFiles();
    void pointerShowsTheFrozenCurve();
    void pointerReadOutRunsAgainDuringItsWait();
    void pointerIgnoredWhileNotFrozen();
};

void ChartPictureTest::backgroundOpensPictureMode() {
    PictureFolder pics;
    Shown s;
    QVERIFY(s.exposed());
    s.openPictures(pics);
    QVERIFY(s.window->fileList().listsPictures());
    QVERIFY(fileListFrame(s)->isVisible());
    QCOMPARE(fileListFrame(s)->caption(), QString("Drag drop"));
    QStringList listed;
    for (int i = 0; i < fileList(s)->count(); ++i) listed << fileList(s)->item(i)->text();
    // Only the .bmp names are listed, sorted; broken.bmp and text.bmp are listed by name whatever
    // their content, and notes.txt is left out.
    QCOMPARE(listed, QStringList({"broken.bmp", "horse.bmp", "temp.bmp", "text.bmp"}));
    QCOMPARE(s.window->fileList().folder(), QFileInfo(pics.dir.path()).absoluteFilePath());  // the folder stays

    s.pressOn("horse.bmp");
    // One press must start exactly one drag.
    QCOMPARE(s.drags, 1);
    QVERIFY(s.payload->hasFormat(chart::ChartBox::kControlFormat));
    // The payload carries the object name of the drag label control, not the file's path.
    QCOMPARE(s.payload->data(chart::ChartBox::kControlFormat), QByteArray("Label73"));
    QCOMPARE(fileList(s)->currentItem()->text(), QString("horse.bmp"));
    // The dragged label is placed in twips: left 400, width 200, 200 below the press.
    const QRect item = fileList(s)->visualItemRect(fileList(s)->currentItem());
    const int h = QFontMetrics(s.window->font()).height();
    // The label's top is the press point plus px(200) minus half the font height, which centres
    // the label vertically on a point 200 twips below the press.
    QCOMPARE(pictureDragLabel(s)->geometry(), QRect(px(400), item.center().y() + px(200) - h / 2, px(200), h));
}

void ChartPictureTest::stretchedDropLiesUnderTheDrawing() {
    PictureFolder pics;
    const QByteArray usersTemp = pics.read("temp.bmp");
    const QStringList before = pics.names();
    Shown s;
    QVERIFY(s.exposed());
    QVERIFY(s.window->chartPanel().stretchesPictures());
    // The start-up size is captured before the drop; a stretched drop must not change it.
    const QSize startUp(s.window->chartPanel().startSize().width(), s.window->chartPanel().startSize().height());
    s.openPictures(pics);
    s.dragAndDrop("horse.bmp");

    QCOMPARE(s.window->chartPanel().testPicture(), QString("horse.bmp"));
    QCOMPARE(s.window->chartPanel().droppedPicture(), QString("horse.bmp"));
    QVERIFY(s.window->chartPanel().pictureDropped());
    QVERIFY(!fileListFrame(s)->isVisible());
    QCOMPARE(s.chart()->size(), startUp);
    QImage shot = s.chart()->snapshot();
    QCOMPARE(shot.size(), startUp);
    // The corners and the centre are all kPicture, which shows that the 100 x 50 picture was
    // stretched over the whole chart.
    for (QPoint p : {QPoint(0, 0), QPoint(startUp.width() / 2, startUp.height() / 2),
                     QPoint(startUp.width() - 1, startUp.height() - 1)})
        QCOMPARE(shot.pixelColor(p), kPicture);
    // No scratch file is left, and the user's own temp.bmp is untouched.
    QCOMPARE(pics.names(), before);
    QCOMPARE(pics.read("temp.bmp"), usersTemp);

    // The next calculation clears the drawing and draws over the picture.
    s.typeTest();
    s.window->calculateClicked();
    shot = s.chart()->snapshot();
    QVERIFY(pixelsOf(shot, chart::toQColor(chart::paletteColour(12))) > 0);  // heart rate
    QVERIFY(pixelsOf(shot, chart::toQColor(chart::paletteColour(9))) > 0);   // lactate
    // More than half of the chart is still picture after drawing, so the curves lie on top of it
    // and do not replace it.
    QVERIFY(pixelsOf(shot, kPicture) > shot.width() * shot.height() / 2);    // the picture between

    // Clear screen takes the picture away and forgets its name.
    s.window->clearScreen();
    QVERIFY(s.chart()->backgroundPicture().isNull());
    QVERIFY(!s.window->chartPanel().pictureDropped());
    QCOMPARE(s.window->chartPanel().testPicture(), QString());
    QCOMPARE(pixelsOf(s.chart()->snapshot(), kPicture), 0);
}

void ChartPictureTest::dropAtThePicturesOwnSize() {
    PictureFolder pics;
    Shown s;
    QVERIFY(s.exposed());
    // The "Yes" action turns stretching off, which is checked on the next line.
    adjustFrameOnAction(s)->trigger();  // "Yes": the frame follows the picture
    QVERIFY(!s.window->chartPanel().stretchesPictures());
    s.openPictures(pics);
    s.dragAndDrop("horse.bmp");
    // In own-size mode the chart itself takes the picture's 100 x 50 size.
    QCOMPARE(s.chart()->size(), QSize(100, 50));
    QCOMPARE(s.chart()->backgroundPicture().size(), QSize(100, 50));
    // (99, 49) is the picture's bottom-right pixel.
    QCOMPARE(s.chart()->snapshot().pixelColor(99, 49), kPicture);
    QCOMPARE(s.window->chartPanel().testPicture(), QString("horse.bmp"));

    // "No" stretches again; Clear screen restores the start-up size.
    adjustFrameOffAction(s)->trigger();
    QVERIFY(s.window->chartPanel().stretchesPictures());
    // Turning stretching back on does not resize a picture that is already shown; only Clear
    // screen does.
    QCOMPARE(s.chart()->size(), QSize(100, 50));  // a picture already shown stays
    s.window->clearScreen();
    QCOMPARE(s.chart()->size(), QSize(s.window->chartPanel().startSize().width(), s.window->chartPanel().startSize().height()));
}

void ChartPictureTest::secondDropReplacesTheFirst() {
    PictureFolder pics;
    Shown s;
    QVERIFY(s.exposed());
    s.openPictures(pics);
    s.dragAndDrop("horse.bmp");
    // The drop hides the file list, so Background is triggered again to bring it back for the
    // second drag.
    backgroundAction(s)->trigger();
    s.dragAndDrop("temp.bmp");
    QCOMPARE(s.window->chartPanel().testPicture(), QString("temp.bmp"));
    QCOMPARE(s.window->chartPanel().droppedPicture(), QString("temp.bmp"));
    const QImage shot = s.chart()->snapshot();
    // (300, 150) lies outside horse.bmp's 100 x 50 area, so finding temp.bmp's colour there shows
    // that the 10 x 10 picture was stretched over the chart.
    QCOMPARE(shot.pixelColor(300, 150), QColor(1, 2, 3));  // stretched to the chart
    QCOMPARE(pixelsOf(shot, kPicture), 0);
}

void ChartPictureTest::dropIgnoredWhileTheGridHoldsData() {
    // Each pass builds its own folder and window, so the lactate pass leaves nothing behind for
    // the heart-rate pass.
    for (TextBox* (*box)(InWindow, int) : {lactateBox, heartRateBox}) {
        PictureFolder pics;
        Shown s;
        QVERIFY(s.exposed());
        s.openPictures(pics);
        // One value in the first row of either column is enough to block the drop.
        box(s, 0)->setText("0.1");
        s.pressOn("horse.bmp");
        // The result is not checked, because the drop may be refused at enter or at drop; the
        // state checks below cover both.
        s.drop();
        QVERIFY(s.chart()->backgroundPicture().isNull());
        QCOMPARE(pixelsOf(s.chart()->snapshot(), kPicture), 0);
        QVERIFY(!s.window->chartPanel().pictureDropped());
        QCOMPARE(s.window->chartPanel().testPicture(), QString());
        // droppedPicture keeps "dummy.jpg", the name it holds while no drop has been taken.
        QCOMPARE(s.window->chartPanel().droppedPicture(), QString("dummy.jpg"));
        // The file list stays open after the refused drop.
        QVERIFY(fileListFrame(s)->isVisible());
    }
}

void ChartPictureTest::noDragInDatabaseMode() {
    PictureFolder pics;
    // An empty .mdb file gives the database list an entry to press on.
    pics.write("tests.mdb", "");
    Shown s;
    QVERIFY(s.exposed());
    s.openPictures(pics);
    databaseListAction(s)->trigger();
    QVERIFY(!s.window->fileList().listsPictures());
    s.pressOn("tests.mdb");
    QCOMPARE(s.drags, 0);
    // A drop of something else than a control is refused by the chart.
    QMimeData files;
    // This data carries file URLs but not the control format that a list drag carries.
    files.setUrls({QUrl::fromLocalFile(pics.path("horse.bmp"))});
    QVERIFY(!Shown::dropOn(s.chart(), &files));
    QVERIFY(s.chart()->backgroundPicture().isNull());
    QVERIFY(!s.window->chartPanel().pictureDropped());
}

void ChartPictureTest::badPictureFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stretch");
    // Every bad file is tried in both stretch modes, which gives eight rows.
    for (bool stretch : {true, false}) {
        const QByteArray mode = stretch ? " stretched" : " own size";
        QTest::newRow("missing" + mode) << "gone.bmp" << stretch;
        QTest::newRow("corrupt" + mode) << "broken.bmp" << stretch;
        QTest::newRow("not a picture" + mode) << "text.bmp" << stretch;
        QTest::newRow("too large" + mode) << "huge.bmp" << stretch;
    }
}

void ChartPictureTest::badPictureFiles() {
    QFETCH(QString, name);
    QFETCH(bool, stretch);
    PictureFolder pics;
    // gone.bmp exists when the list is filled and is removed after the press, so the file is
    // missing at drop time.
    pics.write("gone.bmp", "");
    {
        // A valid bitmap header that claims 20000 x 20000 pixels.
        QImage small(8, 8, QImage::Format_RGB32);
        small.fill(Qt::white);
        small.save(pics.path("huge.bmp"), "BMP");
        QByteArray bytes = pics.read("huge.bmp");
        const qint32 side = 20000;
        // Offsets 18 and 22 are the width and height fields of the bitmap's info header, so the
        // small file claims a huge size.
        memcpy(bytes.data() + 18, &side, 4);
        memcpy(bytes.data() + 22, &side, 4);
        pics.write("huge.bmp", bytes);
    }
    Shown s;
    QVERIFY(s.exposed());
    // The good drop uses own size, so the chart becomes 100 x 50, and the replacement by the bad
    // file can be seen.
    s.window->chartPanel().setStretchPictures(false);
    s.openPictures(pics);
    s.dragAndDrop("horse.bmp");  // a picture that the bad one replaces
    QCOMPARE(s.chart()->backgroundPicture().size(), QSize(100, 50));
    s.window->chartPanel().setStretchPictures(stretch);
    backgroundAction(s)->trigger();
    s.pressOn(name);
    QFile::remove(pics.path("gone.bmp"));
    // The drop of a bad file is still accepted; the checks below show the picture was cleared and
    // the name recorded.
    QVERIFY(s.drop());

    QVERIFY(s.chart()->backgroundPicture().isNull());
    QCOMPARE(pixelsOf(s.chart()->snapshot(), kPicture), 0);
    QCOMPARE(s.window->chartPanel().testPicture(), name);
    QCOMPARE(s.window->chartPanel().droppedPicture(), name);
    QVERIFY(s.window->chartPanel().pictureDropped());
    QVERIFY(!fileListFrame(s)->isVisible());
    // Whatever size the file claims, the chart's width never goes past kMaxPictureSide.
    QVERIFY(s.chart()->width() <= chart::ChartBox::kMaxPictureSide);
    // The chart keeps working.
    s.typeTest();
    s.window->calculateClicked();
    QVERIFY(pixelsOf(s.chart()->snapshot(), chart::toQColor(chart::paletteColour(12))) > 0);
}

void ChartPictureTest::pointerShowsTheFrozenCurve() {
    Shown s;
    QVERIFY(s.exposed());
    Label* label = pointerReadOut(s);
    QVERIFY(s.chart()->hasMouseTracking());
    // Freeze curve is ticked before the calculation, so the frozen table is filled.
    freezeCheck(s)->setValue(1);
    s.typeTest();
    s.window->calculateClicked();
    const evaluation::FrozenPoints& t = evaluation::EvaluationTestAccess{s.window->evaluation()}.frozenPoints();
    // Index 1 holds the x coordinate and index 2 the y coordinate (see the move below), then come
    // the step, the curve row and the kind; a non-zero value shows the table was filled.
    QVERIFY(t.at(1, 1, 0, 1) != 0);

    struct Seen {
        bool visible;
        QString caption;
        QPoint pos;
    };
    std::vector<Seen> seen;
    // Each change to the label is recorded with its visibility, caption and position at that
    // moment.
    label->onChange = [&] { seen.push_back({label->isVisible(), label->caption(), label->pos()}); };
    for (int kind = 1; kind <= 2; ++kind)
        for (int step = 1; step <= 3; ++step) {
            // Table values are ten times chart units; for example, 60 becomes 6.0.
            const QPoint p = s.devicePoint(t.at(1, step, 0, kind) / 10.0, t.at(2, step, 0, kind) / 10.0);
            label->setCaption("");
            // seen is emptied after the caption is cleared, so the clearing is not counted and
            // only the move's change is recorded.
            seen.clear();
            QTest::mouseMove(s.chart(), p);
            // Each move onto a step point causes exactly one change.
            QCOMPARE(int(seen.size()), 1);
            QVERIFY(seen[0].visible);
            // The caption is the curve's row index plus one, right-aligned in five characters; row
            // 0 gives "    1".
            QCOMPARE(seen[0].caption, QString("    1"));
            QCOMPARE(seen[0].pos, p);
            // The read-out waits inside the mouse move and hides itself before the move returns.
            QVERIFY(!label->isVisible());  // hidden when the wait is over
        }
    // A place with no step point shows nothing.
    seen.clear();
    // This point has no step point near it.
    QTest::mouseMove(s.chart(), s.devicePoint(14.5, 11.5));
    QVERIFY(seen.empty());
    QVERIFY(!label->isVisible());
}

void ChartPictureTest::pointerReadOutRunsAgainDuringItsWait() {
    Shown s;
    QVERIFY(s.exposed());
    Label* label = pointerReadOut(s);
    freezeCheck(s)->setValue(1);
    // The scale is fixed, so the hand-written table entries below map to known device points.
    s.chart()->surface().setScale(3, 13, 16, -3);
    evaluation::FrozenPoints& t = evaluation::EvaluationTestAccess{s.window->evaluation()}.frozenPoints();
    t.at(1, 1, 0, 2) = 60;  // curve 1 lactate at (6, 3)
    t.at(2, 1, 0, 2) = 30;
    t.at(1, 2, 4, 1) = 100;  // curve 5 heart rate at (10, 8)
    t.at(2, 2, 4, 1) = 80;
    const QPoint first = s.devicePoint(6.0, 3.0);
    // This point is slightly off (10, 8), and the expected "    5" shows it still counts as a hit
    // on that point.
    const QPoint second = s.devicePoint(10.03, 8.03);

    QStringList captions;
    label->onChange = [&] {
        captions << label->caption();
        if (label->caption() == "    1")
            // Runs while the first read-out waits.
            QTimer::singleShot(0, s.chart(), [&] {
                // This nested move shows curve 5 while curve 1's read-out is still waiting; the
                // label is already hidden when the move returns.
                QTest::mouseMove(s.chart(), second);
                captions << (label->isVisible() ? "visible" : "hidden");
            });
    };
    QTest::mouseMove(s.chart(), first);
    // The order is: the first caption, the nested caption, then "hidden" recorded after the nested
    // move returned.
    QCOMPARE(captions, QStringList({"    1", "    5", "hidden"}));
    QVERIFY(!label->isVisible());
}

void ChartPictureTest::pointerIgnoredWhileNotFrozen() {
    Shown s;
    QVERIFY(s.exposed());
    s.typeTest();
    s.window->calculateClicked();  // curve 1 in row 0, "Freeze curve" unticked
    const evaluation::FrozenPoints& t = evaluation::EvaluationTestAccess{s.window->evaluation()}.frozenPoints();
    QVERIFY(t.at(1, 1, 0, 1) != 0);
    bool changed = false;
    pointerReadOut(s)->onChange = [&] { changed = true; };
    // With Freeze curve unticked, a move onto the calculated point changes nothing.
    QTest::mouseMove(s.chart(), s.devicePoint(t.at(1, 1, 0, 1) / 10.0, t.at(2, 1, 0, 1) / 10.0));
    QVERIFY(!changed);
    // Ticking clears the table: the cleared entries hit nowhere on the chart.
    freezeCheck(s)->setValue(1);
    // None of the four places, two raw pixels and two chart points, may show the read-out after
    // the table has been cleared.
    for (QPoint p : {QPoint(0, 0), QPoint(1, 1), s.devicePoint(3, 0), s.devicePoint(4, 0)}) QTest::mouseMove(s.chart(), p);
    QVERIFY(!changed);
}

QTEST_MAIN(ChartPictureTest)
#include "chart_picture_test.moc"
