// The "Screen" and "Printer" panels on the offscreen window: opening and
// closing, the form defaults, the colour previews at start-up and while the
// user types, and the values taking effect in the next drawing. A panel's
// controls are made when it first opens; its values and previews are the
// same as if they had been there from the start.
#include <QAction>
#include <QtTest>

#include "chart/chartbox.h"
#include "chart/style.h"
#include "support/started.h"
#include "window/mainwindow.h"

using namespace harvel;
using namespace harvel::test;
using harvel::test::ProgramFolder;
using harvel::test::Started;

namespace {

QColor paletteQColor(int index) { return chart::toQColor(chart::paletteColour(index)); }

QColor fillOf(QWidget* w) { return w->palette().color(QPalette::Window); }
QColor textOf(QWidget* w) { return w->palette().color(QPalette::WindowText); }
QColor chartBackground(const Started& s) { return chart::toQColor(control<chart::ChartBox>(&*s.window, "lakta")->backgroundColour()); }

// The shipped settings with one line replaced (line numbers from 1).
QByteArray settingsWith(int line, const QByteArray& value) {
    QFile f(HARVEL_SOURCE_DIR "/assets/def4.txt");
    f.open(QIODevice::ReadOnly);
    QList<QByteArray> lines = f.readAll().split('\n');
    lines[line - 1] = value + "\r";
    return lines.join('\n');
}

int pixelsOf(const QImage& image, const QColor& c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == c;
    return n;
}

void typeTest(const Started& s) {
    const char* la[] = {"1.2", "1.9", "3.6", "6.8"};
    const char* hr[] = {"150", "172", "190", "205"};
    const char* pace[] = {"2.30", "2.10", "1.55", "1.45"};
    for (int i = 0; i < 4; ++i) {
        lactateBox(&*s.window, i)->setText(la[i]);
        heartRateBox(&*s.window, i)->setText(hr[i]);
        speedBox(&*s.window, i)->setText(pace[i]);
    }
}

}  // namespace

class StylePanelsTest : public QObject {
    Q_OBJECT
private slots:
    void formDefaults();
    void menusOpenAndCloseThePanels();
    void startUpPreviewsFollowTheDefaults();
    void startUpPreviewsFollowTheSettingsFile();
    void typedColourPreviews_data();
    void typedColourPreviews();
    void typingIntoTheBackgroundBox();
    void valuesTakeEffectInTheNextDrawing();
};

void StylePanelsTest::formDefaults() {
    ProgramFolder folder;
    MainWindow w(folder.path());
    QVERIFY(!w.findChild<QWidget*>("Frame1") && !w.findChild<QWidget*>("Frame2"));
    for (const chart::StyleBoxInfo& b : chart::styleBoxes()) QCOMPARE(w.styleText(b.box), QString(b.formDefault));
    openMenuPanels(&w);
    for (const chart::StyleBoxInfo& b : chart::styleBoxes()) {
        auto* box = w.findChild<TextBox*>(b.box);
        QVERIFY2(box, b.box);
        QCOMPARE(box->text(), QString(b.formDefault));
        if (b.preview != chart::PreviewKind::None) QVERIFY2(w.findChild<QWidget*>(b.previewTarget), b.previewTarget);
    }
    // Every text box of the two panels is a style value.
    QCOMPARE(control<Frame>(&w, "Frame1")->findChildren<TextBox*>().size() +
                 control<Frame>(&w, "Frame2")->findChildren<TextBox*>().size(),
             qsizetype(28));
}

void StylePanelsTest::menusOpenAndCloseThePanels() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    QVERIFY(!s.find("Frame1") && !s.find("Frame2"));
    QCOMPARE(action(&*s.window, QString::fromUtf8("Skärm"))->text(), QString("Screen"));
    QCOMPARE(action(&*s.window, "Skrivare")->text(), QString("Printer"));

    action(&*s.window, QString::fromUtf8("Skärm"))->trigger();
    QWidget* screen = s.find("Frame1");
    QVERIFY(screen->isVisible());
    QVERIFY(!s.find("Frame2"));
    // Typed into the open panel, a value shows in the box at once.
    auto* width = s.find<TextBox>("Text22");
    width->selectAll();
    QTest::keyClicks(width, "5");
    QCOMPARE(s.window->styleText("Text22"), QString("5"));
    action(&*s.window, "Skrivare")->trigger();
    QWidget* printer = s.find("Frame2");
    auto* close2 = s.find<QPushButton>("Command13");
    QVERIFY(printer->isVisible());
    QVERIFY(close2->isEnabled());
    // Opened again, a panel is the same one.
    action(&*s.window, QString::fromUtf8("Skärm"))->trigger();
    QCOMPARE(s.window->findChildren<QWidget*>("Frame1").size(), qsizetype(1));

    s.box("Text22")->setText("3");
    QTest::mouseClick(s.find<QPushButton>("Command12"), Qt::LeftButton);
    QVERIFY(!screen->isVisible());
    QVERIFY(printer->isVisible());
    QTest::mouseClick(close2, Qt::LeftButton);
    QVERIFY(!printer->isVisible());
    // Closing keeps what was typed.
    QCOMPARE(s.box("Text22")->text(), QString("3"));
}

