// The "Screen" and "Printer" panels on the offscreen window: opening and
// closing, the form defaults, the colour previews at start-up and while the
// user types, and the values taking effect in the next drawing. A panel's
// controls are made when it first opens; its values and previews are the
// same as if they had been there from the start.
#include <QAction>
#include <QtTest>

#include "chart/chartbox.h"
#include "chart/style.h"
#include "support/eventwait.h"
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
QColor chartBackground(const Started& s) { return chart::toQColor(chartBox(s)->backgroundColour()); }

// The shipped settings with one line replaced (line numbers from 1).
QByteArray settingsWith(int line, const QByteArray& value) {
    QFile f(HARVEL_SOURCE_DIR "/assets/def4.txt");
    f.open(QIODevice::ReadOnly);
    QList<QByteArray> lines = f.readAll().split('\n');
    lines[line - 1] = value + "\r";
    return lines.join('\n');
}

// Only pixels exactly equal to c count, so anti-aliased edges in mixed shades are left out and a
// count measures pure-colour ink only.
int pixelsOf(const QImage& image, const QColor& c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == c;
    return n;
}

// Fills the first four steps with rising lactate, heart rate and pace texts, enough for a
// calculation to draw curves.
void typeTest(const Started& s) {
    const char* la[] = {"1.2", "1.9", "3.6", "6.8"};
    const char* hr[] = {"150", "172", "190", "205"};
    const char* pace[] = {"2.30", "2.10", "1.55", "1.45"};
    for (int i = 0; i < 4; ++i) {
        lactateBox(s, i)->setText(la[i]);
        heartRateBox(s, i)->setText(hr[i]);
        speedBox(s, i)->setText(pace[i]);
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
    // QTest calls this first and then runs typedColourPreviews once for each row it adds.
    void typedColourPreviews_data();
    void typedColourPreviews();
    void typingIntoTheBackgroundBox();
    void valuesTakeEffectInTheNextDrawing();
};

void StylePanelsTest::formDefaults() {
    ProgramFolder folder;
    MainWindow w(folder.path());
    // No panel exists yet, but styleText already reports every style box's form default, so the
    // window holds the values without their controls.
    QVERIFY(!w.findChild<QWidget*>("Frame1") && !w.findChild<QWidget*>("Frame2"));
    for (const chart::StyleBoxInfo& b : chart::styleBoxes()) QCOMPARE(w.styleText(b.box), QString(b.formDefault));
    // Building the controls must leave every value as it was: each new box shows the same default
    // that styleText reported before it existed.
    openMenuPanels(&w);
    for (const chart::StyleBoxInfo& b : chart::styleBoxes()) {
        auto* box = w.findChild<TextBox*>(b.box);
        QVERIFY2(box, b.box);
        QCOMPARE(box->text(), QString(b.formDefault));
        if (b.preview != chart::PreviewKind::None) QVERIFY2(w.findChild<QWidget*>(b.previewTarget), b.previewTarget);
    }
    // Every text box of the two panels is a style value.
    QCOMPARE(screenPanel(&w)->findChildren<TextBox*>().size() +
                 printerPanel(&w)->findChildren<TextBox*>().size(),
             qsizetype(28));
}

void StylePanelsTest::menusOpenAndCloseThePanels() {
    Started s;
    // A child reports isVisible only once its window is shown, so the window is exposed before the
    // panels are checked.
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    QVERIFY(!s.find("Frame1") && !s.find("Frame2"));
    QCOMPARE(screenStyleAction(s)->text(), QString("Screen"));
    QCOMPARE(printerStyleAction(s)->text(), QString("Printer"));

    screenStyleAction(s)->trigger();
    QWidget* screen = screenPanel(s);
    QVERIFY(screen->isVisible());
    QVERIFY(!s.find("Frame2"));
    // Typed into the open panel, a value shows in the box at once.
    auto* width = screenCurveWidthBox(s);
    // Selecting first makes the typed "5" replace the box's text instead of being added to it.
    width->selectAll();
    QTest::keyClicks(width, "5");
    // The window reports the curve-width box under the name Text22.
    QCOMPARE(s.window->styleText("Text22"), QString("5"));
    // The printer panel opens while the screen panel stays open; the two are shown side by side,
    // as the later checks confirm.
    printerStyleAction(s)->trigger();
    QWidget* printer = printerPanel(s);
    auto* close2 = closePrinterButton(s);
    QVERIFY(printer->isVisible());
    QVERIFY(close2->isEnabled());
    // Opened again, a panel is the same one.
    screenStyleAction(s)->trigger();
    // Triggering the menu item again shows the existing panel and does not build a second Frame1.
    QCOMPARE(s.window->findChildren<QWidget*>("Frame1").size(), qsizetype(1));

    screenCurveWidthBox(s)->setText("3");
    // The close button only hides the panel: the pointer to it stays usable and the box keeps its
    // text.
    QTest::mouseClick(closeScreenButton(s), Qt::LeftButton);
    QVERIFY(!screen->isVisible());
    QVERIFY(printer->isVisible());
    QTest::mouseClick(close2, Qt::LeftButton);
    QVERIFY(!printer->isVisible());
    // Closing keeps what was typed.
    QCOMPARE(screenCurveWidthBox(s)->text(), QString("3"));
}

void StylePanelsTest::startUpPreviewsFollowTheDefaults() {
    Started s;
    QVERIFY(s.loaded);
    // The chart background already has its default colour before any panel has been built.
    QCOMPARE(chartBackground(s), paletteQColor(2));
    openMenuPanels(&*s.window);
    // Each entry pairs a preview widget with the palette index it must show. Fills are read from
    // the Window role and captions from WindowText.
    const struct {
        QWidget* target;
        int colour;
    } fills[] = {{lactateSwatch(s), 9}, {otherLactateSwatch(s), 15}, {heartRateSwatch(s), 12},
                 {otherHeartRateSwatch(s), 14}, {thresholdSwatch(s), 2}, {backgroundSwatch(s), 2},
                 {speedAxisSwatch(s), 7}},
      texts[] = {{printHeartRateColourLabel(s), 1}, {printLactateMarkColourLabel(s), 4}, {printMarkTypeLabel(s), 0},
                 {printHelpLineColourLabel(s), 0}, {printLactateColourLabel(s), 4},
                 {printHeartRateMarkColourLabel(s), 1}, {printHeartRateMarkFillLabel(s), 1},
                 {printLactateMarkFillLabel(s), 4}, {printLactateLineColourLabel(s), 2}, {screenColourLabel(s), 12}};
    for (const auto& f : fills)
        QVERIFY2(fillOf(f.target) == paletteQColor(f.colour), qPrintable(f.target->objectName()));
    for (const auto& t : texts)
        QVERIFY2(textOf(t.target) == paletteQColor(t.colour), qPrintable(t.target->objectName()));
    // Building the panels leaves the chart background unchanged.
    QCOMPARE(chartBackground(s), paletteQColor(2));
}

void StylePanelsTest::startUpPreviewsFollowTheSettingsFile() {
    {
        const QByteArray settings = settingsWith(21, " 5 ");  // Text42
        Started s(&settings);
        QCOMPARE(chartBackground(s), paletteQColor(5));  // before the panel was ever opened
        openMenuPanels(&*s.window);
        QCOMPARE(fillOf(backgroundSwatch(s)), paletteQColor(5));
        QCOMPARE(chartBackground(s), paletteQColor(5));
    }
    {
        // A text that is not a number is kept in the box as read, while the threshold swatch keeps
        // its designed colour.
        const QByteArray settings = settingsWith(20, "x");  // Text41 not a number
        Started s(&settings);
        QCOMPARE(screenThresholdColourBox(s)->text(), QString("x"));
        QCOMPARE(fillOf(thresholdSwatch(s)), paletteQColor(2));  // as designed
    }
    {
        const QByteArray settings = settingsWith(28, " 12 ");  // Text59
        Started s(&settings);
        openMenuPanels(&*s.window);
        QCOMPARE(fillOf(speedAxisSwatch(s)), paletteQColor(12));
    }
    {
        // One value colours both the heart-rate swatch and the screen colour caption.
        const QByteArray settings = settingsWith(23, "3");  // Text45: the heart-rate caption too
        Started s(&settings);
        openMenuPanels(&*s.window);
        QCOMPARE(fillOf(heartRateSwatch(s)), paletteQColor(3));
        QCOMPARE(textOf(screenColourLabel(s)), paletteQColor(3));
    }
}

void StylePanelsTest::typedColourPreviews_data() {
    QTest::addColumn<TextBoxFinder>("box");
    QTest::addColumn<WidgetFinder>("target");
    QTest::addColumn<bool>("textColour");
    QTest::addColumn<QString>("text");
    // A row with -1 expects the preview to keep the colour of the "3" set just before.
    QTest::addColumn<int>("colour");  // -1: keeps the colour of "3"
    const struct {
        const char* name;
        TextBoxFinder box;
        WidgetFinder target;
        bool text;
    } boxes[] = {{"threshold", screenThresholdColourBox, asWidget<thresholdSwatch>, false},
                 {"speed axis", screenSpeedAxisColourBox, asWidget<speedAxisSwatch>, false},
                 {"lactate", screenLactateColourBox, asWidget<lactateSwatch>, false},
                 {"later lactate", screenOtherLactateColourBox, asWidget<otherLactateSwatch>, false},
                 {"heart rate", screenHeartRateColourBox, asWidget<heartRateSwatch>, false},
                 {"later heart rate", screenOtherHeartRateColourBox, asWidget<otherHeartRateSwatch>, false},
                 {"printed heart rate", printHeartRateColourBox, asWidget<printHeartRateColourLabel>, true},
                 {"printed lactate mark", printLactateMarkColourBox, asWidget<printLactateMarkColourLabel>, true},
                 {"printed mark type", printMarkTypeBox, asWidget<printMarkTypeLabel>, true},
                 {"printed help line", printHelpLineColourBox, asWidget<printHelpLineColourLabel>, true},
                 {"printed lactate", printLactateColourBox, asWidget<printLactateColourLabel>, true},
                 {"printed heart-rate mark", printHeartRateMarkColourBox, asWidget<printHeartRateMarkColourLabel>, true},
                 {"printed heart-rate mark fill", printHeartRateMarkFillBox, asWidget<printHeartRateMarkFillLabel>, true},
                 {"printed lactate mark fill", printLactateMarkFillBox, asWidget<printLactateMarkFillLabel>, true},
                 {"printed lactate line", printLactateLineColourBox, asWidget<printLactateLineColourLabel>, true}};
    // Fifteen boxes with two good values each give 30 rows.
    for (const auto& b : boxes) {
        const QByteArray n = b.name;
        QTest::newRow(n + " 4") << b.box << b.target << b.text << "4" << 4;
        QTest::newRow(n + " 13") << b.box << b.target << b.text << "13" << 13;
    }
    // Rounding and bad texts, on one box of each kind of target.
    for (const auto& b : {boxes[0], boxes[2], boxes[13]}) {
        const QByteArray n = b.name;
        QTest::newRow(n + " 4.5") << b.box << b.target << b.text << "4.5" << 4;
        // Halves go to the even index: 4.5 gives 4 and 5.5 gives 6, so neither plain rounding up
        // nor rounding down would pass both rows.
        QTest::newRow(n + " 5.5") << b.box << b.target << b.text << "5.5" << 6;
        // Indices outside the palette, non-numbers, empty text and numbers too large for an int
        // all leave the last good colour.
        QTest::newRow(n + " 16") << b.box << b.target << b.text << "16" << -1;
        QTest::newRow(n + " -1") << b.box << b.target << b.text << "-1" << -1;
        QTest::newRow(n + " word") << b.box << b.target << b.text << "blue" << -1;
        QTest::newRow(n + " empty") << b.box << b.target << b.text << "" << -1;
        QTest::newRow(n + " huge") << b.box << b.target << b.text << "1e300" << -1;
    }
}

void StylePanelsTest::typedColourPreviews() {
    QFETCH(TextBoxFinder, box);
    QFETCH(WidgetFinder, target);
    QFETCH(bool, textColour);
    QFETCH(QString, text);
    QFETCH(int, colour);
    Started s;
    // Every row starts a fresh window. The finders give the box and target without the panel being
    // opened through the menu.
    TextBox* b = box(s);
    QWidget* t = target(s);
    // "3" is a known good colour, so a rejected text can be seen to keep it. setText alone is
    // enough to update the preview.
    b->setText("3");
    // The background is read after "3" is set, so the final check shows that the typed text itself
    // did not reach the chart.
    const QColor before = chartBackground(s);
    b->setText(text);
    const QColor shown = textColour ? textOf(t) : fillOf(t);
    QCOMPARE(shown, paletteQColor(colour < 0 ? 3 : colour));
    QCOMPARE(chartBackground(s), before);  // only the background box colours the chart
}

// Typing key by key passes through in-between texts, each of which is applied on its own.
void StylePanelsTest::typingIntoTheBackgroundBox() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    screenStyleAction(s)->trigger();
    TextBox* b = screenBackgroundColourBox(s);
    b->setFocus();
    b->selectAll();
    // With the box empty, the background stays at its default colour.
    QTest::keyClick(b, Qt::Key_Backspace);  // an empty box on the way changes nothing
    QCOMPARE(chartBackground(s), paletteQColor(2));
    QTest::keyClicks(b, "1");
    QCOMPARE(chartBackground(s), paletteQColor(1));
    QCOMPARE(fillOf(backgroundSwatch(s)), paletteQColor(1));
    // A pixel of the drawn chart already shows the new colour, so the box repaints the chart at
    // once and does not just store the value.
    QCOMPARE(chartBox(s)->snapshot().pixelColor(5, 5), paletteQColor(1));
    // Once the text is out of range, both the chart and the swatch keep 1, the last good value.
    QTest::keyClicks(b, "7");  // "17": out of range
    QCOMPARE(chartBackground(s), paletteQColor(1));
    QCOMPARE(fillOf(backgroundSwatch(s)), paletteQColor(1));
}

