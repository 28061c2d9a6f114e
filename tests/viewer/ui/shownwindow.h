// Finding and driving the viewer's modal windows from a test.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// The first visible top-level window of that class, or nullptr.
template <typename Window>
Window* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(w); window && window->isVisible()) return window;
    return nullptr;
}

// A modal window runs its own loop: checks(window) runs from inside it once
// the window is shown; the window is closed afterwards if still open.
template <typename Window>
void whileShown(std::function<void(Window*)> checks) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, checks] {
        Window* window = shownWindow<Window>();
        if (!window) return;
        poll->stop();
        poll->deleteLater();
        QPointer<Window> watched(window);
        checks(window);
        if (watched && watched->isVisible()) watched->reject();
    });
    poll->start(20);
}
