// Shared pieces of the storage tests: Qt strings in GoogleTest's messages,
// and the text of the viewer error a piece of code throws.
#pragma once

#include <QString>

#include "../qtprinters.h"
#include "storage/errors.h"

// The message of the viewer error that run throws, or "<no failure>".
template <typename F>
QString failureOf(F&& run) {
    try {
        run();
    } catch (const tutorel::Error& e) {
        return e.message();
    }
    return QStringLiteral("<no failure>");
}
