/*
 * Builds the book's reading order from the story file and moves a cursor along it. The StoryLine
 * constructor parses the file, then rewrites each relative Page so that it holds a path under its
 * ancestors' Path folders. Neighbour queries after that walk the tree in pre-order and never touch
 * the root. Story keeps the current element and the begin and end flags. Each move first realigns
 * the cursor to the first element that carries the current page, then applies a step function and
 * turns any exception into a status code.
 */
#include "config/story.h"

#include "config/errors.h"
#include "config/imagefiles.h"
#include "storage/text.h"

namespace tutorel {

namespace {

const QString pageAttribute = QStringLiteral("Page");
const QString pathAttribute = QStringLiteral("Path");

bool isAbsolute(const QString& path) { return path.startsWith(u'\\'); }

// `path` taken relative to `base`: an empty base leaves it as written. What
// that adds counts against the growth left.
QString underBase(const QString& base, const QString& path, qsizetype& growthLeft) {
    const QString folder = Mfs::includeTrailingDelimiter(base);
    growthLeft -= folder.size();
    if (growthLeft < 0) throw StoryError(errorText(texts::kStoryPathsTooLarge));
    return folder + path;
}

// Each element's relative Page is stored back resolved against `base`; its
// children are resolved against its own resolved Path (empty without one).
void resolveChildren(XmlNode& parent, const QString& base, qsizetype& growthLeft) {
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        XmlNode& element = parent.child(i);
        if (element.attributes().find(pageAttribute)) {
            QString page = element.textAttribute(pageAttribute);
            if (!page.isEmpty() && !isAbsolute(page)) page = underBase(base, page, growthLeft);
            element.attributes().set(pageAttribute, page);
        }
        QString path = element.textAttribute(pathAttribute);
        if (!path.isEmpty() && !isAbsolute(path)) path = underBase(base, path, growthLeft);
        resolveChildren(element, path, growthLeft);
    }
}

// Follows last children down to the end of the subtree, which is the final element of that subtree
// in pre-order.
const XmlNode* lastDescendant(const XmlNode* node) {
    while (node->childCount() > 0) node = &node->child(node->childCount() - 1);
    return node;
}

// The node itself when it is a page, else the next page after it.
const XmlNode* pageFrom(const XmlNode* node) {
    if (!node || StoryLine::isPage(node)) return node;
    return StoryLine::nextPage(node);
}

// Climbs from `node` to its ancestor at `level`; a node not deeper stays.
const XmlNode* ancestorAt(const XmlNode* node, int level) {
    while (node->level() > level) node = node->parent();
    return node;
}

void checkLevel(int level) {
    if (level <= 0) throw StoryError(errorText(texts::kChapterLevelOutOfRange, QString::number(level)));
}

}  // namespace

// A root Path without a leading backslash gets one, so "book" becomes the base "\book" for the
// top-level elements. An empty root Path leaves top-level relative pages exactly as written.
StoryLine::StoryLine(Mfs& image) {
    parseImageFile(parser_, image.session(), QString::fromUtf16(fileName));
    XmlNode& root = parser_.root();
    QString base = root.textAttribute(pathAttribute);
    if (!base.isEmpty() && !isAbsolute(base)) base.prepend(u'\\');
    qsizetype growthLeft = maxPathGrowth;
    resolveChildren(root, base, growthLeft);
}

const XmlNode* StoryLine::firstNode() const {
    const XmlNode& root = parser_.root();
    return root.childCount() ? &root.child(0) : nullptr;
}

const XmlNode* StoryLine::lastNode() const {
    const XmlNode& root = parser_.root();
    return root.childCount() ? lastDescendant(&root.child(root.childCount() - 1)) : nullptr;
}

// Pre-order: take the first child if there is one. Otherwise take the next sibling of the node or
// of its nearest ancestor that has one. The loop stops before the root, whose siblings do not
// count.
const XmlNode* StoryLine::nodeAfter(const XmlNode* node) {
    if (!node) return nullptr;
    if (node->childCount() > 0) return &node->child(0);
    for (; node && node->parent(); node = node->parent())
        if (const XmlNode* sibling = node->nextSibling()) return sibling;
    return nullptr;
}

// The prior sibling's last descendant comes before the node. Without a prior sibling, the parent
// comes before it, unless the parent is the root, which is outside the sequence; the root itself
// gives nullptr.
const XmlNode* StoryLine::nodeBefore(const XmlNode* node) {
    if (!node || !node->parent()) return nullptr;
    if (const XmlNode* sibling = node->priorSibling()) return lastDescendant(sibling);
    return node->parent()->parent() ? node->parent() : nullptr;
}

bool StoryLine::isPage(const XmlNode* node) { return node && !pageOf(node).isEmpty(); }

QString StoryLine::pageOf(const XmlNode* node) { return textAttribute(node, pageAttribute); }

QString StoryLine::pageNameOf(const XmlNode* node) { return textAttribute(node, u"Pagename"); }

bool StoryLine::searchableOf(const XmlNode* node) { return booleanAttribute(node, u"Searchable", true); }

// This is a linear scan in reading order, so a page listed twice is always found at its first
// entry.
const XmlNode* StoryLine::findPage(QStringView page) const {
    if (page.isEmpty()) return nullptr;
    for (const XmlNode* node = firstNode(); node; node = nodeAfter(node))
        if (sameName(pageOf(node), page)) return node;
    return nullptr;
}

