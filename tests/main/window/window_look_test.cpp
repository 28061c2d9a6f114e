// The window as a user sees it: no visible control covers another, every
// caption fits its control in the font in use, panels hide what lies under
// them and headings stand over their columns.
#include <QAbstractItemView>
#include <QApplication>
#include <QImageReader>
#include <QMenuBar>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>
#include <set>

#include "window/programstyle.h"
#include "support/waits.h"
#include "support/started.h"
#include "window/layout.h"

using namespace harvel;
using namespace harvel::test;

namespace {

// Overlaps the design wants: a frame that hides a label or box under it.
const std::set<std::pair<QString, QString>> kDesignedOverlaps = {
    {"Frame4", "Label70"},  // the caption lies under the history area
    {"Frame7", "Text62"},   // the relay box of the import lies under the probe panel
};

// The panels opened on demand lie over the top left of the window.
const std::set<QString> kPanelsOverTheWindow = {"fillista", "Frame5", "SSFrame3", "Frame1", "Frame2"};

bool isControl(const QWidget* w) { return !w->objectName().isEmpty() && !w->objectName().startsWith("qt_"); }

// The width a control needs for its caption in its own font, or 0 when it
// shows none.
int neededWidth(QWidget* w, QString& caption) {
    const QFontMetrics m(w->font());
    if (auto* h = dynamic_cast<layout::HeadingLabel*>(w)) {
        int widest = 0;
        for (const QString& line : h->lines()) widest = std::max(widest, m.horizontalAdvance(line));
        caption = h->text();
        return h->wordWrap() ? widest : m.horizontalAdvance(h->text());
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        caption = l->text();
        return m.horizontalAdvance(caption.trimmed()) + 2 * l->frameWidth();
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        caption = b->text();
        if (caption.isEmpty()) return 0;
        const int text = m.horizontalAdvance(QString(caption).remove('&'));
        if (qobject_cast<QPushButton*>(w)) return text + 2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin);
        const int indicator = w->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                              w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        return text + indicator;
    }
    return 0;
}

// Pixels of a text in a pure colour, anti-aliased.
bool redInk(const QColor& p) { return p.red() - std::max(p.green(), p.blue()) > 100; }

// The left edges of the red headings in a band of a picture: the runs of red
// columns, parted at the count - 1 widest gaps.
std::vector<int> headingLefts(const QImage& picture, int top, int bottom, int count) {
    std::vector<int> inked;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (redInk(picture.pixelColor(x, y))) {
                inked.push_back(x);
                break;
            }
    if (inked.empty()) return {};
    std::vector<std::pair<int, std::size_t>> gaps;  // width, index of the run's first column
    for (std::size_t i = 1; i < inked.size(); ++i)
        if (inked[i] - inked[i - 1] > 1) gaps.emplace_back(inked[i] - inked[i - 1], i);
    std::sort(gaps.begin(), gaps.end(), [](auto a, auto b) { return a.first > b.first; });
    std::vector<int> lefts{inked.front()};
    for (std::size_t g = 0; g + 1 < std::size_t(count) && g < gaps.size(); ++g) lefts.push_back(inked[gaps[g].second]);
    std::sort(lefts.begin(), lefts.end());
    return lefts;
}

struct Shown {
    Started s;
    Shown() {
        s.window->resize(px(15135), px(10800) + s.window->menuBar()->sizeHint().height());
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    }
    QImage grab() {
        QApplication::processEvents();
        return s.window->grab().toImage();
    }
    QRect inWindow(const QWidget* w) const { return QRect(w->mapTo(s.window.get(), QPoint(0, 0)), w->size()); }
};

// Step and zone elements, for a table of finders.
Label* zoneCell0(InWindow w) { return zoneCell(w, 0); }
TextBox* lactateBox0(InWindow w) { return lactateBox(w, 0); }
}  // namespace

class WindowLookTest : public QObject {
    Q_OBJECT

private slots:
    void nothingCoveredNorCut_data();
    void nothingCoveredNorCut();
    void panelsHideWhatLiesUnder();
    void headingsStandOverTheirColumns_data();
    void headingsStandOverTheirColumns();
    void deferredIconsAreReadOnceWhenDrawn();
    void headingsPartAtThreeSpaces_data();
    void headingsPartAtThreeSpaces();
    void smallScreenReachesEveryControl();
    void quietControlsAndPlatformPaths();
    void valueListDropsBelowItsBox();
    void windowIconIsTheLogo_data();
    void windowIconIsTheLogo();
};

