// A main window started in a temporary program folder, with test dialogs.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "support/fakedialogs.h"
#include "support/controls.h"
#include "window/chartpanel.h"
#include "window/createpanel.h"
#include "window/filelist.h"
#include "window/history.h"
#include "window/identity.h"
#include "window/probepanel.h"
#include "window/recordscontroller.h"
#include "window/search.h"
#include "window/stepgrid.h"
#include "support/programfolder.h"
#include "window/mainwindow.h"

namespace harvel::test {

// Members are destroyed in reverse order, so the window goes before folder puts the earlier
// current folder back.
struct Started {
    ProgramFolder folder;
    FakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    int ends = 0;
    bool loaded = false;

    // Any settings given are written over the copied def4.txt before the window reads it; loaded
    // holds what load returned.
    explicit Started(const QByteArray* settings = nullptr, bool withSettings = true) : folder(withSettings) {
        if (settings) folder.write("def4.txt", *settings);
        window = std::make_unique<MainWindow>(folder.path());
        // Each program end the window asks for is counted in ends instead of ending the test
        // program.
        window->setProgramEnd([this] { ++ends; });
        loaded = window->load();
    }
    template <class T = QWidget>
    T* find(const QString& name) const {
        return window->findChild<T*>(name);
    }
    TextBox* box(const QString& name) const { return harvel::test::box(window.get(), name); }
    // The file's lines end in CRLF, so the piece after the last one is empty and is dropped:
    // "a\r\nb\r\n" gives a and b.
    QStringList savedLines() const {
        QString text = QString::fromUtf8(folder.read("def4.txt"));
        QStringList lines = text.split("\r\n");
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
};


}  // namespace harvel::test
