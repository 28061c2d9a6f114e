// The inventory of the main window: every control with its kind, caption or
// default text as designed, and whether it is hidden once start-up has run
// (the style panels' controls once the panels have been opened and closed);
// the menu bar; the history table's cells; the step grid's rows and tab order.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "chart/chartbox.h"
#include "support/waits.h"
#include "support/started.h"
#include "window/mainwindow.h"

using namespace harvel;
using namespace harvel::test;
using harvel::test::ProgramFolder;
using harvel::test::Started;

namespace {

// Checks the main window's controls against inventory tables. kControls lists each control's kind,
// designed caption or text, and whether it is hidden after start-up; kArrays lists the control
// arrays by name, count and hidden state. captionOf reads the caption through the getter that
// matches the kind, and elementName builds an array member's object name. A bare MainWindow is
// used for values as designed and a Started one for the state after start-up. openMenuPanels is
// called first, so the panels that menus open have made their controls. Further tests compare the
// menu tree, twip-based geometry through px, option groups, palettes, fonts and the focus chain.
enum class Kind { Label, Text, Memo, Button, Option, Check, Frame, Combo, List, Slider, Chart, Plain };

struct Control {
    // This is the object name passed to findChild; array members get their names from elementName
    // instead.
    const char* name;
    Kind kind;
    const char* caption;  // caption or default text as designed; nullptr: none to compare
    bool hidden;          // hidden after start-up (the control itself)
};

// This is the history frame's designed caption, spaces included; it must match character for
// character.
const char* const kRecovery =
    "     Date             La(0)      %       La(5)      %      La(10)     %     La(20)     %      Hr(0)       %"
    "      Hr(5)       %     Hr(10 )     %      Hr(20)     %";

// Every single control of the window, grouped as the window is.
const Control kControls[] = {
    // Identity, zones and status.
    {"Label10", Kind::Label, "Name", false},
    {"Text4", Kind::Text, "", false},
    {"Label11", Kind::Label, "Breed", false},
    {"Text5", Kind::Text, "", false},
    {"Label12", Kind::Label, "Age", false},
    {"Text6", Kind::Text, "", false},
    {"Label13", Kind::Label, "Sex", false},
    {"Text7", Kind::Text, "", false},
    {"Label76", Kind::Label, "Stable/Track", false},
    {"Text8", Kind::Text, "", false},
    {"Label77", Kind::Label, "Trainer", false},
    {"Text60", Kind::Text, "", false},
    {"Label62", Kind::Label, "Max Hr", false},
    {"Text21", Kind::Text, "", false},
    {"Label71", Kind::Label, "%", false},
    {"Text58", Kind::Text, "", false},
    {"Label67", Kind::Label, "Vilopuls", true},
    {"Text57", Kind::Text, "", true},
    {"Label63", Kind::Label, "Very light         Light        Moderate       Hard          Max ", false},
    {"Label64(0)", Kind::Label, "", false},
    {"Label64(1)", Kind::Label, "", false},
    {"Label64(2)", Kind::Label, "", false},
    {"Label64(3)", Kind::Label, "", false},
    {"Label64(4)", Kind::Label, "", false},
    {"Label72", Kind::Label, "Recovery", false},
    {"label68", Kind::Label, "", false},
    {"Label69", Kind::Label, "", false},
    {"Label23", Kind::Label, "", true},
    {"Label24", Kind::Label, "", true},
    {"Label70", Kind::Label, "Skapad", false},
    // Step grid headers and the seventh heart-rate box.
    {"Label1", Kind::Label, " Lactate (mmol/l)", false},
    {"Label2", Kind::Label, "     Hr (b/min)", false},
    {"Label3", Kind::Label, "   Tempo  (met/min)", false},
    {"Label16", Kind::Label, "Tempo      (met/sek)", true},
    {"Label15", Kind::Label, "Tempo  (min/km)", true},
    {"Label50", Kind::Label, "Tempo  (sek/200m)", true},
    {"puls7", Kind::Text, "", true},
    // Unit options.
    {"SSOption5", Kind::Option, "min/km", false},
    {"SSOption4", Kind::Option, "km/hour", false},
    {"SSOption6", Kind::Option, "met/min", false},
    {"SSOption7", Kind::Option, "sec/200m", false},
    {"Option8", Kind::Option, "Recovery", false},
    // Probe panel.
    {"Frame7", Kind::Frame, "Calculate threshold", false},
    {"Label4", Kind::Label, "      Lactate       Hr               Tempo", false},
    {"Text1", Kind::Text, "", false},
    {"Text2", Kind::Text, "", false},
    {"Text3", Kind::Text, "", false},
    {"Label18", Kind::Label, "", false},
    {"Label21", Kind::Label, "min/km", false},
    {"Label25", Kind::Label, "", false},
    {"Label60", Kind::Label, "km/h", false},
    {"Label65", Kind::Label, "", false},
    {"Label66", Kind::Label, "meter/min", false},
    {"Label19", Kind::Label, "meter/sec", false},
    {"Label58", Kind::Label, "", false},
    {"Label61", Kind::Label, "sec/200m", false},
    {"SSCOmmand15", Kind::Button, "Clear screen", false},
    {"Command9", Kind::Button, "Calculate", false},
    {"Command10", Kind::Button, "Print", false},
    {"SSCommand6", Kind::Button, "Exit", false},
    // Chart and sliders.
    {"lakta", Kind::Chart, nullptr, false},
    {"Label80", Kind::Label, "", true},
    {"Slider1", Kind::Slider, nullptr, false},
    {"Slider2", Kind::Slider, nullptr, false},
    {"Label56", Kind::Label, "Hr", false},
    {"Label57", Kind::Label, "Lactate", false},
    {"Image1", Kind::Plain, nullptr, true},
    {"Label73", Kind::Label, "Label73", true},
    // History and records area.
    {"Frame4", Kind::Frame, kRecovery, false},
    {"SSFrame2", Kind::Frame, "Search criteria", false},
    {"Combo1", Kind::Combo, "Combo1", true},
    {"Command6", Kind::Button, "Save work", false},
    {"SSCommand8", Kind::Button, "\xc3\xb6ppna arbete", true},
    {"SSCheck2", Kind::Check, "Freeze curve", false},
    {"SSCheck3", Kind::Check, "Erase work", false},
    {"SSCheck1", Kind::Check, "Background", false},
    {"Option1", Kind::Option, "Name", false},
    {"Option2", Kind::Option, "Breed", false},
    {"Option3", Kind::Option, "Age", false},
    {"Option4", Kind::Option, "Sex", false},
    {"Option5", Kind::Option, "Stable", false},
    {"Option6", Kind::Option, "Trainer", false},
    {"Option7", Kind::Option, "Date", false},
    {"List1", Kind::List, nullptr, false},
    {"Label17", Kind::Label, "Comments", false},
    {"Text56", Kind::Memo, "", false},
    // Panels opened on demand.
    {"fillista", Kind::Frame, nullptr, true},  // captioned by the menu that opens it
    {"Drive1", Kind::Plain, nullptr, false},
    {"Dir1", Kind::List, nullptr, false},
    {"File1", Kind::List, nullptr, false},
    {"Command7", Kind::Button, "Close", false},
    {"Command8", Kind::Button, "Erase", false},
    {"Frame5", Kind::Frame, "Create Database (/folder/name)", true},
    {"Text55", Kind::Text, nullptr, false},  // start-up writes the stored path into it
    {"Command4", Kind::Button, "Create", false},
    {"Command5", Kind::Button, "Close", false},
    {"SSFrame3", Kind::Frame, "Local Ip              Remote Ip                     ", true},
    {"Label20", Kind::Label, "", false},
    {"Command2", Kind::Button, "Connect", false},
    {"Command3", Kind::Button, "Close", false},
    // Screen panel.
    {"Frame1", Kind::Frame, "Screen", true},
    {"Label53", Kind::Label, " Curve             1                         2  -  6", false},
    {"Label51", Kind::Label, "Lactate", false},
    {"Text44", Kind::Text, "9", false},
    {"Text43", Kind::Text, "15", false},
    {"Shape1", Kind::Plain, nullptr, false},
    {"Shape2", Kind::Plain, nullptr, false},
    {"Label5", Kind::Label, "Pulse", false},
    {"Text45", Kind::Text, "12", false},
    {"Text46", Kind::Text, "14", false},
    {"Shape3", Kind::Plain, nullptr, false},
    {"Shape4", Kind::Plain, nullptr, false},
    {"Label54", Kind::Label, "Color(0-15)", false},
    {"Label52", Kind::Label, "Width", false},
    {"Text22", Kind::Text, "2", false},
    {"Label6", Kind::Label, "Circles", false},
    {"Label7", Kind::Label, "Size", false},
    {"Text23", Kind::Text, ".07", false},
    {"Label8", Kind::Label, "Width", false},
    {"Text24", Kind::Text, "1", false},
    {"Label9", Kind::Label, "Helplines", false},
    {"Label47", Kind::Label, "Width", false},
    {"Text25", Kind::Text, "1", false},
    {"Label45", Kind::Label, "Threshold", false},
    {"Label46", Kind::Label, "Color(0-15)", false},
    {"Text41", Kind::Text, "2", false},
    {"Frame6", Kind::Plain, nullptr, false},
    {"Label48", Kind::Label, "Background", false},
    {"Label49", Kind::Label, "Color(0-15)", false},
    {"Text42", Kind::Text, "2", false},
    {"Frame8", Kind::Plain, nullptr, false},
    {"Label74", Kind::Label, "Tempo axis", false},
    {"Label75", Kind::Label, "Color(0-15)", false},
    {"Text59", Kind::Text, "7", false},
    {"Frame9", Kind::Plain, nullptr, false},
    {"Command12", Kind::Button, "Close", false},
    // Printer panel.
    {"Frame2", Kind::Frame, "Printer", true},
    {"Label14", Kind::Label, "Curves", false},
    {"Label55", Kind::Label, "Curve       1              2 - 6", false},
    {"Label43", Kind::Label, "Lactate", false},
    {"Label42", Kind::Label, "Width", false},
    {"Label35", Kind::Label, "Color", false},
    {"Text40", Kind::Text, "", false},
    {"Text34", Kind::Text, "4", false},
    {"Text47", Kind::Text, "11", false},
    {"Label44", Kind::Label, "Pulse", false},
    {"Label29", Kind::Label, "Width", false},
    {"Label31", Kind::Label, "Color", false},
    {"Text26", Kind::Text, "4", false},
    {"Text30", Kind::Text, "1", false},
    {"Text48", Kind::Text, "2", false},
    {"Label22", Kind::Label, "Marks", false},
    {"Label32", Kind::Label, "Color(lactate)", false},
    {"Text31", Kind::Text, "4", false},
    {"Label38", Kind::Label, "Fill color", false},
    {"Text37", Kind::Text, "4", false},
    {"Label27", Kind::Label, "Size", false},
    {"Text27", Kind::Text, "0.05", false},
    {"Label36", Kind::Label, "Color(Hr)", false},
    {"Text35", Kind::Text, "1", false},
    {"Label28", Kind::Label, "Width", false},
    {"Text28", Kind::Text, "1", false},
    {"Label37", Kind::Label, "Fill color", false},
    {"Text36", Kind::Text, "1", false},
    {"Label33", Kind::Label, "Type(0-8)", false},
    {"Text32", Kind::Text, "0", false},
    {"Label39", Kind::Label, "Lactate lines", false},
    {"Label40", Kind::Label, "Width", false},
    {"Label41", Kind::Label, "Color(0-15)", false},
    {"Text38", Kind::Text, "4", false},
    {"Text39", Kind::Text, "2", false},
    {"Label26", Kind::Label, "Help lines", false},
    {"Label30", Kind::Label, "Width", false},
    {"Label34", Kind::Label, "Color(0-15)", false},
    {"Text29", Kind::Text, "1", false},
    {"Text33", Kind::Text, "0", false},
    {"Line1", Kind::Plain, nullptr, false},
    {"Line2", Kind::Plain, nullptr, false},
    {"Line3", Kind::Plain, nullptr, false},
    {"Command13", Kind::Button, "Close", false},
    // Shows the user nothing.
    {"Text62", Kind::Text, "Text62", false},
};

// The caption of a control of the given kind; false when it is of another kind.
bool captionOf(QObject* o, Kind kind, QString& caption) {
    // Each text kind reads its caption through its own getter; a failed cast breaks out to the
    // final false.
    switch (kind) {
    case Kind::Label: if (auto* w = qobject_cast<Label*>(o)) { caption = w->caption(); return true; } break;
    case Kind::Text: if (auto* w = qobject_cast<TextBox*>(o)) { caption = w->text(); return true; } break;
    case Kind::Memo: if (auto* w = qobject_cast<MemoBox*>(o)) { caption = w->text(); return true; } break;
    case Kind::Button: if (auto* w = qobject_cast<Button*>(o)) { caption = w->text(); return true; } break;
    case Kind::Option: if (auto* w = qobject_cast<OptionButton*>(o)) { caption = w->text(); return true; } break;
    case Kind::Check: if (auto* w = qobject_cast<CheckBox*>(o)) { caption = w->text(); return true; } break;
    case Kind::Frame: if (auto* w = qobject_cast<Frame*>(o)) { caption = w->caption(); return true; } break;
    case Kind::Combo: if (auto* w = qobject_cast<ComboBox*>(o)) { caption = w->text(); return true; } break;
    // The List, Slider, Chart and Plain kinds only check the type and leave caption untouched;
    // List accepts a ListBox or a TestList.
    case Kind::List: return qobject_cast<ListBox*>(o) || qobject_cast<TestList*>(o);
    case Kind::Slider: return qobject_cast<Slider*>(o) != nullptr;
    case Kind::Chart: return qobject_cast<chart::ChartBox*>(o) != nullptr;
    // Plain accepts any widget, so for these entries only existence and visibility are tested.
    case Kind::Plain: return qobject_cast<QWidget*>(o) != nullptr;
    }
    return false;
}

// The arrays of the step grid and of the history table, by name and size.
struct Array {
    // count is the number of members, indexed from 0, or from 1 in the grid's names.
    const char* name;
    int count;
    // One flag covers every member of the array.
    bool hidden;
};
// The per-cent arrays have five members and the others six.
const Array kArrays[] = {
    {"lakt", 6, false},  {"puls", 6, false},  {"temp", 6, false},  {"Text49", 6, true},  {"datex", 6, false},
    {"labelx", 6, false}, {"Vla2", 6, false}, {"VLA4", 6, false},  {"Hr2x", 6, false},   {"Hr4x", 6, false},
    {"Hr5", 6, false},   {"Hr10", 6, false},  {"Hr20", 6, false},  {"V200P", 5, false},  {"Vla2P", 5, false},
    {"Vla4P", 5, false}, {"Hr2P", 5, false},  {"Hf4P", 5, false},  {"H5p", 5, false},    {"H10p", 5, false},
    {"H20p", 5, false},
};

QString elementName(const Array& a, int i) {
    const QString base = a.name;
    // The grid's boxes are single controls named 1..6; the rest are arrays.
    if (base == "lakt" || base == "puls" || base == "temp") return base + QString::number(i + 1);
    // For example, datex with i = 5 gives "datex(5)".
    return QStringLiteral("%1(%2)").arg(base).arg(i);
}

}  // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void designedCaptionsAndTexts();
    void hiddenAfterStartUp();
    void enabledAtStartUp();
    void arraysHaveTheirIndexes();
    void menuTree();
    void stepGridRowsAndTabOrder();
    void optionGroups();
    void historyCells();
    void slidersAndColours();
    void captionColoursWithoutStyleSheets();
    void panelsTakeTheirTabPlaces();
    void tabReachesEveryBoxAndButton();
};

