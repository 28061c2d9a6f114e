#include "config/printsection.h"

#include <QLocale>

namespace tutorel {

bool isPrintSectionId(const QString& id) { return QLocale::system().toUpper(id).endsWith(u"PAGE"); }

QString printDocumentFor(const QString& sectionHtml) {
    return QStringLiteral("<html><head> <base href=\"mfs:\\\">  </head><body>") + sectionHtml +
           QStringLiteral("</body></html>");
}

}  // namespace tutorel
