// Searching the book: the text of a page without its markup, and the walk
// over the page sequence that finds the searchable pages holding a text.
// Pages are read from the book image as stored (no variables expanded).
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>

namespace tutorel {

class Mfs;
class Story;

// The page text with its tags taken out: each run of text outside a tag is
// kept, a tag becomes one blank. Inside a tag a double-quoted value may hold
// ">"; single quotes are plain characters and entities are not decoded. A
// tag still open at the end is dropped.
QString stripMarkup(QStringView page);

// True when the stripped page holds the query, compared in upper case
// (Unicode's, whatever the desktop's language); an empty query is never
// found, and a zero character ends the text searched.
bool pageTextHolds(QStringView strippedPage, QStringView upperQuery);
QString upperQuery(const QString& query);

struct FoundPage {
    QString name;  // the page's title in the story
    QString path;  // the page's path in the book image
};

// Walks story from its first page to its end (the cursor is left after the
// last page) and reports every searchable page whose text holds query, in
// reading order. Each entry of the story is visited once, so a page listed
// twice is reported twice and the walk always ends; its cost grows with the
// number of entries and the bytes read, not with their square. A page missing from the book image stops the walk with the
// image's error (what was reported stays reported; the cursor stays on that
// page).
void searchStory(Story& story, Mfs& book, const QString& query, const std::function<void(const FoundPage&)>& found);

}  // namespace tutorel
