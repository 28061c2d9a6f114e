// The bound of the window tests' waits for an event (a focus change, a
// message, a list shown): generous, so a loaded machine still gets there;
// reaching it means the event never comes. And the wait that shows a thing
// did not happen without waiting a fixed time.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>
#include <memory>

namespace harvel::test {

inline constexpr int kEventWaitMs = 30000;

// Runs the event loop until a call posted now has run. Posted calls run in
// the order they were posted, so every call posted before it (a handler's
// "later", a QTimer::singleShot(0)) has run by then; false when the bound
// runs out first.
inline bool runPostedCalls() {
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&ran] { return *ran; }, kEventWaitMs);
}

}  // namespace harvel::test
