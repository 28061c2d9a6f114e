// The viewer's application title: the title of its message boxes. It is
// the program's own, never Qt's application display name, which the window
// system would add to the title of every window ("Search — Tutorel").
#pragma once

#include <QString>

namespace tutorel {

// "Pagewick Viewer" until the system files give another.
QString applicationTitle();
void setApplicationTitle(const QString& title);

}  // namespace tutorel