const XmlNode* StoryLine::firstPage() const { return pageFrom(firstNode()); }

// When the last element in reading order is only a chapter, the search steps back to the nearest
// page before it.
const XmlNode* StoryLine::lastPage() const {
    const XmlNode* node = lastNode();
    return !node || isPage(node) ? node : priorPage(node);
}

const XmlNode* StoryLine::nextPage(const XmlNode* node) {
    do node = nodeAfter(node);
    while (node && !isPage(node));
    return node;
}

const XmlNode* StoryLine::priorPage(const XmlNode* node) {
    do node = nodeBefore(node);
    while (node && !isPage(node));
    return node;
}

// A node above `level` has no chapter to leave, so the next page is the answer. Otherwise the
// search climbs to the node's chapter at `level` and takes the first sibling found at that level
// or higher, stopping before the root. That sibling is returned if it is a page, or else the next
// page after it, which can lie beyond its own subtree. Example at level 2: a page in B, the last
// child of top-level A, continues with A's next sibling C.
const XmlNode* StoryLine::nextChapterPage(const XmlNode* node, int level) {
    checkLevel(level);
    if (!node) return nullptr;
    if (node->level() < level) return nextPage(node);
    for (const XmlNode* chapter = ancestorAt(node, level); chapter->level() > 0; chapter = chapter->parent())
        if (const XmlNode* sibling = chapter->nextSibling()) return pageFrom(sibling);
    return nullptr;
}

// The search finds the last page before the node's chapter at `level`, climbs from that page to
// its own chapter at `level`, and returns that chapter's first page. For example, with top-level
// chapters A and B at level 1, any page in B gives A if A is a page, else the first page after A.
const XmlNode* StoryLine::priorChapterPage(const XmlNode* node, int level) {
    checkLevel(level);
    if (!node) return nullptr;
    const XmlNode* before = priorPage(ancestorAt(node, level));
    return before ? pageFrom(ancestorAt(before, level)) : nullptr;
}

// ---- the cursor ----

Story::Story(Mfs& image) : line_(image) { first(); }

// If there is no page at all, both flags are set, so every later move fails.
void Story::first() {
    bof_ = eof_ = false;
    current_ = line_.firstPage();
    if (!current_) bof_ = eof_ = true;
}

void Story::last() {
    bof_ = eof_ = false;
    current_ = line_.lastPage();
    if (!current_) bof_ = eof_ = true;
}

// Flags are cleared only when the cursor actually moves. Finding the current element again keeps
// Bof and Eof as they were.
void Story::goToPage(QStringView page) {
    const XmlNode* found = line_.findPage(page);
    if (found && found != current_) {
        current_ = found;
        bof_ = eof_ = false;
    }
}

void Story::standOn(const XmlNode* node, bool atEnd) {
    current_ = node;
    bof_ = false;
    eof_ = atEnd;
}

// goToPage realigns current_ to the first element with the current page, so a cursor that standOn
// placed on a later duplicate restarts from the first one. A move in the direction of a flag that
// is already set throws. Every exception, including the one from checkLevel, is caught, and
// statusUnexpected is returned instead. Example: on the last page, next() finds nothing and sets
// Eof with the cursor unchanged; a second next() returns statusUnexpected.
template <typename Step>
std::int32_t Story::move(bool forward, Step step) {
    try {
        goToPage(page());
        if (forward && eof_) throw StoryError(errorText(texts::kEndOfStory));
        if (!forward && bof_) throw StoryError(errorText(texts::kBeginOfStory));
        // On success the flag for the opposite end is cleared, because the cursor has moved away
        // from that end. On failure current_ stays where it was and only the flag in the direction
        // of travel is set.
        if (const XmlNode* found = step(current_)) {
            current_ = found;
            (forward ? bof_ : eof_) = false;
        } else {
            (forward ? eof_ : bof_) = true;
        }
        return statusOk;
    } catch (...) {
        return statusUnexpected;
    }
}

std::int32_t Story::next() { return move(true, [](const XmlNode* n) { return StoryLine::nextPage(n); }); }

std::int32_t Story::prior() { return move(false, [](const XmlNode* n) { return StoryLine::priorPage(n); }); }

std::int32_t Story::nextChapter(int level) {
    return move(true, [level](const XmlNode* n) { return StoryLine::nextChapterPage(n, level); });
}

std::int32_t Story::priorChapter(int level) {
    return move(false, [level](const XmlNode* n) { return StoryLine::priorChapterPage(n, level); });
}

QString Story::page() const { return StoryLine::pageOf(current_); }

QString Story::pageName() const { return StoryLine::pageNameOf(current_); }

bool Story::searchable() const { return StoryLine::searchableOf(current_); }

// The negative status is printed as its unsigned 32-bit value in eight upper-case hexadecimal
// digits; for example, -1 gives "FFFFFFFF". Zero and positive statuses pass silently.
void throwOnFailedStatus(std::int32_t status) {
    if (status < 0)
        throw StoryError(QStringLiteral("OLE error ") +
                         QString::number(static_cast<std::uint32_t>(status), 16).rightJustified(8, u'0').toUpper());
}

}  // namespace tutorel
