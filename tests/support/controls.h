// Finds the window's controls by their objectNames, the window's outside
// contract; a name that is missing ends the test program with its name.
#pragma once

#include <QAction>
#include <QItemSelectionModel>
#include <QTimer>

#include "chart/chartbox.h"
#include "chart/style.h"
#include "window/text.h"
#include "window/controls.h"
#include "window/testlist.h"

namespace harvel::test {

template <class T = QWidget>
T* control(const QObject* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found) qFatal("no control \"%s\" of the wanted kind", qPrintable(name));
    return found;
}

inline OptionButton* option(const QObject* w, const QString& name) { return control<OptionButton>(w, name); }
inline QAction* action(const QObject* w, const QString& name) { return control<QAction>(w, name); }

// The panels that menus open ("Screen", "Printer", the database list) make
// their controls when first opened: opens one from its menu, as a user
// would, and closes it again; a panel opened before stays as it is.
inline void openMenuPanel(const QObject* w, const char* menu, const char* panel) {
    if (w->findChild<QWidget*>(panel)) return;
    action(w, QString::fromUtf8(menu))->trigger();
    control(w, panel)->hide();
}
inline void openMenuPanels(const QObject* w) {
    openMenuPanel(w, "Sk\u00e4rm", "Frame1");
    openMenuPanel(w, "Skrivare", "Frame2");
    openMenuPanel(w, "dbas1", "fillista");
}

// A text box; a style box is reached through its panel.
inline TextBox* box(const QObject* w, const QString& name) {
    if (chart::styleBoxInfo(str(name))) {
        openMenuPanel(w, "Sk\u00e4rm", "Frame1");
        if (!w->findChild<TextBox*>(name)) openMenuPanel(w, "Skrivare", "Frame2");
    }
    return control<TextBox>(w, name);
}

// The boxes of step i (0..5): lakt1.., puls1.., temp1.., Text15.., Text49(0)..
inline TextBox* lactateBox(const QObject* w, int step) { return box(w, QStringLiteral("lakt%1").arg(step + 1)); }
inline TextBox* heartRateBox(const QObject* w, int step) { return box(w, QStringLiteral("puls%1").arg(step + 1)); }
inline TextBox* speedBox(const QObject* w, int step) { return box(w, QStringLiteral("temp%1").arg(step + 1)); }
inline TextBox* convertedBox(const QObject* w, int step) { return box(w, QStringLiteral("Text%1").arg(15 + step)); }
inline TextBox* spareBox(const QObject* w, int step) { return box(w, QStringLiteral("Text49(%1)").arg(step)); }
// Search options Option1..Option7 as 0..6; zone cells Label64(0)..(4).
inline OptionButton* searchOption(const QObject* w, int i) { return option(w, QStringLiteral("Option%1").arg(i + 1)); }
inline Label* zoneCell(const QObject* w, int i) { return control<Label>(w, QStringLiteral("Label64(%1)").arg(i)); }
// The read-outs of the probe speed in four more units.
enum class ProbeReadOut { Pace, KmPerHour, MetresPerMinute, SecondsPer200m };
inline constexpr ProbeReadOut kProbeReadOuts[] = {ProbeReadOut::Pace, ProbeReadOut::KmPerHour,
                                                  ProbeReadOut::MetresPerMinute, ProbeReadOut::SecondsPer200m};
inline Label* probeReadOut(const QObject* w, ProbeReadOut r) {
    static const char* const names[] = {"Label18", "Label25", "Label65", "Label58"};
    return control<Label>(w, names[static_cast<int>(r)]);
}
// A cell of the history table: datex(0), V200P(4), ...
inline Label* historyCell(const QObject* w, const QString& column, int row) {
    return control<Label>(w, QStringLiteral("%1(%2)").arg(column).arg(row));
}

// The test list's entries and its selection.
inline QStringList entries(const QObject* w) {
    auto* list = control<TestList>(w, "List1");
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->entryText(i);
    return out;
}
inline void selectRow(TestList* list, int row) {
    list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
}

}  // namespace harvel::test