void StylePanelsTest::valuesTakeEffectInTheNextDrawing() {
    Started s;
    // Index 13 is typed as the lactate colour. Index 12 is the heart-rate swatch default from the
    // start-up test.
    const QColor magenta = paletteQColor(13), red = paletteQColor(12);
    typeTest(s);
    screenLactateColourBox(s)->setText("13");
    s.window->calculateClicked();
    QImage chart = chartBox(s)->snapshot();
    const int lactatePixels = pixelsOf(chart, magenta);
    QVERIFY(lactatePixels > 0);
    QVERIFY(pixelsOf(chart, red) > 0);

    // A wider curve pen gives more lactate pixels in the next drawing.
    screenCurveWidthBox(s)->setText("6");
    // Changing a box does not redraw anything, so the count stays exactly the same until the next
    // calculation.
    QCOMPARE(pixelsOf(chartBox(s)->snapshot(), magenta), lactatePixels);  // nothing redrawn yet
    s.window->calculateClicked();
    QVERIFY(pixelsOf(chartBox(s)->snapshot(), magenta) > lactatePixels);

    // A colour the lactate statements cannot take: they alone are skipped.
    screenLactateColourBox(s)->setText("16");
    s.window->calculateClicked();
    chart = chartBox(s)->snapshot();
    QCOMPARE(pixelsOf(chart, magenta), 0);
    // Index 9 is the default lactate fill, so this shows that the skipped statements did not fall
    // back to the default colour.
    QCOMPARE(pixelsOf(chart, paletteQColor(9)), 0);
    QVERIFY(pixelsOf(chart, red) > 0);
    // The history still gets a value, so the rest of the run went on past the skipped statements.
    QVERIFY(!historyCell(s, History::SpeedAt200, 0)->caption().isEmpty());

    // An empty width of the frame ends the run at the chart preparation; the
    // chart works again with the next good value.
    screenHelpLineWidthBox(s)->setText("");
    s.window->calculateClicked();
    // No red pixels at all means nothing was drawn in that run.
    QCOMPARE(pixelsOf(chartBox(s)->snapshot(), red), 0);
    screenHelpLineWidthBox(s)->setText("1");
    // The lactate colour goes back to its default 9, so the final check can find the lactate
    // drawing again.
    screenLactateColourBox(s)->setText("9");
    s.window->calculateClicked();
    QVERIFY(pixelsOf(chartBox(s)->snapshot(), red) > 0);
    QVERIFY(pixelsOf(chartBox(s)->snapshot(), paletteQColor(9)) > 0);
}

QTEST_MAIN(StylePanelsTest)
#include "style_panels_test.moc"
