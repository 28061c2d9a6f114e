/*
 * Answers the members a page calls on window.external. call parses the JSON argument array, hands
 * ShowUserForm to its own path and sends every other member through callNow, which routes it by
 * prefix to the story, browser or user-window handler. A handler that fails throws CallFailure (or
 * lets Error or std::exception out), and the catch in callNow or showUserForm turns it into the
 * one ExternalResult given to reply. Page moves, browser actions and the modal showing of a user
 * window are posted with QTimer::singleShot(0), so the page has its answer before its page or
 * window changes. activeForm_ and shownForms_ are the shared state: set while a user window runs
 * and cleared when it closes.
 */
#include "ui/hostexternal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cmath>

#include "config/story.h"
#include "storage/errors.h"
#include "storage/text.h"
#include "ui/hostbrowser.h"

namespace tutorel {

// A success carries value only when a member set one, so members that return nothing answer
// {"ok":true}. A failure carries its code as a signed 32-bit number: 0x8000FFFF becomes
// -2147418113.
QByteArray ExternalResult::toJson() const {
    QJsonObject answer;
    answer.insert(QStringLiteral("ok"), ok);
    if (ok) {
        if (!value.isUndefined()) answer.insert(QStringLiteral("value"), value);
    } else {
        answer.insert(QStringLiteral("number"), double(std::int32_t(code)));
        answer.insert(QStringLiteral("description"), description);
    }
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

namespace {

// A failed member; caught where the call is answered.
struct CallFailure {
    // The code and text that callNow or showUserForm turn into a failure result.
    std::uint32_t code;
    QString description;
};

[[noreturn]] void fail(std::uint32_t code, const char* text) { throw CallFailure{code, QString::fromLatin1(text)}; }

// An exact count passes. Too few arguments is "parameter not optional" and too many is "wrong
// count", so ShowUserForm() and ShowUserForm("a","b") report different errors.
void expectCount(const QJsonArray& arguments, qsizetype count) {
    if (arguments.size() < count) fail(kParameterNotOptionalCode, texts::kParameterNotOptional);
    if (arguments.size() > count) fail(kBadArgumentCount, texts::kWrongArgumentCount);
}

// An automation integer: numbers rounded half to even, numeric text, Booleans
// as -1 and 0.
std::int32_t integerArgument(const QJsonValue& value) {
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isBool()) {
        return value.toBool() ? -1 : 0;
    } else if (value.isString()) {
        bool ok = false;
        // Trimmed, so " 12 " is accepted. Empty or non-numeric text leaves ok false and is a type
        // mismatch.
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok) fail(kTypeMismatchCode, texts::kTypeMismatch);
    } else {
        // Null, arrays and objects are not integers.
        fail(kTypeMismatchCode, texts::kTypeMismatch);
    }
    if (!std::isfinite(number)) fail(kTypeMismatchCode, texts::kTypeMismatch);
    // Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    const double rounded = std::nearbyint(number);
    // The range is checked after rounding. 2147483647.4 rounds to 2147483647 and passes;
    // 2147483647.6 rounds to 2147483648 and fails.
    if (rounded < -2147483648.0 || rounded > 2147483647.0) fail(kTypeMismatchCode, texts::kTypeMismatch);
    return std::int32_t(rounded);
}

// An automation string: text as it is, numbers and Booleans as their text.
QString textArgument(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    // Fifteen significant digits: 0.1 gives "0.1" and 1e20 gives "1e+20".
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 15);
    if (value.isBool()) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // fail never returns, so null, arrays and objects end here without a return value.
    fail(kTypeMismatchCode, texts::kTypeMismatch);
}

// Any status but statusOk becomes the failure code, with its text in upper-case hex: 0x8000FFFF
// gives "OLE error 8000FFFF".
void checkMove(std::int32_t status) {
    if (status != Story::statusOk)
        throw CallFailure{std::uint32_t(status),
                          errorText(texts::kOleError, QString::number(std::uint32_t(status), 16).toUpper())};
}

}  // namespace

HostExternal::HostExternal(const UserForms& forms, ExternalHostWindow& window, QObject* parent)
    : QObject(parent), forms_(forms), window_(window) {}

void HostExternal::call(const QString& member, const QByteArray& arguments, Reply reply,
                        const QString& originScheme) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(arguments, &parseError);
    // Bad JSON, or any document that is not an array (an object, say), is answered at once as a
    // type mismatch.
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        reply(ExternalResult::failure(kTypeMismatchCode, QString::fromLatin1(texts::kTypeMismatch)));
        return;
    }
    // ShowUserForm is split off before callNow because its reply waits for the window to close.
    if (member == QLatin1String("ShowUserForm")) {
        showUserForm(document.array(), reply);
        return;
    }
    reply(callNow(member, document.array(), originScheme));
}

