/*
 * Keeps one title in a function-local static, which the accessors read and replace and each error
 * box shows as its caption.
 */
#include "ui/applicationtitle.h"

#include "dialogs/dialogs.h"

namespace tutorel {

namespace {

QString& current() {
    static QString title = QStringLiteral("Pagewick Viewer");
    return title;
}

}  // namespace

QString applicationTitle() { return current(); }

void setApplicationTitle(const QString& title) { current() = title; }

void showError(QWidget* parent, const QString& text) {
    // The title is read when each error is shown, so a later setApplicationTitle changes every box
    // after it.
    harvel::dialogs().message(parent, text, current(), harvel::Buttons::Ok, harvel::Icon::Stop);
}

}  // namespace tutorel
