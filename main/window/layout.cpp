// The controls of the main window, as the designer laid them out.
// Positions are designer twips, turned into pixels by px().
#include <QAction>
#include <QDir>
#include <QMenuBar>

#include "chart/chartbox.h"
#include "core/disciplines.h"
#include "window/mainwindow.h"

namespace harvel {
namespace {

const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kDarkBlue(0, 0, 128), kWhite(255, 255, 255);
const QColor kPanel(192, 192, 255), kCellPercent(255, 255, 192);

template <class W>
W* place(W* w, const QString& name, int left, int top, int width = 0, int height = 0) {
    w->setObjectName(name);
    if (width > 0 && height > 0)
        w->setGeometry(px(left), px(top), px(width), px(height));
    else {
        w->adjustSize();
        w->move(px(left), px(top));
    }
    return w;
}

QFont fontOf(double points, bool bold = false) {
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

Label* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width = 0,
             int height = 0) {
    auto* l = new Label(parent);
    l->setText(caption);
    place(l, name, left, top, width, height);
    // The platform's font may be wider than the designer's: never cut a caption.
    if (width > 0 && !caption.isEmpty() && l->sizeHint().width() > l->width()) l->resize(l->sizeHint().width(), l->height());
    return l;
}

// A label drawn as a white box with a single border (read-outs, table cells).
Label* cell(QWidget* parent, const QString& name, int left, int top, int width, int height, const QColor& back,
            Qt::Alignment align = Qt::AlignCenter) {
    auto* l = label(parent, name, QString(), left, top, width, height);
    l->setFrameShape(QFrame::Box);
    l->setBackColour(back);
    l->setAlignment(align);
    return l;
}

TextBox* box(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
             bool centred = false) {
    auto* t = new TextBox(parent);
    t->setText(text);
    if (centred) t->setAlignment(Qt::AlignCenter);
    return place(t, name, left, top, width, height);
}

Button* button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width = 1215,
               int height = 345) {
    auto* b = new Button(parent);
    b->setText(caption);
    return place(b, name, left, top, width, height);
}

Frame* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto* f = new Frame(parent);
    f->setCaption(caption);
    return place(f, name, left, top, width, height);
}

QWidget* swatch(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* w = new QWidget(parent);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kDarkBlue);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    return place(w, name, left, top, width, height);
}

}  // namespace

void MainWindow::buildMenu() {
    auto add = [this](QMenu* into, const QString& name, const QString& caption) {
        QAction* a = into ? into->addAction(caption) : menuBar()->addAction(caption);
        a->setObjectName(name);
        menu[name] = a;
        return a;
    };
    auto sub = [this](QMenu* into, const QString& name, const QString& caption) {
        QMenu* m = into ? into->addMenu(caption) : menuBar()->addMenu(caption);
        m->setObjectName(name + QStringLiteral("Menu"));
        m->menuAction()->setObjectName(name);
        menu[name] = m->menuAction();
        return m;
    };
    add(nullptr, "format", "&Printer");
    QMenu* inst = sub(nullptr, "inst", "Preferences");
    add(inst, QString::fromUtf8("Skärm"), "Screen");
    add(inst, "Skrivare", "Printer");
    QMenu* endPuls = sub(inst, "EndPuls", "Only Hr");
    add(endPuls, "Pja", "Yes")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    add(endPuls, "Pnej", "No")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QMenu* frameSize = sub(inst, "Framesize", "Adjust frame to background");
    add(frameSize, "Ja1", "Yes");
    add(frameSize, "No1", "No");
    QMenu* dbas = sub(nullptr, "dbas", "Database");
    add(dbas, "dbas1", "List");
    add(dbas, "creat", "Create");
    add(nullptr, "intn", "Internet")->setEnabled(false);
    add(nullptr, "Export", "Import");
    add(nullptr, "bakg", "Background");
    add(nullptr, "Updat", "Check for updates");
    add(nullptr, "Help", " Help");
}