// The window as designed, before start-up has read the settings.
void ControlsTest::designedCaptionsAndTexts() {
    // This window is not started, so it shows the design values before any settings are read.
    ProgramFolder folder;
    MainWindow w(folder.path());
    // The menu panels make their controls when first opened, so they are opened before findChild
    // looks for them.
    openMenuPanels(&w);
    QCOMPARE(w.objectName(), QString("laktat"));
    QCOMPARE(w.windowTitle(), QString("Harvel Morrow"));
    for (const Control& c : kControls) {
        QObject* o = w.findChild<QObject*>(c.name);
        QVERIFY2(o, c.name);
        QString caption;
        QVERIFY2(captionOf(o, c.kind, caption), c.name);
        // A null caption skips the comparison, but the kind check above still ran.
        if (c.caption) QCOMPARE(caption, QString::fromUtf8(c.caption));
    }
    for (const Array& a : kArrays)
        for (int i = 0; i < a.count; ++i) {
            auto* box = w.findChild<QWidget*>(elementName(a, i));
            QVERIFY2(box, qPrintable(elementName(a, i)));
            // Array members of either kind start empty.
            if (auto* l = qobject_cast<Label*>(box)) QCOMPARE(l->caption(), QString());
            if (auto* t = qobject_cast<TextBox*>(box)) QCOMPARE(t->text(), QString());
        }
    // Text15 to Text20 are not in the tables; they must start empty and, after start-up, hidden.
    for (int i = 0; i < 6; ++i) QCOMPARE(w.findChild<TextBox*>(QStringLiteral("Text%1").arg(15 + i))->text(), QString());
    // No unit option is chosen in the design, no search option either.
    for (const char* n : {"SSOption4", "SSOption5", "SSOption6", "SSOption7", "Option8", "Option1", "Option7"})
        QVERIFY2(!w.findChild<OptionButton*>(n)->value(), n);
    // Checkbox values are compared as integers, so 0 means unticked.
    for (const char* n : {"SSCheck1", "SSCheck2", "SSCheck3"}) QCOMPARE(w.findChild<CheckBox*>(n)->value(), 0);
    QVERIFY(w.findChild<QObject*>("Timer1"));
    QVERIFY(w.findChild<QObject*>("Winsock1"));
}

