// The wait that shows a thing did not happen without waiting a fixed time.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>
#include <memory>

#include "support/eventwait.h"

namespace harvel::test {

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
