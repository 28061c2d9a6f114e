#include "config/booksearch.h"

#include "config/story.h"
#include "storage/mfs.h"
#include "storage/text.h"

namespace tutorel {

QString stripMarkup(QStringView page) {
    enum class State { Text, Tag, Quoted };
    QString out;
    out.reserve(page.size());
    State state = State::Text;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < page.size(); ++i) {
        const QChar c = page[i];
        switch (state) {
        case State::Text:
            if (c == u'<') {
                out.append(page.mid(runStart, i - runStart));
                out.append(u' ');
                state = State::Tag;
            }
            break;
        case State::Tag:
            if (c == u'"') {
                state = State::Quoted;
            } else if (c == u'>') {
                state = State::Text;
                runStart = i + 1;
            }
            break;
        case State::Quoted:
            if (c == u'"') state = State::Tag;
            break;
        }
    }
    if (state == State::Text) out.append(page.mid(runStart));
    return out;
}

// Unicode's own upper case ("ä" gives "Ä", "ß" "SS"), the same whatever the
// desktop's language: a Turkish desktop's "i" would give "İ" and miss "I".
QString upperQuery(const QString& query) { return query.toUpper(); }

bool pageTextHolds(QStringView strippedPage, QStringView upperQuery) {
    if (upperQuery.isEmpty()) return false;
    const qsizetype zero = strippedPage.indexOf(QChar(0));
    if (zero >= 0) strippedPage = strippedPage.left(zero);
    return strippedPage.toString().toUpper().contains(upperQuery);
}

void searchStory(Story& story, Mfs& book, const QString& query, const std::function<void(const FoundPage&)>& found) {
    const QString wanted = upperQuery(query);
    const StoryLine& line = story.storyLine();
    // By element, not by page path: each entry once, in story order, so a
    // page listed twice is read twice and the walk still ends.
    const XmlNode* last = nullptr;
    for (const XmlNode* node = line.firstPage(); node; node = StoryLine::nextPage(node)) {
        story.standOn(node);
        const QString path = StoryLine::pageOf(node);
        const QByteArray& bytes = book.session().openFile(Mfs::normalizeDelimiters(path))->data();
        if (StoryLine::searchableOf(node) && pageTextHolds(stripMarkup(fromWindows1252(bytes)), wanted))
            found({StoryLine::pageNameOf(node), path});
        last = node;
    }
    // Left after the last page, as the Next past it leaves the cursor.
    if (last) story.standOn(last, true);
    else story.first();
}

}  // namespace tutorel