void ControlsTest::hiddenAfterStartUp() {
    Started s;
    QVERIFY(s.loaded);
    openMenuPanels(&*s.window);
    // isHidden reads the control's own flag, not its parents', so controls inside closed panels
    // count as not hidden unless they were hidden themselves.
    for (const Control& c : kControls) QVERIFY2(s.find(c.name)->isHidden() == c.hidden, c.name);
    for (const Array& a : kArrays)
        for (int i = 0; i < a.count; ++i)
            QVERIFY2(s.find(elementName(a, i))->isHidden() == a.hidden, qPrintable(elementName(a, i)));
    for (int i = 0; i < 6; ++i) QVERIFY(s.find(QStringLiteral("Text%1").arg(15 + i))->isHidden());
    // Shown, the window shows its working areas and no on-demand panel.
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    for (const char* n : {"Text4", "Text21", "lakt1", "temp6", "SSOption5", "Option8", "Frame7", "Command9", "Frame4",
                          "datex(0)", "H20p(4)", "SSFrame2", "List1", "Text56", "lakta", "Slider1", "Slider2"})
        QVERIFY2(s.find(n)->isVisible(), n);
    // These controls sit in panels that are not open, so they are not visible even though their
    // own flags are clear.
    for (const char* n : {"Drive1", "Dir1", "File1", "Text22", "Text40"}) QVERIFY2(!s.find(n)->isVisible(), n);
}