ExternalResult HostExternal::callNow(const QString& member, const QJsonArray& arguments,
                                     const QString& originScheme) {
    try {
        // The prefixes "Story.", "WebBrowser." and "UserForm." are 6, 11 and 9 characters long. A
        // bare "UserForm" yields an empty name, which userFormMember treats as the form object
        // itself.
        if (member.startsWith(QLatin1String("Story."))) return storyMember(member.mid(6), arguments);
        if (member.startsWith(QLatin1String("WebBrowser.")))
            return browserMember(false, member.mid(11), arguments, originScheme);
        if (member == QLatin1String("UserForm") || member.startsWith(QLatin1String("UserForm.")))
            return userFormMember(member.mid(9), arguments, originScheme);
        if (member == QLatin1String("Terminate")) {
            expectCount(arguments, 0);
            // requestClose only posts the close, so this answer still reaches the page.
            window_.requestClose();
            return {};
        }
        fail(kUnknownName, texts::kUnknownMember);
    } catch (const CallFailure& failure) {
        return ExternalResult::failure(failure.code, failure.description);
    } catch (const Error& e) {
        return ExternalResult::failure(kUnexpectedFailure, e.message());
    } catch (const std::exception& e) {
        return ExternalResult::failure(kUnexpectedFailure, QString::fromLocal8Bit(e.what()));
    }
}

ExternalResult HostExternal::storyMember(const QString& name, const QJsonArray& arguments) {
    Story& story = window_.story();
    ExternalResult result;
    if (name == QLatin1String("Current")) {
        expectCount(arguments, 0);
        // The main browser's address, without its "mfs:" prefix.
        result.value = window_.browserPage();
        return result;
    }
    if (name == QLatin1String("Bof") || name == QLatin1String("Eof")) {
        expectCount(arguments, 0);
        // The sequence is first set to the page the browser shows, so Bof and Eof describe that
        // page even after the user has followed links.
        window_.syncStoryWithBrowser();
        result.value = name == QLatin1String("Bof") ? story.bof() : story.eof();
        return result;
    }
    if (name == QLatin1String("First") || name == QLatin1String("Last")) {
        expectCount(arguments, 0);
        // First and Last report no status, so they never fail.
        name == QLatin1String("First") ? story.first() : story.last();
    } else if (name == QLatin1String("Next") || name == QLatin1String("Prior")) {
        expectCount(arguments, 0);
        checkMove(name == QLatin1String("Next") ? story.next() : story.prior());
    } else if (name == QLatin1String("NextChapter") || name == QLatin1String("PriorChapter")) {
        expectCount(arguments, 1);
        // A level that is not an integer fails here, before the sequence moves.
        const std::int32_t level = integerArgument(arguments.at(0));
        checkMove(name == QLatin1String("NextChapter") ? story.nextChapter(level) : story.priorChapter(level));
    } else {
        fail(kUnknownName, texts::kUnknownMember);
    }
    // The page changes after the answer, so the calling page is not waiting
    // on its own replacement.
    QTimer::singleShot(0, this, [this] { window_.showCurrentPage(); });
    return result;
}

// The main browser is always available; a user window's browser only while a form is active,
// otherwise nullptr.
BrowserControl* HostExternal::browserOf(bool userForm) const {
    if (!userForm) return &window_.mainBrowser();
    return activeForm_ ? &activeForm_->formBrowser() : nullptr;
}

ExternalResult HostExternal::browserMember(bool userForm, const QString& name, const QJsonArray& arguments,
                                           const QString& originScheme) {
    // userFormMember calls this with userForm true only after checking activeForm_, so the pointer
    // here is never null.
    BrowserControl& browser = *browserOf(userForm);
    // Actions run after the answer; by then a user window may have closed.
    const auto later = [this, userForm](std::function<void(BrowserControl&)> action) {
        // The form active now is remembered. If another form, or none, is active when the posted
        // action runs, the action is dropped rather than reaching a different window's browser.
        UserFormControl* form = activeForm_;
        QTimer::singleShot(0, this, [this, userForm, form, action] {
            if (userForm && activeForm_ != form) return;
            if (BrowserControl* b = browserOf(userForm)) action(*b);
        });
    };
    ExternalResult result;
    if (name == QLatin1String("Navigate")) {
        expectCount(arguments, 1);
        const QString address = textArgument(arguments.at(0));
        // The link rule is applied in navigateFor, with the calling page's scheme.
        later([address, originScheme](BrowserControl& b) { b.navigateFor(address, originScheme); });
        return result;
    }
    // Arguments are counted before the name is checked, so an unknown member given arguments
    // reports the wrong count rather than an unknown name.
    expectCount(arguments, 0);
    if (name == QLatin1String("LocationURL")) {
        result.value = browser.locationUrl();
    } else if (name == QLatin1String("LocationName")) {
        result.value = browser.locationName();
    } else if (name == QLatin1String("ReadyState")) {
        result.value = browser.readyState();
    } else {
        // Only the member is chosen now; it runs later on whichever browser browserOf gives then.
        void (BrowserControl::*action)() = nullptr;
        if (name == QLatin1String("GoBack")) action = &BrowserControl::goBack;
        else if (name == QLatin1String("GoForward")) action = &BrowserControl::goForward;
        else if (name == QLatin1String("GoHome")) action = &BrowserControl::goHome;
        else if (name == QLatin1String("Refresh")) action = &BrowserControl::refresh;
        else if (name == QLatin1String("Stop")) action = &BrowserControl::stopLoading;
        else fail(kUnknownName, texts::kUnknownMember);
        later([action](BrowserControl& b) { (b.*action)(); });
    }
    return result;
}

