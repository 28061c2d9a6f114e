// The viewer's text pieces: the single-byte code page of names and
// configuration bytes, and the one comparison of names.
//
// Names in images, XML bytes and variable values are Windows-1252. The table
// here is the project's own: 0x80..0x9F map to their Windows-1252 characters,
// the five bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control characters of the same number, so every byte
// string decodes and encodes back to itself.
//
// Every place that compares names (image names, dictionary keys, XML names,
// variables, page paths) uses compareNames: case is folded beyond ASCII
// ("Ä" equals "ä"), and the order is a strict weak ordering, so it can key a
// std::map.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tutorel {

// Bytes of the code page as text; never fails.
QString fromWindows1252(QByteArrayView bytes);

// Text as bytes of the code page; a character the code page lacks becomes "?".
QByteArray toWindows1252(QStringView text);

// True when every character of text has a byte in the code page.
bool fitsWindows1252(QStringView text);

// Negative, zero or positive as a sorts before, with or after b, ignoring
// case: the code points are compared one by one after case folding.
int compareNames(QStringView a, QStringView b);

inline bool sameName(QStringView a, QStringView b) { return compareNames(a, b) == 0; }

// The key order of every name-keyed container.
struct NameLess {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return compareNames(a, b) < 0; }
};

}  // namespace tutorel