void MainWindow::buildIdentity(QWidget* c) {
    label(c, "Label10", "Name", 30, 240);
    Text4 = box(c, "Text4", "", 840, 210, 1845, 330);
    label(c, "Label11", "Breed", 30, 660);
    Text5 = box(c, "Text5", "", 840, 630, 1275, 300);
    label(c, "Label12", "Age", 30, 1020);
    Text6 = box(c, "Text6", "", 840, 990, 375, 315);
    label(c, "Label13", "Sex", 30, 1410);
    Text7 = box(c, "Text7", "", 840, 1380, 1275, 315);
    label(c, "Label76", "Stable/Track", 2460, 660);
    Text8 = box(c, "Text8", "", 3510, 630, 1635, 315);
    label(c, "Label77", "Trainer", 2460, 1020);
    Text60 = box(c, "Text60", "", 3510, 990, 1635, 315);
    label(c, "Label62", "Max Hr", 30, 1860);
    Text21 = box(c, "Text21", "", 840, 1800, 705, 360, true);
    label(c, "Label71", "%", 2760, 1920);
    Text58 = box(c, "Text58", "", 3000, 1860, 705, 345, true);
    auto* l67 = label(c, "Label67", "Vilopuls", 2160, 1410);
    Text57 = box(c, "Text57", "", 3060, 1350, 255, 360, true);
    Text57->setFont(fontOf(12, true));
    l67->hide();
    Text57->hide();
    label(c, "Label63", "Very light         Light        Moderate       Hard          Max ", 360, 2310, 4125, 255)
        ->setForeColour(kDarkBlue);
    const int zoneX[5] = {240, 1140, 2010, 2850, 3690};
    for (int i = 0; i < 5; ++i)
        Label64[i] = cell(c, QStringLiteral("Label64(%1)").arg(i), zoneX[i], 2640, 795, 285, kWhite);
    label(c, "Label72", "Recovery", 1800, 3060);
    label68 = cell(c, "label68", 2850, 3030, 795, 285, kWhite);
    Label69 = cell(c, "Label69", 3690, 3030, 795, 285, kWhite);
    Label23 = label(c, "Label23", "", 1530, 2160, 1215, 435);
    Label23->setFont(fontOf(18, true));
    Label23->setForeColour(kBlue);
    Label23->setAlignment(Qt::AlignCenter);
    Label23->hide();
    Label24 = cell(c, "Label24", 12600, 720, 2235, 375, kWhite);
    Label24->hide();
    label(c, "Label70", "Skapad", 13380, 1200)->setFont(fontOf(12));
}

void MainWindow::buildStepGrid(QWidget* c) {
    Label1 = label(c, "Label1", " Lactate (mmol/l)", 60, 3780, 675, 435);
    auto* label2 = label(c, "Label2", "     Hr (b/min)", 720, 3780, 675, 435);
    Label3 = label(c, "Label3", "   Tempo  (met/min)", 1380, 3780, 1335, 435);
    Label16 = label(c, "Label16", "Tempo      (met/sek)", 2070, 3780, 675, 435);
    Label16->hide();
    Label15 = label(c, "Label15", "Tempo  (min/km)", 2070, 3780, 675, 435);
    Label50 = label(c, "Label50", "Tempo  (sek/200m)", 2700, 3780, 675, 435);
    Label50->hide();
    for (auto* l : {Label1, label2, Label3, Label15, Label16, Label50}) {
        l->setWordWrap(true);
        l->setGeometry(l->x(), px(3570), px(l == Label3 ? 1335 : 675), px(645));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    }
    for (int i = 0; i < 6; ++i) {
        const int top = 4230 + 300 * i;
        const QString n = QString::number(i + 1);
        lakt[i] = box(c, "lakt" + n, "", 60, top, 675, 285, true);
        puls[i] = box(c, "puls" + n, "", 720, top, 675, 285, true);
        temp[i] = box(c, "temp" + n, "", 1380, top, 675, 285, true);
    }
    for (int i = 0; i < 6; ++i) {
        const int top = 4230 + 300 * i;
        xBox[i] = box(c, QStringLiteral("Text%1").arg(15 + i), "", 2070, top, 675, 285, true);
        xBox[i]->hide();
        Text49[i] = box(c, QStringLiteral("Text49(%1)").arg(i), "", 2700, top, 675, 285);
        Text49[i]->hide();
    }
    puls[6] = box(c, "puls7", "", 720, 6060, 675, 285, true);
    puls[6]->hide();
    // Tab order: across each step, then down.
    QWidget* previous = nullptr;
    for (int i = 0; i < 6; ++i)
        for (QWidget* w : {static_cast<QWidget*>(lakt[i]), static_cast<QWidget*>(puls[i]), static_cast<QWidget*>(temp[i])}) {
            if (previous) setTabOrder(previous, w);
            previous = w;
        }

    struct Unit { const char* name; const char* caption; int top; };
    const Unit units[] = {{"SSOption5", "min/km", 4230}, {"SSOption4", "km/hour", 4590}, {"SSOption6", "met/min", 4950},
                          {"SSOption7", "sec/200m", 5280}, {"Option8", "Recovery", 5640}};
    for (const auto& u : units) {
        auto* o = new OptionButton(c);
        o->setText(u.caption);
        place(o, u.name, 2820, u.top, 1275, 315);
        o->setGroup(&unitGroup_);
        unitGroup_.push_back(o);
        unitOption[u.name] = o;
        const QString name = u.name;
        o->onClick = [this, name] { unitClicked(name); };
    }
}