void ControlsTest::enabledAtStartUp() {
    Started s;
    openMenuPanels(&*s.window);  // the Printer menu enables its "Close"
    // Every control must be enabled at start-up, hidden ones included.
    for (const Control& c : kControls) QVERIFY2(s.find(c.name)->isEnabled(), c.name);
}

void ControlsTest::arraysHaveTheirIndexes() {
    Started s;
    for (const Array& a : kArrays)
        if (QString(a.name) != "lakt" && QString(a.name) != "puls" && QString(a.name) != "temp")
            QVERIFY2(!s.find(elementName(a, a.count)), a.name);
    QVERIFY(!s.find("Label64(5)"));
    QVERIFY(!s.find("lakt7"));
    QVERIFY(!s.find("temp7"));
    QVERIFY(!s.find("Text49(6)"));
}

void ControlsTest::menuTree() {
    Started s;
    // Depth-first: the bar, then each submenu in order.
    QStringList tree;
    // A std::function is used so the lambda can call itself for submenus.
    std::function<void(const QList<QAction*>&, int)> walk = [&](const QList<QAction*>& actions, int depth) {
        for (QAction* a : actions) {
            if (a->isSeparator()) continue;
            // No menu action may be checkable.
            QVERIFY2(!a->isCheckable(), qPrintable(a->objectName()));
            // Each row is two spaces per depth, the object name, then the quoted text; a shortcut
            // and "(off)" for a disabled action are added after.
            QString row = QString(depth * 2, ' ') + a->objectName() + " \"" + a->text() + "\"";
            if (!a->shortcut().isEmpty()) row += " " + a->shortcut().toString();
            if (!a->isEnabled()) row += " (off)";
            tree << row;
            if (a->menu()) walk(a->menu()->actions(), depth + 1);
        }
    };
    walk(s.window->menuBar()->actions(), 0);
    const QStringList expected{
        "format \"&Printer\"",
        "inst \"Preferences\"",
        QString::fromUtf8("  Skärm \"Screen\""),
        "  Skrivare \"Printer\"",
        "  EndPuls \"Only Hr\"",
        "    Pja \"Yes\" Ctrl+A",
        "    Pnej \"No\" Ctrl+S",
        "  Framesize \"Adjust frame to background\"",
        "    Ja1 \"Yes\"",
        "    No1 \"No\"",
        "dbas \"Database\"",
        "  dbas1 \"List\"",
        "  creat \"Create\"",
        "intn \"Internet\" (off)",
        "Export \"Import\"",
        "bakg \"Background\"",
        "Updat \"Check for updates\"",
        "Help \" Help\"",
    };
    // The comparison is exact, so any added, removed, renamed or reordered entry fails.
    QCOMPARE(tree, expected);
}