void StylePanelsTest::startUpPreviewsFollowTheDefaults() {
    Started s;
    QVERIFY(s.loaded);
    QCOMPARE(chartBackground(s), paletteQColor(2));
    openMenuPanels(&*s.window);
    const struct {
        const char* target;
        int colour;
    } fills[] = {{"Shape1", 9}, {"Shape2", 15}, {"Shape3", 12}, {"Shape4", 14},
                 {"Frame6", 2}, {"Frame8", 2},  {"Frame9", 7}},
      texts[] = {{"Label31", 1}, {"Label32", 4}, {"Label33", 0}, {"Label34", 0}, {"Label35", 4},
                 {"Label36", 1}, {"Label37", 1}, {"Label38", 4}, {"Label41", 2}, {"Label54", 12}};
    for (const auto& f : fills) QVERIFY2(fillOf(s.find(f.target)) == paletteQColor(f.colour), f.target);
    for (const auto& t : texts) QVERIFY2(textOf(s.find(t.target)) == paletteQColor(t.colour), t.target);
    QCOMPARE(chartBackground(s), paletteQColor(2));
}

void StylePanelsTest::startUpPreviewsFollowTheSettingsFile() {
    {
        const QByteArray settings = settingsWith(21, " 5 ");  // Text42
        Started s(&settings);
        QCOMPARE(chartBackground(s), paletteQColor(5));  // before the panel was ever opened
        openMenuPanels(&*s.window);
        QCOMPARE(fillOf(s.find("Frame8")), paletteQColor(5));
        QCOMPARE(chartBackground(s), paletteQColor(5));
    }
    {
        const QByteArray settings = settingsWith(20, "x");  // Text41 not a number
        Started s(&settings);
        QCOMPARE(s.box("Text41")->text(), QString("x"));
        QCOMPARE(fillOf(s.find("Frame6")), paletteQColor(2));  // as designed
    }
    {
        const QByteArray settings = settingsWith(28, " 12 ");  // Text59
        Started s(&settings);
        openMenuPanels(&*s.window);
        QCOMPARE(fillOf(s.find("Frame9")), paletteQColor(12));
    }
    {
        const QByteArray settings = settingsWith(23, "3");  // Text45: the heart-rate caption too
        Started s(&settings);
        openMenuPanels(&*s.window);
        QCOMPARE(fillOf(s.find("Shape3")), paletteQColor(3));
        QCOMPARE(textOf(s.find("Label54")), paletteQColor(3));
    }
}

void StylePanelsTest::typedColourPreviews_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("textColour");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour");  // -1: keeps the colour of "3"
    const struct {
        const char* box;
        const char* target;
        bool text;
    } boxes[] = {{"Text41", "Frame6", false}, {"Text59", "Frame9", false}, {"Text44", "Shape1", false},
                 {"Text43", "Shape2", false}, {"Text45", "Shape3", false}, {"Text46", "Shape4", false},
                 {"Text30", "Label31", true}, {"Text31", "Label32", true}, {"Text32", "Label33", true},
                 {"Text33", "Label34", true}, {"Text34", "Label35", true}, {"Text35", "Label36", true},
                 {"Text36", "Label37", true}, {"Text37", "Label38", true}, {"Text39", "Label41", true}};
    for (const auto& b : boxes) {
        const QByteArray n = b.box;
        QTest::newRow(n + " 4") << b.box << b.target << b.text << "4" << 4;
        QTest::newRow(n + " 13") << b.box << b.target << b.text << "13" << 13;
    }
    // Rounding and bad texts, on one box of each kind of target.
    for (const auto& b : {boxes[0], boxes[2], boxes[13]}) {
        const QByteArray n = b.box;
        QTest::newRow(n + " 4.5") << b.box << b.target << b.text << "4.5" << 4;
        QTest::newRow(n + " 5.5") << b.box << b.target << b.text << "5.5" << 6;
        QTest::newRow(n + " 16") << b.box << b.target << b.text << "16" << -1;
        QTest::newRow(n + " -1") << b.box << b.target << b.text << "-1" << -1;
        QTest::newRow(n + " word") << b.box << b.target << b.text << "blue" << -1;
        QTest::newRow(n + " empty") << b.box << b.target << b.text << "" << -1;
        QTest::newRow(n + " huge") << b.box << b.target << b.text << "1e300" << -1;
    }
}