void MainWindow::buildProbePanel(QWidget* c) {
    Frame7 = frame(c, "Frame7", "Calculate threshold", 30, 7140, 4035, 3495);
    Frame7->setCaptionColour(kBlue);
    label(Frame7, "Label4", "      Lactate       Hr               Tempo", 180, 270, 3000, 255)->setForeColour(kRed);
    Text1 = box(Frame7, "Text1", "", 390, 600, 615, 315, true);
    Text2 = box(Frame7, "Text2", "", 1110, 600, 675, 315, true);
    Text3 = box(Frame7, "Text3", "", 1980, 1680, 855, 315, true);
    Label18 = cell(Frame7, "Label18", 1980, 600, 855, 315, kWhite);
    Label21 = label(Frame7, "Label21", "min/km", 2910, 630, 1035, 255);
    Label25 = cell(Frame7, "Label25", 1980, 960, 855, 315, kWhite);
    Label60 = label(Frame7, "Label60", "km/h", 2910, 1020, 1035, 255);
    Label65 = cell(Frame7, "Label65", 1980, 1320, 855, 315, kWhite);
    Label66 = label(Frame7, "Label66", "meter/min", 2910, 1350, 1035, 255);
    Label19 = label(Frame7, "Label19", "meter/sec", 2880, 1710, 1035, 255);
    Label58 = cell(Frame7, "Label58", 1980, 2040, 855, 315, kWhite);
    Label61 = label(Frame7, "Label61", "sec/200m", 2910, 2070, 1035, 255);
    SSCOmmand15 = button(Frame7, "SSCOmmand15", "Clear screen", 270, 2520, 1425, 375);
    Command9 = button(Frame7, "Command9", "Calculate", 1710, 2520, 1335, 375);
    Command10 = button(Frame7, "Command10", "Print", 270, 2910, 1425, 345);
    SSCommand6 = button(Frame7, "SSCommand6", "Exit", 1710, 2910, 1335, 345);
}

void MainWindow::buildChart(QWidget* c) {
    lakta = new chart::ChartBox(c);
    place(lakta, "lakta", 5160, 5280, 9915, 4995);
    lakta->setBackgroundColour(chart::rgb(0, 128, 128));
    lakta->surface().setForeColour(chart::rgb(255, 255, 255));
    Label80 = cell(lakta, "Label80", 630, 60, 675, 255, QColor(255, 255, 128));
    Label80->hide();
    Slider1 = place(new Slider(c), "Slider1", 5370, 4950, 3885, 315);
    Slider1->setRange(120, 240);
    Slider1->setValue(120);
    Slider2 = place(new Slider(c), "Slider2", 10920, 4950, 3885, 315);
    Slider2->setRange(0, 80);
    Slider2->setValue(0);
    label(c, "Label56", "Hr", 7140, 4740)->setForeColour(kDarkBlue);
    label(c, "Label57", "Lactate", 12270, 4740)->setForeColour(kDarkBlue);
    Image1 = label(c, "Image1", "", 4560, 3570, 495, 495);
    Image1->hide();
    Label73 = label(c, "Label73", "Label73", 4680, 4260);
    Label73->hide();
}