void ControlsTest::stepGridRowsAndTabOrder() {
    Started s;
    for (int i = 0; i < 6; ++i) {
        // The rows are 300 twips apart from 4230; for example, i = 2 gives px(4830).
        const int top = px(4230 + 300 * i);
        QCOMPARE(lactateBox(s, i)->geometry().topLeft(), QPoint(px(60), top));
        QCOMPARE(heartRateBox(s, i)->geometry().topLeft(), QPoint(px(720), top));
        QCOMPARE(speedBox(s, i)->geometry().topLeft(), QPoint(px(1380), top));
        QCOMPARE(convertedBox(s, i)->geometry().topLeft(), QPoint(px(2070), top));
        QCOMPARE(spareBox(s, i)->geometry().topLeft(), QPoint(px(2700), top));
        for (QLineEdit* b : {static_cast<QLineEdit*>(lactateBox(s, i)), static_cast<QLineEdit*>(heartRateBox(s, i)),
                             static_cast<QLineEdit*>(speedBox(s, i)), static_cast<QLineEdit*>(convertedBox(s, i))})
            QVERIFY(b->alignment() & Qt::AlignHCenter);
        // The spare box is the only grid column that is not centred.
        QVERIFY(!(spareBox(s, i)->alignment() & Qt::AlignHCenter));
    }
    QCOMPARE(seventhHeartRateBox(s)->geometry().topLeft(), QPoint(px(720), px(6060)));
    // The first eighteen tab stops of the window run across each step, then down.
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    QStringList stops;
    // The walk follows the focus chain until it comes back to the window or 18 stops are
    // collected; only visible, enabled, tab-focusable widgets count.
    for (QWidget* w = s.window->nextInFocusChain(); w != s.window.get() && stops.size() < 18; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) stops << w->objectName();
    QStringList expected;
    for (int i = 1; i <= 6; ++i)
        for (const char* c : {"lakt", "puls", "temp"}) expected << c + QString::number(i);
    QCOMPARE(stops, expected);
}