void StylePanelsTest::typedColourPreviews() {
    QFETCH(QString, box);
    QFETCH(QString, target);
    QFETCH(bool, textColour);
    QFETCH(QString, text);
    QFETCH(int, colour);
    Started s;
    TextBox* b = s.box(box);
    QWidget* t = s.find(target);
    b->setText("3");
    const QColor before = chartBackground(s);
    b->setText(text);
    const QColor shown = textColour ? textOf(t) : fillOf(t);
    QCOMPARE(shown, paletteQColor(colour < 0 ? 3 : colour));
    QCOMPARE(chartBackground(s), before);  // only the background box colours the chart
}

void StylePanelsTest::typingIntoTheBackgroundBox() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    action(&*s.window, QString::fromUtf8("Skärm"))->trigger();
    TextBox* b = s.box("Text42");
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);  // an empty box on the way changes nothing
    QCOMPARE(chartBackground(s), paletteQColor(2));
    QTest::keyClicks(b, "1");
    QCOMPARE(chartBackground(s), paletteQColor(1));
    QCOMPARE(fillOf(s.find("Frame8")), paletteQColor(1));
    QCOMPARE(control<chart::ChartBox>(&*s.window, "lakta")->snapshot().pixelColor(5, 5), paletteQColor(1));
    QTest::keyClicks(b, "7");  // "17": out of range
    QCOMPARE(chartBackground(s), paletteQColor(1));
    QCOMPARE(fillOf(s.find("Frame8")), paletteQColor(1));
}

void StylePanelsTest::valuesTakeEffectInTheNextDrawing() {
    Started s;
    const QColor magenta = paletteQColor(13), red = paletteQColor(12);
    typeTest(s);
    s.box("Text44")->setText("13");
    s.window->calculateClicked();
    QImage chart = control<chart::ChartBox>(&*s.window, "lakta")->snapshot();
    const int lactatePixels = pixelsOf(chart, magenta);
    QVERIFY(lactatePixels > 0);
    QVERIFY(pixelsOf(chart, red) > 0);

    // A wider curve pen gives more lactate pixels in the next drawing.
    s.box("Text22")->setText("6");
    QCOMPARE(pixelsOf(control<chart::ChartBox>(&*s.window, "lakta")->snapshot(), magenta), lactatePixels);  // nothing redrawn yet
    s.window->calculateClicked();
    QVERIFY(pixelsOf(control<chart::ChartBox>(&*s.window, "lakta")->snapshot(), magenta) > lactatePixels);

    // A colour the lactate statements cannot take: they alone are skipped.
    s.box("Text44")->setText("16");
    s.window->calculateClicked();
    chart = control<chart::ChartBox>(&*s.window, "lakta")->snapshot();
    QCOMPARE(pixelsOf(chart, magenta), 0);
    QCOMPARE(pixelsOf(chart, paletteQColor(9)), 0);
    QVERIFY(pixelsOf(chart, red) > 0);
    QVERIFY(!historyCell(&*s.window, "labelx", 0)->caption().isEmpty());

    // An empty width of the frame ends the run at the chart preparation; the
    // chart works again with the next good value.
    s.box("Text25")->setText("");
    s.window->calculateClicked();
    QCOMPARE(pixelsOf(control<chart::ChartBox>(&*s.window, "lakta")->snapshot(), red), 0);
    s.box("Text25")->setText("1");
    s.box("Text44")->setText("9");
    s.window->calculateClicked();
    QVERIFY(pixelsOf(control<chart::ChartBox>(&*s.window, "lakta")->snapshot(), red) > 0);
    QVERIFY(pixelsOf(control<chart::ChartBox>(&*s.window, "lakta")->snapshot(), paletteQColor(9)) > 0);
}

QTEST_MAIN(StylePanelsTest)
#include "style_panels_test.moc"
