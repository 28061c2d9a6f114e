// The viewer's application title: the title of its message boxes. It is
// the program's own, never Qt's application display name, which the window
// system would add to the title of every window ("Search — Tutorel").
#pragma once

#include <QString>

class QWidget;

namespace tutorel {

// "Pagewick Viewer" until the system files give another.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// The viewer's error message: the text under the application title, with
// the stop sign and OK.
void showError(QWidget* parent, const QString& text);

}  // namespace tutorel
