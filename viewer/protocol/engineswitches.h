// The switches the browser engine starts with: the viewer's own, which close
// what the request guard never sees, and the user's own from the engine's
// variable QTWEBENGINE_CHROMIUM_FLAGS.
//
// The engine splits the variable's text at blanks, a double quote starting
// and ending a part that keeps its blanks; a switch given twice takes its
// last value; "--" ends the switches (whatever follows is no switch). So
// the user's text is split here as the engine splits it, each part is given
// back in quotes of its own and the viewer's switches come last: the user
// can add switches but never split, swallow or undo the viewer's. A list
// switch of the viewer's (the features it turns off) keeps the user's own
// entries before the viewer's. A text the engine would read otherwise than
// it looks (a double quote without its pair swallows the rest) or that ends
// the switches is not used at all: the engine starts with the viewer's
// switches alone.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tutorel {

// The engine's variable.
inline constexpr char kEngineSwitchesVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";

struct EngineSwitches {
    QString variable;  // the text the engine is given
    // Why the user's text is not used, or empty when it is (or there is
    // none): the end of one line for the user.
    QString refusal;
};

// The variable's text for the engine when the user's own text is
// `userText` (none: the variable is not set).
EngineSwitches engineSwitches(const std::optional<QString>& userText);

// The parts the engine reads from the variable's text, and whether a double
// quote stands without its pair.
struct EngineText {
    QStringList parts;
    bool unpairedQuote = false;
};
EngineText splitEngineText(const QString& text);

}  // namespace tutorel