void WindowLookTest::nothingCoveredNorCut_data() {
    QTest::addColumn<ActionFinder>("opened");  // the menu item that opens a panel, or none
    QTest::newRow("started") << ActionFinder(nullptr);
    QTest::newRow("Screen") << ActionFinder(screenStyleAction);
    QTest::newRow("Printer") << ActionFinder(printerStyleAction);
    QTest::newRow("Database list") << ActionFinder(databaseListAction);
    QTest::newRow("Create") << ActionFinder(createDatabaseAction);
    QTest::newRow("Background") << ActionFinder(backgroundAction);
}

void WindowLookTest::nothingCoveredNorCut() {
    QFETCH(ActionFinder, opened);
    Shown w;
    if (opened) opened(w.s)->trigger();
    // The dates of two tests of one day differ only in the time of day.
    historyCell(w.s, History::Date, 0)->setCaption("2026-12-16 09:05:30");
    historyCell(w.s, History::Date, 1)->setCaption("2026-12-16 17:45:10");
    QApplication::processEvents();
    QStringList faults;
    const QList<QWidget*> all = w.s.window->findChildren<QWidget*>();
    for (QWidget* c : all) {
        if (!isControl(c) || !c->isVisible()) continue;
        QString caption;
        const int needed = neededWidth(c, caption);
        if (needed > c->width())
            faults << QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(c->objectName(), caption).arg(needed).arg(c->width());
        if (auto* h = dynamic_cast<layout::HeadingLabel*>(c); h && h->wordWrap()) {
            const int tall = int(h->lines().size()) * h->fontMetrics().lineSpacing();
            if (tall > h->height()) faults << QStringLiteral("%1 lines need %2 px, has %3").arg(c->objectName()).arg(tall).arg(h->height());
        }
        // The siblings above it in the stacking order cover it.
        const QWidget* parent = c->parentWidget();
        bool above = false;
        for (QObject* o : parent->children()) {
            if (o == c) {
                above = true;
                continue;
            }
            auto* other = qobject_cast<QWidget*>(o);
            if (!above || !other || !isControl(other) || !other->isVisible()) continue;
            // Neighbours may share their border line, as the step grid's boxes do.
            const QRect shared = other->geometry().intersected(c->geometry());
            if (shared.width() <= 1 || shared.height() <= 1) continue;
            if (kDesignedOverlaps.count({other->objectName(), c->objectName()})) continue;
            if (kPanelsOverTheWindow.count(other->objectName())) continue;
            faults << QStringLiteral("%1 covers %2").arg(other->objectName(), c->objectName());
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

void WindowLookTest::panelsHideWhatLiesUnder() {
    // What the panel shows is the same whether the control under it is
    // there or not.
    struct Panel { QAction* (*menu)(InWindow); Frame* (*frame)(InWindow); WidgetFinder under; };
    for (const Panel p : {Panel{databaseListAction, fileListFrame, asWidget<nameBox>},
                          {backgroundAction, fileListFrame, asWidget<zoneCell0>},
                          {createDatabaseAction, createDatabasePanel, asWidget<nameBox>},
                          {printerStyleAction, printerPanel, asWidget<lactateBox0>},
                          {databaseListAction, fileListFrame, asWidget<historyFrame>}}) {
        Shown w;
        nameBox(w.s)->setText("BLIXT OF THE NORTH");
        maxHeartRateBox(w.s)->setText("220");
        for (int i = 0; i < 6; ++i) lactateBox(w.s, i)->setText("8.8");
        p.menu(w.s)->trigger();
        Frame* frame = p.frame(w.s);
        QVERIFY2(frame->isVisible(), qPrintable(frame->objectName()));
        const QRect area = w.inWindow(frame);
        const QImage with = w.grab().copy(area);
        QWidget* under = p.under(w.s);
        under->hide();
        const QImage without = w.grab().copy(area);
        QVERIFY2(with == without,
                 qPrintable(QStringLiteral("%1 shows %2").arg(frame->objectName(), under->objectName())));
    }
}

void WindowLookTest::headingsStandOverTheirColumns_data() {
    QTest::addColumn<OptionFinder>("unit");
    QTest::addColumn<QList<History>>("columns");
    using H = History;
    const QList<H> speed{H::Date, H::SpeedAt200, H::SpeedAt200Percent, H::SpeedAt2, H::SpeedAt2Percent, H::SpeedAt4,
                         H::SpeedAt4Percent, H::HeartRateAt2, H::HeartRateAt2Percent, H::HeartRateAt4,
                         H::HeartRateAt4Percent};
    QTest::newRow("speed") << OptionFinder(minPerKmOption) << speed;
    QTest::newRow("recovery") << OptionFinder(recoveryOption)
                              << speed + QList<H>{H::HeartRateAt5, H::HeartRateAt5Percent, H::HeartRateAt10,
                                                  H::HeartRateAt10Percent, H::HeartRateAt20, H::HeartRateAt20Percent};
}

void WindowLookTest::deferredIconsAreReadOnceWhenDrawn() {
    ProgramStyle style;
    for (QStyle::StandardPixmap kind : {QStyle::SP_DirOpenIcon, QStyle::SP_ToolBarHorizontalExtensionButton}) {
        const QIcon deferred = style.standardIcon(kind);
        const QIcon direct = style.baseStyle()->standardIcon(kind);
        QCOMPARE(deferred.availableSizes(), direct.availableSizes());
        QCOMPARE(deferred.pixmap(16).toImage(), direct.pixmap(16).toImage());
        QCOMPARE(deferred.pixmap(QSize(32, 32), 2.0).toImage(), direct.pixmap(QSize(32, 32), 2.0).toImage());
    }
    int reads = 0;
    const QIcon picture = deferredIcon([&reads] {
        ++reads;
        QPixmap p(8, 8);
        p.fill(Qt::red);
        return QIcon(p);
    });
    QCOMPARE(reads, 0);
    const QIcon copy = picture;
    QCOMPARE(copy.pixmap(8).toImage().pixelColor(4, 4), QColor(Qt::red));
    QCOMPARE(picture.actualSize(QSize(16, 16)), QSize(8, 8));
    QCOMPARE(reads, 1);
}

void WindowLookTest::headingsPartAtThreeSpaces_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("headings");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("spaces only") << "      " << QStringList{};
    QTest::newRow("one heading") << "  Date  " << QStringList{"Date"};
    QTest::newRow("two spaces stay inside") << "Hr  (b/min)" << QStringList{"Hr  (b/min)"};
    QTest::newRow("three spaces part") << "Date   V200" << QStringList{"Date", "V200"};
    QTest::newRow("long runs and ends") << "     Date      V200  %     V2   " << QStringList{"Date", "V200  %", "V2"};
}

void WindowLookTest::headingsPartAtThreeSpaces() {
    QFETCH(QString, caption);
    QFETCH(QStringList, headings);
    QCOMPARE(layout::headingsOf(caption), headings);
}

void WindowLookTest::headingsStandOverTheirColumns() {
    QFETCH(OptionFinder, unit);
    QFETCH(QList<History>, columns);
    Shown w;
    unit(w.s)->click();
    const QImage picture = w.grab();
    auto* frame = historyFrame(w.s);
    const QRect area = w.inWindow(frame);
    const int firstRow = w.inWindow(historyCell(w.s, History::Date, 0)).top();
    const std::vector<int> lefts = headingLefts(picture.copy(area.left(), area.top(), area.width(), firstRow - area.top()),
                                                0, firstRow - area.top(), int(columns.size()));
    QCOMPARE(int(lefts.size()), int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        const Label* column = historyCell(w.s, columns[i], 0);
        const QRect cell = column->geometry();
        QVERIFY2(lefts[std::size_t(i)] >= cell.left() && lefts[std::size_t(i)] <= cell.right(),
                 qPrintable(QStringLiteral("%1: heading at %2, cells %3..%4")
                                .arg(column->objectName())
                                .arg(lefts[std::size_t(i)])
                                .arg(cell.left()).arg(cell.right())));
    }
    // The caption itself stays the designed header.
    const bool recovery = unit == OptionFinder(recoveryOption);
    QVERIFY(historyFrame(w.s)->caption().startsWith(recovery ? "     Date" : "       Date"));
}

void WindowLookTest::smallScreenReachesEveryControl() {
    Started s;
    s.window->show();
    s.window->resize(1024, 600);
    auto* scroller = qobject_cast<QScrollArea*>(s.window->centralWidget());
    QVERIFY(scroller);
    QApplication::processEvents();
    QCOMPARE(s.window->height(), 600);
    for (Button* button : {calculateButton(s), clearScreenButton(s), printButton(s), exitButton(s)}) {
        scroller->ensureWidgetVisible(button);
        QApplication::processEvents();
        const QRect shown(button->mapTo(scroller->viewport(), QPoint(0, 0)), button->size());
        QVERIFY2(scroller->viewport()->rect().contains(shown), qPrintable(button->objectName()));
    }
}

void WindowLookTest::quietControlsAndPlatformPaths() {
    Started s;
    // Tab never stops on the relay box of the import.
    QCOMPARE(importRelayBox(s)->focusPolicy(), Qt::NoFocus);
    // The create panel asks for a path of this platform and starts with one.
    QCOMPARE(createDatabasePanel(s)->caption(), QString("Create Database (/folder/name)"));
    QCOMPARE(createPathBox(s)->text(), QDir(s.folder.path()).absoluteFilePath("Start"));
    // The folder list shows the path down to the open folder, the open one chosen.
    QDir(s.folder.path()).mkdir("Stable tests");
    FileListPanel& files = s.window->fileList();
    openMenuPanels(s.window.get());
    files.setFolder(s.folder.path());
    auto* folders = folderList(s);
    QStringList shown;
    for (int i = 0; i < folders->count(); ++i) shown << folders->item(i)->text();
    QStringList expected{"/"};
    for (const QString& part : QDir(s.folder.path()).absolutePath().split('/', Qt::SkipEmptyParts)) expected << part;
    expected << "Stable tests";
    QCOMPARE(shown, expected);
    QCOMPARE(folders->currentItem()->text(), QDir(s.folder.path()).dirName());
    // A double click on a folder of the path opens it.
    folders->setCurrentItem(folders->item(0));
    folders->onDblClick();
    QCOMPARE(files.folder(), QString("/"));
}

void WindowLookTest::valueListDropsBelowItsBox() {
    Shown w;
    auto* values = valueList(w.s);
    QVERIFY(values->isEditable());
    values->addItems({"Bella", "Blixt"});
    values->setEditText("Bl");
    values->show();
    values->showPopup();
    QAbstractItemView* list = values->view();
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), kEventWaitMs);
    QCOMPARE(list->model()->rowCount(), 2);
    // The list of a box that is typed in opens under the box, not over it.
    QVERIFY(list->window()->geometry().top() >= values->mapToGlobal(QPoint(0, values->height())).y() - 1);
    values->hidePopup();
    QCOMPARE(values->text(), QString("Bl"));
}

void WindowLookTest::windowIconIsTheLogo_data() {
    QTest::addColumn<QImage>("logo");  // none: the shipped logo
    QImage odd(3, 2, QImage::Format_RGB32);  // rows padded in the file
    for (int y = 0; y < odd.height(); ++y)
        for (int x = 0; x < odd.width(); ++x) odd.setPixel(x, y, qRgb(40 * x, 90 * y, 200 - 30 * x));
    QTest::newRow("shipped") << QImage();
    QTest::newRow("odd width") << odd;
    QTest::newRow("palette") << odd.convertToFormat(QImage::Format_Indexed8);  // read by Qt
}

void WindowLookTest::windowIconIsTheLogo() {
    QFETCH(QImage, logo);
    ProgramFolder folder;
    if (!logo.isNull()) QVERIFY(logo.save(folder.path("Harvel_Logo.bmp"), "BMP"));
    QImageReader qtReader(folder.path("Harvel_Logo.bmp"), "bmp");
    const QImage expected = qtReader.read().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!expected.isNull());
    MainWindow window(folder.path());
    const QImage icon = window.windowIcon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(icon == expected);
}

QTEST_MAIN(WindowLookTest)
#include "window_look_test.moc"
