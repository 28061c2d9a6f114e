// The scripting object: what the viewer's pages reach as window.external.
//
// Members (as pages call them):
//   Story.Current, Story.Bof, Story.Eof          read
//   Story.First, .Prior, .Next, .Last            move, then show the new current page
//   Story.PriorChapter(Level), .NextChapter(Level)
//   WebBrowser.<member>                           the main window's browser
//   UserForm                                      the user window being shown
//   UserForm.Left/Top/Width/Height/Caption        read (no argument) or set (one)
//   UserForm.Close, UserForm.WebBrowser.<member>
//   ShowUserForm(FormName)                        answers once the window has closed
//   Terminate                                     asks the main window to close
// where a browser's members are LocationURL, LocationName, ReadyState,
// Navigate(URL), GoBack, GoForward, GoHome, Refresh and Stop. Navigate
// goes where a link of the calling page could go (ui/hostbrowser.h). Pages
// find every member without regard to case (ui/externalscript.h).
//
// No error escapes a member: every failure is answered as a failure result
// with a code and the error's text, which the page's script sees as a thrown
// error. The page sequence's failed moves answer E_UNEXPECTED with the text
// "OLE error 8000FFFF".
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/userforms.h"

namespace tutorel {

class BrowserControl;
class Story;

// A user window while it is shown.
class UserFormControl {
public:
    virtual ~UserFormControl() = default;
    virtual int formLeft() const = 0;
    virtual int formTop() const = 0;
    virtual int formWidth() const = 0;
    virtual int formHeight() const = 0;
    virtual QString formCaption() const = 0;
    virtual void setFormLeft(int value) = 0;
    virtual void setFormTop(int value) = 0;
    virtual void setFormWidth(int value) = 0;
    virtual void setFormHeight(int value) = 0;
    virtual void setFormCaption(const QString& value) = 0;
    // Ends the modal showing (the cancel result).
    virtual void closeForm() = 0;
    virtual BrowserControl& formBrowser() = 0;
};

// What the scripting object needs of the viewer's main window.
class ExternalHostWindow {
public:
    virtual ~ExternalHostWindow() = default;
    virtual Story& story() = 0;
    virtual void showCurrentPage() = 0;
    // The address the main browser shows, without a leading "mfs:".
    virtual QString browserPage() const = 0;
    virtual void syncStoryWithBrowser() = 0;
    virtual BrowserControl& mainBrowser() = 0;
    // Posts a close request to the main window.
    virtual void requestClose() = 0;
    // Shows a user window for the definition modally and returns when it has
    // closed; calls shown(window) before the modal showing.
    virtual void runUserForm(const UserFormDefinition& form, const std::function<void(UserFormControl*)>& shown) = 0;
};

// One answer: a value, or a failure with its code and text.
struct ExternalResult {
    bool ok = true;
    QJsonValue value{QJsonValue::Undefined};
    std::uint32_t code = 0;
    QString description;

    static ExternalResult failure(std::uint32_t code, QString description) {
        return {false, {}, code, std::move(description)};
    }
    // The JSON document a page's script reads.
    QByteArray toJson() const;
};

namespace texts {
inline constexpr char kNoActiveForm[] = "There is no active form";
inline constexpr char kFormNotFound[] = "Form \"%1\" not found";
inline constexpr char kFormAlreadyShown[] = "Form \"%1\" is already shown";
inline constexpr char kTooManyFormsShown[] = "Form \"%1\" cannot be shown over %2 others";
inline constexpr char kUnknownMember[] = "Unknown name.";
inline constexpr char kTypeMismatch[] = "Type mismatch.";
inline constexpr char kParameterNotOptional[] = "Parameter not optional.";
inline constexpr char kWrongArgumentCount[] = "Invalid number of parameters.";
inline constexpr char kOleError[] = "OLE error %1";
}  // namespace texts

// User windows shown over each other at the most: each one opened from a
// shown one nests another modal loop, browser and engine process, so a
// chain of distinct forms cannot go on until memory or the stack runs out.
inline constexpr std::size_t kMaxShownForms = 8;

inline constexpr std::uint32_t kUnexpectedFailure = 0x8000FFFFu;
inline constexpr std::uint32_t kUnknownName = 0x80020006u;
inline constexpr std::uint32_t kTypeMismatchCode = 0x80020005u;
inline constexpr std::uint32_t kParameterNotOptionalCode = 0x8002000Fu;
inline constexpr std::uint32_t kBadArgumentCount = 0x8002000Eu;

class HostExternal : public QObject {
    Q_OBJECT
public:
    using Reply = std::function<void(const ExternalResult&)>;

    // forms and window must outlive the object.
    HostExternal(const UserForms& forms, ExternalHostWindow& window, QObject* parent = nullptr);

    // Answers one member call; reply runs once, at once for every member but
    // ShowUserForm, which answers when its window has closed. arguments is
    // the JSON array the page sent; originScheme is the calling page's
    // scheme, empty for the viewer's own calls (the toolbar). A browser's
    // Navigate goes where the link rule lets a page of that scheme go.
    void call(const QString& member, const QByteArray& arguments, Reply reply, const QString& originScheme = {});

private:
    ExternalResult callNow(const QString& member, const QJsonArray& arguments, const QString& originScheme);
    ExternalResult storyMember(const QString& name, const QJsonArray& arguments);
    ExternalResult browserMember(bool userForm, const QString& name, const QJsonArray& arguments,
                                 const QString& originScheme);
    BrowserControl* browserOf(bool userForm) const;
    ExternalResult userFormMember(const QString& name, const QJsonArray& arguments, const QString& originScheme);
    void showUserForm(const QJsonArray& arguments, const Reply& reply);

    const UserForms& forms_;
    ExternalHostWindow& window_;
    UserFormControl* activeForm_ = nullptr;
    std::vector<QString> shownForms_;  // the definitions being shown, outermost first
};

}  // namespace tutorel
