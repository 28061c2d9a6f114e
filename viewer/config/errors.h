// The failures of the configuration readers, each carrying its fixed text.
#pragma once

#include <string>
#include <string_view>

#include "interim.h"

namespace tutorel {

// A tokenizer or token check failed: "<message> on line <n>".
class ParserError : public ViewerError {
public:
    ParserError(std::string_view message, int line)
        : ViewerError(std::string(message) + " on line " + std::to_string(line)) {}
};

// A number token that is no number: "'1.2.3' is not a valid floating point
// value", "'-' is not a valid integer value".
class ConvertError : public ViewerError {
public:
    using ViewerError::ViewerError;
    static ConvertError badFloat(std::string_view text) {
        return ConvertError("'" + std::string(text) + "' is not a valid floating point value");
    }
    static ConvertError badInteger(std::string_view text) {
        return ConvertError("'" + std::string(text) + "' is not a valid integer value");
    }
};

// The tree builder met something the dialect does not allow.
class XmlDialectError : public ViewerError {
public:
    using ViewerError::ViewerError;
};

// An attribute value that cannot be read as the kind asked for.
class VariantConversionError : public ViewerError {
public:
    VariantConversionError(std::string_view from, std::string_view to)
        : ViewerError("Could not convert variant of type (" + std::string(from) + ") into type (" +
                      std::string(to) + ")") {}
};

// A move of the page sequence ran off its ends or got a bad chapter level.
class StoryError : public ViewerError {
public:
    using ViewerError::ViewerError;
};

// The variables refer to each other in a circle.
class VariablesError : public ViewerError {
public:
    using ViewerError::ViewerError;
};

} // namespace tutorel