void ControlsTest::optionGroups() {
    Started s;
    auto* trav = minPerKmOption(s);
    // After start-up, min/km is the chosen unit, while in the design no option is chosen.
    QVERIFY(trav->value());
    // The search options are a group of their own.
    searchOption(s, 2)->setValue(true);
    // Choosing a search option leaves the unit option alone, so the two groups are independent.
    QVERIFY(trav->value());
    searchOption(s, 4)->setValue(true);
    // Within the search group, choosing option 4 clears option 2.
    QVERIFY(!searchOption(s, 2)->value());
    secondsPer200mOption(s)->setValue(true);
    // Choosing another unit clears min/km, and the search choice stays.
    QVERIFY(!trav->value());
    QVERIFY(searchOption(s, 4)->value());
    struct Unit { const char* name; int top; };
    // The unit options share their left edge, width and height and differ only in their top.
    for (const Unit u : {Unit{"SSOption5", 4230}, {"SSOption4", 4590}, {"SSOption6", 4950}, {"SSOption7", 5280},
                         {"Option8", 5640}})
        QCOMPARE(s.find(u.name)->geometry(), QRect(px(2820), px(u.top), px(1275), px(315)));
    // The test list keeps its entries sorted by their text.
    auto* list = testList(s);
    QVERIFY(list);
    records::TestRecord b, a;
    b.text(records::Field::Name) = "b";
    a.text(records::Field::Name) = "a";
    // The records are given as b then a, and the list shows them sorted, each entry ending in a
    // tab.
    list->tests().setTests({b, a});
    QCOMPARE(entries(s), QStringList({"a\t", "b\t"}));
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
}

void ControlsTest::historyCells() {
    Started s;
    // A few cells at their designed places (twips), each written out: value
    // cells white, per-cent cells yellow, dates and the later rows of two
    // per-cent columns aligned left.
    struct Cell { const char* name; int left, top, width; bool percent, alignedLeft; };
    const Cell cells[] = {
        {"datex(0)", 60, 240, 1155, false, true},    {"datex(5)", 60, 1740, 1155, false, true},
        {"labelx(0)", 1230, 240, 525, false, false}, {"V200P(0)", 1770, 540, 495, true, false},
        {"V200P(4)", 1770, 1740, 495, true, false},  {"Hf4P(0)", 5970, 540, 495, true, false},
        {"Hf4P(1)", 5970, 840, 495, true, true},     {"H5p(4)", 7020, 1740, 495, true, true},
        {"Hr20(5)", 8580, 1740, 525, false, false},  {"H20p(4)", 9120, 1740, 495, true, false},
    };
    QWidget* frame4 = historyFrame(s);
    for (const Cell& c : cells) {
        auto* cell = s.find<Label>(c.name);
        QVERIFY2(cell, c.name);
        QCOMPARE(cell->parentWidget(), frame4);
        // Every cell is 255 twips high.
        QCOMPARE(cell->geometry(), QRect(px(c.left), px(c.top), px(c.width), px(255)));
        QCOMPARE(cell->frameShape(), QFrame::Box);
        QCOMPARE(cell->palette().color(QPalette::Window), c.percent ? QColor(255, 255, 192) : QColor(Qt::white));
        // The cast to bool makes the check work both ways: left-aligned cells must be flagged and
        // the others must not be.
        QVERIFY2(bool(cell->alignment() & Qt::AlignLeft) == c.alignedLeft, c.name);
    }
}

