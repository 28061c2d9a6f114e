// Printable sections of a page: each div whose id ends in "PAGE" (any case)
// can be printed on its own, wrapped in a document whose base is the root of
// the book image.
#pragma once

#include <QString>

namespace tutorel {

inline constexpr char kSectionNotFound[] = "Can not find page";

// "chapterPage" is a section, "PAGES" is not.
bool isPrintSectionId(const QString& id);

// The document printed for a section's inner HTML.
QString printDocumentFor(const QString& sectionHtml);

}  // namespace tutorel
