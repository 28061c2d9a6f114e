/*
 * Print sections are ids ending in "PAGE" in any case, such as "introPage"; each one is wrapped in
 * a page based at mfs:\.
 */
#include "config/printsection.h"

namespace tutorel {

bool isPrintSectionId(const QString& id) { return id.toUpper().endsWith(u"PAGE"); }

QString printDocumentFor(const QString& sectionHtml) {
    return QStringLiteral("<html><head> <base href=\"mfs:\\\">  </head><body>") + sectionHtml +
           QStringLiteral("</body></html>");
}

}  // namespace tutorel