void ControlsTest::slidersAndColours() {
    ProgramFolder folder;
    MainWindow w(folder.path());
    openMenuPanels(&w);
    auto* s1 = heartRateSlider(&w);
    auto* s2 = lactateSlider(&w);
    // The heart-rate slider runs from 120 to 240 and starts at 120; the lactate slider runs from 0
    // to 80 and starts at 0.
    QCOMPARE(QList<int>({s1->minimum(), s1->maximum(), s1->value()}), QList<int>({120, 240, 120}));
    QCOMPARE(QList<int>({s2->minimum(), s2->maximum(), s2->value()}), QList<int>({0, 80, 0}));
    // The pointer read-out is a child of the chart, so its position is in chart pixels.
    QCOMPARE(pointerReadOut(&w)->parentWidget(), static_cast<QWidget*>(chartBox(&w)));
    QCOMPARE(pointerReadOut(&w)->palette().color(QPalette::Window), QColor(255, 255, 128));
    for (const char* panel : {"Frame1", "Frame2"})
        QCOMPARE(w.findChild<Frame*>(panel)->palette().color(QPalette::Window), QColor(192, 192, 255));
    // Boxes that show their text centred, and some that do not.
    for (const char* n : {"Text21", "Text58", "Text57", "Text1", "Text2", "Text3", "Text22", "Text24", "Text25", "Text41",
                          "Text42", "Text59"})
        QVERIFY2(w.findChild<TextBox*>(n)->alignment() & Qt::AlignHCenter, n);
    for (const char* n : {"Text4", "Text23", "Text44", "Text43", "Text45", "Text46", "Text55"})
        QVERIFY2(!(w.findChild<TextBox*>(n)->alignment() & Qt::AlignHCenter), n);
    // Controls sit in their containers.
    struct In { const char* control; const char* container; };
    for (const In in : {In{"Text1", "Frame7"}, {"SSCommand6", "Frame7"}, {"SSFrame2", "Frame4"}, {"List1", "Frame4"},
                        {"Text56", "Frame4"}, {"Combo1", "SSFrame2"}, {"Option7", "SSFrame2"}, {"SSCheck1", "SSFrame2"},
                        {"Drive1", "fillista"}, {"Command8", "fillista"}, {"Text55", "Frame5"},
                        {"Command2", "SSFrame3"}, {"Text59", "Frame1"}, {"Command12", "Frame1"}, {"Text33", "Frame2"},
                        {"Command13", "Frame2"}})
        QCOMPARE(w.findChild<QWidget*>(in.control)->parentWidget()->objectName(), QString(in.container));
}

// Whether a pixel of anti-aliased text is clearly of a pure colour (red or blue).
bool tinted(const QColor& p, const QColor& pure) {
    // The check is based on red when the pure colour has red, and on blue otherwise. For example,
    // pixel (200, 40, 30) against red gives 200 - 40 = 160, which is over 100, so it counts as
    // tinted.
    const int own = pure.red() ? p.red() : p.blue();
    const int others = pure.red() ? std::max(p.green(), p.blue()) : std::max(p.red(), p.green());
    return own - others > 100;
}

