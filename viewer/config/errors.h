// The failures of the configuration readers, each with its fixed text (the
// hierarchy and errorText are the storage library's).
#pragma once

#include <QString>

#include "storage/errors.h"

namespace tutorel {

// A tokenizer or token check failed: "<message> on line <n>".
class ParserError : public Error {
public:
    ParserError(const QString& message, int line);
};

// A number token that is no number.
class ConvertError : public Error {
public:
    using Error::Error;
};

// The tree builder met something the dialect does not allow.
class XmlDialectError : public Error {
public:
    using Error::Error;
};

// An attribute value that cannot be read as the kind asked for.
class VariantConversionError : public Error {
public:
    VariantConversionError(const char* fromKind, const char* toKind);
};

// A move of the page sequence ran off its ends or got a bad chapter level,
// or the story's paths grew past their bound.
class StoryError : public Error {
public:
    using Error::Error;
};

// The variables refer to each other in a circle.
class VariablesError : public Error {
public:
    using Error::Error;
};

namespace texts {
inline constexpr char kParseError[] = "%1 on line %2";
inline constexpr char kLineTooLong[] = "Line too long";
inline constexpr char kInvalidString[] = "Invalid string constant";
inline constexpr char kIdentifierExpected[] = "Identifier expected";
inline constexpr char kStringExpected[] = "String expected";
inline constexpr char kNumberExpected[] = "Number expected";
inline constexpr char kCharExpected[] = "''%1'' expected";
inline constexpr char kSymbolExpected[] = "%1 expected";
inline constexpr char kExpectedOr[] = "\r\nor ";
inline constexpr char kInvalidFloat[] = "'%1' is not a valid floating point value";
inline constexpr char kInvalidInteger[] = "'%1' is not a valid integer value";
inline constexpr char kErrorInXml[] = "Error in XML";
inline constexpr char kAttributeTypeNotSupported[] = "Attribute type not supported";
inline constexpr char kVariantNotConvertible[] = "Could not convert variant of type (%1) into type (%2)";
inline constexpr char kEndOfStory[] = "End of story encountered";
inline constexpr char kBeginOfStory[] = "Begin of story encountered";
inline constexpr char kChapterLevelOutOfRange[] = "Chapter level is out of range (%1)";
inline constexpr char kStoryPathsTooLarge[] = "Story paths grow too large";
inline constexpr char kCyclingReference[] = "Cycling reference encountered during loading variable \"%1\"";
inline constexpr char kTextGrowsTooLarge[] = "Text grows too large while expanding variable \"%1\"";
}  // namespace texts

}  // namespace tutorel
