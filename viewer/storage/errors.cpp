/*
 * Defines the error constructors and the errorText helpers, which read a fixed Latin-1 text and
 * fill its %1 and %2 placeholders.
 */
#include "storage/errors.h"

namespace tutorel {

// utf8_ is built from message_ after the move; this works because message_ is declared, and so
// initialized, first.
Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

StreamReadError::StreamReadError() : Error(QString::fromLatin1(texts::kStreamReadError)) {}

QString errorText(const char* text) { return QString::fromLatin1(text); }

QString errorText(const char* text, const QString& a) { return QString::fromLatin1(text).arg(a); }

QString errorText(const char* text, const QString& a, const QString& b) {
    return QString::fromLatin1(text).arg(a, b);
}

}  // namespace tutorel