ExternalResult HostExternal::userFormMember(const QString& name, const QJsonArray& arguments,
                                            const QString& originScheme) {
    if (!activeForm_) fail(kUnexpectedFailure, texts::kNoActiveForm);
    UserFormControl& form = *activeForm_;
    ExternalResult result;
    // Reading plain UserForm takes no argument and returns nothing.
    if (name.isEmpty()) {
        expectCount(arguments, 0);
        return result;
    }
    if (name.startsWith(QLatin1String("WebBrowser.")))
        return browserMember(true, name.mid(11), arguments, originScheme);
    if (name == QLatin1String("Close")) {
        expectCount(arguments, 0);
        // Runs at once, not posted: it ends the modal showing, and the showing answers
        // ShowUserForm when it unwinds.
        form.closeForm();
        return result;
    }
    struct Property {
        const char* name;
        int (UserFormControl::*get)() const;
        void (UserFormControl::*set)(int);
    };
    static const Property properties[] = {
        {"Left", &UserFormControl::formLeft, &UserFormControl::setFormLeft},
        {"Top", &UserFormControl::formTop, &UserFormControl::setFormTop},
        {"Width", &UserFormControl::formWidth, &UserFormControl::setFormWidth},
        {"Height", &UserFormControl::formHeight, &UserFormControl::setFormHeight},
    };
    // With no argument the property is read; with one it is set; two or more fail in expectCount
    // with the wrong count.
    for (const Property& p : properties) {
        if (name != QLatin1String(p.name)) continue;
        if (arguments.isEmpty()) {
            result.value = (form.*p.get)();
        } else {
            expectCount(arguments, 1);
            (form.*p.set)(integerArgument(arguments.at(0)));
        }
        return result;
    }
    if (name == QLatin1String("Caption")) {
        if (arguments.isEmpty()) {
            result.value = form.formCaption();
        } else {
            expectCount(arguments, 1);
            form.setFormCaption(textArgument(arguments.at(0)));
        }
        return result;
    }
    fail(kUnknownName, texts::kUnknownMember);
}

void HostExternal::showUserForm(const QJsonArray& arguments, const Reply& reply) {
    QString name;
    const UserFormDefinition* form = nullptr;
    try {
        // All checks run before anything is shown, so every refusal is answered at once.
        expectCount(arguments, 1);
        name = textArgument(arguments.at(0));
        form = forms_.find(name);
        if (!form) throw CallFailure{kUnexpectedFailure, errorText(texts::kFormNotFound, name)};
        // A window that opens itself again would open windows without end.
        for (const QString& shown : shownForms_)
            if (sameName(shown, name)) throw CallFailure{kUnexpectedFailure, errorText(texts::kFormAlreadyShown, name)};
        // With kMaxShownForms at 8, the ninth nested form is refused, and its text names 8 others.
        if (shownForms_.size() >= kMaxShownForms)
            throw CallFailure{kUnexpectedFailure,
                              errorText(texts::kTooManyFormsShown, name, QString::number(shownForms_.size()))};
    } catch (const CallFailure& failure) {
        reply(ExternalResult::failure(failure.code, failure.description));
        return;
    }
    // The name is recorded before the showing is posted, so a second request that arrives in
    // between already sees the form as shown.
    shownForms_.push_back(name);
    // The modal showing runs from the event loop, not from inside the
    // request that asked for it.
    const UserFormDefinition definition = *form;
    QTimer::singleShot(0, this, [this, definition, name, reply] {
        ExternalResult result;
        try {
            // Blocks until the window closes. Calls from the form's page, including a nested
            // ShowUserForm, are answered inside this wait while activeForm_ points at the shown
            // window.
            window_.runUserForm(definition, [this](UserFormControl* shown) { activeForm_ = shown; });
        } catch (const Error& e) {
            result = ExternalResult::failure(kUnexpectedFailure, e.message());
        }
        activeForm_ = nullptr;
        // Only the first entry equal to the name is removed.
        for (auto it = shownForms_.begin(); it != shownForms_.end(); ++it) {
            if (*it == name) {
                shownForms_.erase(it);
                break;
            }
        }
        // Answered only after the name is removed, so the page can show the same form again as
        // soon as this reply arrives.
        reply(result);
    });
}

}  // namespace tutorel
