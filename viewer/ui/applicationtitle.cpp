#include "ui/applicationtitle.h"

namespace tutorel {

namespace {

QString& current() {
    static QString title = QStringLiteral("Pagewick Viewer");
    return title;
}

}  // namespace

QString applicationTitle() { return current(); }

void setApplicationTitle(const QString& title) { current() = title; }

}  // namespace tutorel
