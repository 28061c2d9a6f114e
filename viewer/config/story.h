// The page sequence: the order in which the book is read, from "\Story.xml"
// of the system image.
//
// Story.xml is a root element of any name whose elements, nested to any
// depth, are chapters; an element with a non-empty Page attribute is also a
// page. Attributes: Page (text, empty), Pagename (text, empty), Searchable
// (Boolean, true), Path (text, empty: the base folder for the Page and Path
// of the element's children; the root's Path is the base of the top level).
// An element's level is its depth: the root is 0, its children 1. Reading
// order is pre-order.
//
// StoryLine holds the tree with resolved page paths and answers questions
// about neighbours; Story is a cursor over it with begin and end flags. The
// four moves answer a status, never throw: statusOk, or statusUnexpected
// with the cursor left as the failure found it.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

#include "config/xmldialect.h"
#include "storage/mfs.h"

namespace tutorel {

class StoryLine {
public:
    // The file every story is read from.
    static constexpr char16_t fileName[] = u"\\Story.xml";

    // What resolving may add to the story's paths in all, in characters:
    // each Page and Path taken relative to a folder gains that folder's path,
    // so paths nested deep under long folder names would otherwise grow with
    // the square of the file's size.
    static constexpr qsizetype maxPathGrowth = qsizetype(1) << 24;

    // Reads "\Story.xml" of the image through its default session and
    // resolves its page paths. Throws MfsError `File "\Story.xml" not
    // found`, the reader's errors, VariantConversionError for a Page or Path
    // that is no text, or StoryError "Story paths grow too large" past
    // maxPathGrowth.
    explicit StoryLine(Mfs& image);

    // The first and last element in reading order (nullptr when the root
    // has no children); the root itself is never part of the sequence.
    const XmlNode* firstNode() const;
    const XmlNode* lastNode() const;
    // Reading-order neighbours, nullptr at the ends.
    static const XmlNode* nodeAfter(const XmlNode* node);
    static const XmlNode* nodeBefore(const XmlNode* node);

    // The first element carrying `page` (without regard to case), or
    // nullptr; an empty page gives nullptr.
    const XmlNode* findPage(QStringView page) const;
    // The nearest page in that direction, nullptr when none is left.
    const XmlNode* firstPage() const;
    const XmlNode* lastPage() const;
    static const XmlNode* nextPage(const XmlNode* node);
    static const XmlNode* priorPage(const XmlNode* node);
    // The first page of the next / prior chapter at `level` (1 is the top
    // level). A level of 0 or below throws StoryError "Chapter level is out
    // of range (<level>)".
    static const XmlNode* nextChapterPage(const XmlNode* node, int level);
    static const XmlNode* priorChapterPage(const XmlNode* node, int level);

    static bool isPage(const XmlNode* node);
    // The element's resolved Page, Pagename and Searchable.
    static QString pageOf(const XmlNode* node);
    static QString pageNameOf(const XmlNode* node);
    static bool searchableOf(const XmlNode* node);

    const XmlNode& root() const { return parser_.root(); }

private:
    XmlParser parser_;
};

class Story {
public:
    static constexpr std::int32_t statusOk = 0;
    static constexpr std::int32_t statusUnexpected = static_cast<std::int32_t>(0x8000FFFFu);

    // Reads the story of the image and stands on its first page.
    explicit Story(Mfs& image);

    void first();
    void last();
    std::int32_t next();
    std::int32_t prior();
    std::int32_t nextChapter(int level);
    std::int32_t priorChapter(int level);
    // Makes the first element carrying `page` current; an unknown or empty
    // page changes nothing.
    void goToPage(QStringView page);
    // Stands on `node` (an element of this story's line that is a page)
    // with both flags cleared; with atEnd, as a Next past that page leaves
    // it: the same page with Eof set. For walks that go by element rather
    // than by page path, where a page listed twice would send goToPage back
    // to its first entry.
    void standOn(const XmlNode* node, bool atEnd = false);

    // The current page's resolved path ("" without a current page), its
    // title ("" when none) and whether search looks into it (true without
    // a current page).
    QString page() const;
    QString pageName() const;
    bool searchable() const;

    // Bof: a Prior-kind move found nothing (or the story has no page);
    // Eof: a Next-kind move found nothing.
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    const XmlNode* current() const { return current_; }
    const StoryLine& storyLine() const { return line_; }

private:
    template <typename Step>
    std::int32_t move(bool forward, Step step);

    StoryLine line_;
    bool bof_ = false;
    bool eof_ = false;
    const XmlNode* current_ = nullptr;
};

// Turns a failed status of a move back into an error for the viewer's own
// callers: StoryError "OLE error 8000FFFF".
void throwOnFailedStatus(std::int32_t status);

}  // namespace tutorel