void MainWindow::buildHistory(QWidget* c) {
    Frame4 = frame(c, "Frame4", kRecoveryHeader, 5340, 30, 9645, 4695);
    Frame4->setCaptionColour(kRed);
    struct Column { const char* name; int left; bool percent; };
    const Column columns[] = {
        {"datex", 60, false},  {"labelx", 1230, false}, {"V200P", 1770, true}, {"Vla2", 2280, false},
        {"Vla2P", 2820, true}, {"VLA4", 3330, false},   {"Vla4P", 3870, true}, {"Hr2x", 4380, false},
        {"Hr2P", 4920, true},  {"Hr4x", 5430, false},   {"Hf4P", 5970, true},  {"Hr5", 6480, false},
        {"H5p", 7020, true},   {"Hr10", 7530, false},   {"H10p", 8070, true},  {"Hr20", 8580, false},
        {"H20p", 9120, true},
    };
    std::map<QString, Label**> arrays = {
        {"datex", history.datex.data()}, {"labelx", history.labelx.data()}, {"Vla2", history.Vla2.data()},
        {"VLA4", history.VLA4.data()},   {"Hr2x", history.Hr2x.data()},     {"Hr4x", history.Hr4x.data()},
        {"Hr5", history.Hr5.data()},     {"Hr10", history.Hr10.data()},     {"Hr20", history.Hr20.data()},
        {"V200P", history.V200P.data()}, {"Vla2P", history.Vla2P.data()},   {"Vla4P", history.Vla4P.data()},
        {"Hr2P", history.Hr2P.data()},   {"Hf4P", history.Hf4P.data()},     {"H5p", history.H5p.data()},
        {"H10p", history.H10p.data()},   {"H20p", history.H20p.data()},
    };
    for (const auto& col : columns) {
        const int count = col.percent ? 5 : 6;
        const QString name = col.name;
        for (int k = 0; k < count; ++k) {
            const int top = (col.percent ? 540 : 240) + 300 * k;
            const int width = name == "datex" ? 1155 : (col.percent ? 495 : 525);
            const bool left = name == "datex" || ((name == "Hf4P" || name == "H5p") && k >= 1);
            Label* l = cell(Frame4, QStringLiteral("%1(%2)").arg(name).arg(k), col.left, top, width, 255,
                            col.percent ? kCellPercent : kWhite, left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            arrays[name][k] = l;
        }
    }

    SSFrame2 = frame(Frame4, "SSFrame2", "Search criteria", 90, 2100, 3405, 2565);
    SSFrame2->setCaptionColour(kBlue);
    Combo1 = place(new ComboBox(SSFrame2), "Combo1", 120, 300, 2115, 315);
    Combo1->setEditText("Combo1");
    Combo1->hide();
    Command6 = button(SSFrame2, "Command6", "Save work", 270, 720, 1275, 315);
    SSCommand8 = button(SSFrame2, "SSCommand8", QString::fromUtf8("öppna arbete"), 180, 1050);
    SSCommand8->hide();
    auto check = [this](const QString& name, const QString& caption, int top) {
        auto* b = new CheckBox(SSFrame2);
        b->setText(caption);
        QPalette p = b->palette();
        p.setColor(QPalette::WindowText, kBlue);
        b->setPalette(p);
        return place(b, name, 150, top, 2055, 255);
    };
    SSCheck2 = check("SSCheck2", "Freeze curve", 1560);
    SSCheck3 = check("SSCheck3", "Erase work", 1860);
    SSCheck1 = check("SSCheck1", "Background", 2160);
    const char* captions[7] = {"Name", "Breed", "Age", "Sex", "Stable", "Trainer", "Date"};
    for (int i = 0; i < 7; ++i) {
        auto* o = new OptionButton(SSFrame2);
        o->setText(captions[i]);
        QPalette p = o->palette();
        p.setColor(QPalette::WindowText, kBlue);
        o->setPalette(p);
        place(o, QStringLiteral("Option%1").arg(i + 1), 2340, 840 + 240 * i, 1005, 240);
        o->setGroup(&searchGroup_);
        searchGroup_.push_back(o);
        searchOption[i] = o;
    }
    List1 = place(new ListBox(Frame4), "List1", 3540, 2190, 3555, 2205);
    List1->setSortingEnabled(true);
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    label(Frame4, "Label17", "Comments", 7230, 2070)->setForeColour(kBlue);
    Text56 = place(new MemoBox(Frame4), "Text56", 7230, 2310, 2235, 1575);
}

void MainWindow::buildPanels(QWidget* c) {
    fillista = frame(c, "fillista", "", 60, 60, 4545, 3675);
    fillista->setCaptionColour(kRed);
    Drive1 = place(new QComboBox(fillista), "Drive1", 150, 630, 1815, 315);
    Dir1 = place(new ListBox(fillista), "Dir1", 90, 1260, 1875, 2115);
    File1 = place(new ListBox(fillista), "File1", 2340, 1230, 2025, 2235);
    Command7 = button(fillista, "Command7", "Close", 2340, 270, 975, 345);
    Command8 = button(fillista, "Command8", "Erase", 3390, 270, 975, 345);

    Frame5 = frame(c, "Frame5", "Create Database (drive:\\folder\\name)", 0, 60, 6405, 825);
    Frame5->setCaptionColour(kRed);
    Text55 = box(Frame5, "Text55", "", 90, 240, 4665, 345);
    Command4 = button(Frame5, "Command4", "Create", 4800, 240, 735, 345);
    Command5 = button(Frame5, "Command5", "Close", 5580, 240, 735, 345);

    SSFrame3 = frame(c, "SSFrame3", "Local Ip              Remote Ip                     ", 180, 240, 3945, 1245);
    Label20 = cell(SSFrame3, "Label20", 90, 300, 1755, 315, kWhite);
    Command2 = button(SSFrame3, "Command2", "Connect", 90, 720, 1215, 375);
    Command2->setStyleSheet("background-color: rgb(192,192,192)");
    Command3 = button(SSFrame3, "Command3", "Close", 1440, 720, 1215, 375);

    buildScreenPanel(c);
    buildPrinterPanel(c);
}

void MainWindow::buildScreenPanel(QWidget* c) {
    Frame1 = frame(c, "Frame1", "Screen", 180, 1410, 4695, 4395);
    Frame1->setBackColour(kPanel);
    auto styleText = [this](QWidget* p, const QString& name, const QString& text, int left, int top, bool centred) {
        TextBox* t = box(p, name, text, left, top, 615, 285, centred);
        styleBox[name] = t;
        return t;
    };
    label(Frame1, "Label53", " Curve             1                         2  -  6", 1200, 240, 3000, 255)->setForeColour(kRed);
    label(Frame1, "Label51", "Lactate", 120, 540);
    styleText(Frame1, "Text44", "9", 1440, 510, false);
    styleText(Frame1, "Text43", "15", 2760, 510, false);
    Shape1 = swatch(Frame1, "Shape1", 2100, 510, 345, 285);
    Shape2 = swatch(Frame1, "Shape2", 3420, 510, 345, 285);
    label(Frame1, "Label5", "Pulse", 120, 900);
    styleText(Frame1, "Text45", "12", 1440, 870, false);
    styleText(Frame1, "Text46", "14", 2760, 870, false);
    Shape3 = swatch(Frame1, "Shape3", 2100, 870, 345, 285);
    Shape4 = swatch(Frame1, "Shape4", 3420, 870, 345, 285);
    Label54 = label(Frame1, "Label54", "Color(0-15)", 1440, 1200);
    Label54->setForeColour(kBlue);
    label(Frame1, "Label52", "Width", 120, 1530);
    styleText(Frame1, "Text22", "2", 1440, 1500, true);
    label(Frame1, "Label6", "Circles", 120, 1890);
    label(Frame1, "Label7", "Size", 840, 1890);
    styleText(Frame1, "Text23", ".07", 1440, 1860, false);
    label(Frame1, "Label8", "Width", 840, 2250);
    styleText(Frame1, "Text24", "1", 1440, 2220, true);
    label(Frame1, "Label9", "Helplines", 120, 2610);
    label(Frame1, "Label47", "Width", 840, 2610);
    styleText(Frame1, "Text25", "1", 1440, 2580, true);
    label(Frame1, "Label45", "Threshold", 120, 2970);
    label(Frame1, "Label46", "Color(0-15)", 840, 2970);
    styleText(Frame1, "Text41", "2", 2100, 2940, true);
    Frame6 = swatch(Frame1, "Frame6", 2820, 2985, 1155, 195);
    label(Frame1, "Label48", "Background", 120, 3330);
    label(Frame1, "Label49", "Color(0-15)", 840, 3330);
    styleText(Frame1, "Text42", "2", 2100, 3300, true);
    Frame8 = swatch(Frame1, "Frame8", 2820, 3345, 1155, 195);
    label(Frame1, "Label74", "Tempo axis", 120, 3690);
    label(Frame1, "Label75", "Color(0-15)", 840, 3690);
    styleText(Frame1, "Text59", "7", 2100, 3660, true);
    Frame9 = swatch(Frame1, "Frame9", 2820, 3705, 1155, 195);
    Command12 = button(Frame1, "Command12", "Close", 3360, 3990, 975, 315);
    for (QObject* o : Frame1->children())
        if (auto* l = qobject_cast<Label*>(o)) l->setBackColour(kPanel);
}

void MainWindow::buildPrinterPanel(QWidget* c) {
    Frame2 = frame(c, "Frame2", "Printer", 630, 1320, 4215, 5445);
    Frame2->setBackColour(kPanel);
    auto styleText = [this](const QString& name, const QString& text, int left, int top) {
        TextBox* t = box(Frame2, name, text, left, top, 555, 285);
        styleBox[name] = t;
        return t;
    };
    auto line = [this](const QString& name, int top) {
        auto* l = new QFrame(Frame2);
        l->setFrameShape(QFrame::HLine);
        place(l, name, 60, top, 4095, 30);
    };
    label(Frame2, "Label14", "Curves", 120, 240)->setForeColour(kRed);
    label(Frame2, "Label55", "Curve       1              2 - 6", 1800, 240);
    label(Frame2, "Label43", "Lactate", 120, 570);
    label(Frame2, "Label42", "Width", 960, 570);
    styleText("Text40", "", 1560, 540);
    label(Frame2, "Label35", "Color", 2160, 570);
    styleText("Text34", "4", 2760, 540);
    styleText("Text47", "11", 3420, 540);
    label(Frame2, "Label44", "Pulse", 120, 930);
    label(Frame2, "Label29", "Width", 960, 930);
    styleText("Text26", "4", 1560, 900);
    label(Frame2, "Label31", "Color", 2160, 930);
    styleText("Text30", "1", 2760, 900);
    styleText("Text48", "2", 3420, 900);
    line("Line1", 1260);
    label(Frame2, "Label22", "Marks", 120, 1350)->setForeColour(kRed);
    struct Row { const char* label; const char* caption; const char* box; const char* text; };
    const Row marks[] = {
        {"Label32", "Color(lactate)", "Text31", "4"}, {"Label38", "Fill color", "Text37", "4"},
        {"Label27", "Size", "Text27", "0.05"},        {"Label36", "Color(Hr)", "Text35", "1"},
        {"Label28", "Width", "Text28", "1"},          {"Label37", "Fill color", "Text36", "1"},
        {"Label33", "Type(0-8)", "Text32", "0"},
    };
    int top = 1620;
    for (const auto& r : marks) {
        label(Frame2, r.label, r.caption, 960, top + 30);
        styleText(r.box, r.text, 2760, top);
        top += 330;
    }
    line("Line2", top + 30);
    top += 90;
    label(Frame2, "Label39", "Lactate lines", 120, top)->setForeColour(kRed);
    label(Frame2, "Label40", "Width", 960, top + 300);
    styleText("Text38", "4", 1560, top + 270);
    label(Frame2, "Label41", "Color(0-15)", 2160, top + 300);
    styleText("Text39", "2", 3420, top + 270);
    top += 630;
    line("Line3", top);
    label(Frame2, "Label26", "Help lines", 120, top + 60)->setForeColour(kRed);
    label(Frame2, "Label30", "Width", 960, top + 360);
    styleText("Text29", "1", 1560, top + 330);
    label(Frame2, "Label34", "Color(0-15)", 2160, top + 360);
    styleText("Text33", "0", 3420, top + 330);
    Command13 = button(Frame2, "Command13", "Close", 3060, 4980, 975, 315);
    Command13->setEnabled(false);
    for (QObject* o : Frame2->children())
        if (auto* l = qobject_cast<Label*>(o)) l->setBackColour(kPanel);
}

}  // namespace harvel