// The coloured frame captions are painted in their colour while the controls
// inside keep the window's colours and its one font: no control carries a
// style sheet (which would give its children the application's font).
void ControlsTest::captionColoursWithoutStyleSheets() {
    ProgramFolder folder;
    MainWindow w(folder.path());
    openMenuPanels(&w);
    // Every widget, the panels' controls included, must have an empty style sheet.
    for (QWidget* c : w.findChildren<QWidget*>()) QVERIFY2(c->styleSheet().isEmpty(), qPrintable(c->objectName()));

    struct Caption { const char* frame; QColor colour; const char* inside; };
    for (const Caption c : {Caption{"Frame5", QColor(255, 0, 0), "Text55"}, {"fillista", QColor(255, 0, 0), "Command8"},
                            {"Frame4", QColor(255, 0, 0), "List1"}, {"Frame7", QColor(0, 0, 255), "Text1"},
                            {"SSFrame2", QColor(0, 0, 255), "Combo1"}}) {
        auto* frame = control<Frame>(&w, c.frame);
        QCOMPARE(frame->captionColour(), c.colour);
        QWidget* inside = control(&w, c.inside);
        // Each control inside keeps the window's 8.25-point font.
        QCOMPARE(inside->font().pointSizeF(), 8.25);
        QVERIFY2(inside->palette().color(QPalette::WindowText) != c.colour, c.inside);
        // A frame with a blank caption is not grabbed, since there would be no caption strip to
        // find.
        if (frame->caption().trimmed().isEmpty()) continue;
        // The caption's strip shows its colour.
        const QImage painted = frame->grab().toImage();
        int inCaption = 0;
        // Only the top strip, one font height tall, is scanned, which is where the caption is
        // painted.
        for (int y = 0; y < frame->fontMetrics().height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                if (tinted(painted.pixelColor(x, y), c.colour)) ++inCaption;
        QVERIFY2(inCaption > 0, c.frame);
    }
    for (const char* n : {"Command2", "Text62", "Label20", "Command9", "Text44"})
        QCOMPARE(control(&w, n)->font().pointSizeF(), 8.25);
    QCOMPARE(connectButton(&w)->palette().color(QPalette::Button), QColor(192, 192, 192));
    const QPalette hidden = importRelayBox(&w)->palette();
    // Text and base are the same colour, so the box's text cannot be seen.
    QCOMPARE(hidden.color(QPalette::Text), hidden.color(QPalette::Base));
}

// The panels that menus open make their controls when first opened; whichever
// opens first, their tab stops stand where the design puts them: the file
// list's between the sliders and the create panel, the Screen panel's after
// the live link's, the Printer panel's last.
void ControlsTest::panelsTakeTheirTabPlaces() {
    // Each call builds a fresh started window and opens the panels in the order of the letters: s
    // for Screen, p for Printer, d for the file list.
    auto tabOrder = [](const char* menus) {
        Started s;
        for (const char* m = menus; *m; ++m) {
            if (*m == 's') openMenuPanel(s.window.get(), "Sk\u00e4rm", "Frame1");
            if (*m == 'p') openMenuPanel(s.window.get(), "Skrivare", "Frame2");
            if (*m == 'd') openMenuPanel(s.window.get(), "dbas1", "fillista");
        }
        QStringList names;
        for (QWidget* w = s.window->nextInFocusChain(); w != s.window.get(); w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()) names << w->objectName();
        return names;
    };
    const QStringList order = tabOrder("spd");
    // All three opening orders must produce the same chain.
    QCOMPARE(tabOrder("dps"), order);
    QCOMPARE(tabOrder("pds"), order);
    // The comparison runs from Slider2 to the end of the walk, which finishes with the identity
    // boxes.
    const QStringList tail = order.mid(order.indexOf("Slider2"));
    QCOMPARE(tail, QStringList({"Slider2", "Drive1", "Dir1", "File1", "Command7", "Command8", "Text55", "Command4",
                                "Command5", "Command2", "Command3", "Text44", "Text43", "Text45", "Text46", "Text22",
                                "Text23", "Text24", "Text25", "Text41", "Text42", "Text59", "Command12", "Text40",
                                "Text34", "Text47", "Text26", "Text30", "Text48", "Text31", "Text37", "Text27",
                                "Text35", "Text28", "Text36", "Text32", "Text38", "Text39", "Text29", "Text33",
                                "Command13", "Text4", "Text5", "Text6", "Text7", "Text8", "Text60"}));
    // A panel opened alone takes its place among the others.
    const QStringList printerOnly = tabOrder("p");
    // With only the Printer panel opened, its first box follows right after the live link's Close.
    QCOMPARE(printerOnly.mid(printerOnly.indexOf("Command3"), 2), QStringList({"Command3", "Text40"}));
}

// Tab from the name box, key by key, as a user typing a test goes: the
// identity boxes, the jump from the trainer into the grid, the grid and its
// units, then the rest of the left column and the right column, and round
// to the name again.
void ControlsTest::tabReachesEveryBoxAndButton() {
    Started s;
    s.window->show();
    // The window must be active for the key clicks to move keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(s.window.get(), harvel::test::kEventWaitMs));
    QStringList expected{"Text4", "Text5", "Text6", "Text7", "Text8", "Text60"};
    for (int i = 1; i <= 6; ++i)
        for (const char* c : {"lakt", "puls", "temp"}) expected << c + QString::number(i);
    expected << "SSOption5" << "SSOption4" << "SSOption6" << "SSOption7" << "Option8"
             << "Text21" << "Text58" << "Text1" << "Text2" << "Text3"
             << "SSCOmmand15" << "Command9" << "Command10" << "SSCommand6"
             << "Command6" << "SSCheck2" << "SSCheck3" << "SSCheck1"
             << "Option1" << "Option2" << "Option3" << "Option4" << "Option5" << "Option6" << "Option7"
             << "List1" << "Text56" << "Slider1" << "Slider2" << "Text4";
    nameBox(s)->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(nameBox(s)), kEventWaitMs);
    auto focusName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    for (int k = 1; k < expected.size(); ++k) {
        // Each Tab goes to whichever widget holds focus at that moment, and the wait then checks
        // where focus went; the last entry brings it back to the name box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(focusName(), expected[k], kEventWaitMs);
    }
    // Every visible box and button of the window was on the way.
    QStringList missed;
    // Any visible, enabled, named, tab-focusable box, button, view, text area or slider that Tab
    // never reached is reported by name.
    for (QWidget* w : s.window->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->objectName().isEmpty() &&
            (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) ||
             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSlider*>(w)) &&
            !expected.contains(w->objectName()))
            missed << w->objectName();
    QCOMPARE(missed, QStringList());
    // The comments box passes Tab on rather than typing it.
    QVERIFY(!test::control<MemoBox>(&*s.window, "Text56")->toPlainText().contains('\t'));
}

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
