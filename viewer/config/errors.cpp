/*
 * Builds the texts of the two errors that take arguments: the line goes in as decimal digits, the
 * kind names as Latin-1.
 */
#include "config/errors.h"

namespace tutorel {

ParserError::ParserError(const QString& message, int line)
    : Error(errorText(texts::kParseError, message, QString::number(line))) {}

VariantConversionError::VariantConversionError(const char* fromKind, const char* toKind)
    : Error(errorText(texts::kVariantNotConvertible, QString::fromLatin1(fromKind), QString::fromLatin1(toKind))) {}

}  // namespace tutorel
