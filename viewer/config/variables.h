// The book's variables, and the expansion of references to them.
//
// The variables file is a root element of any name; each child with a
// non-empty Name attribute defines one variable whose value is the child's
// text exactly as written (a name defined twice keeps its first value).
// A reference is "%{name}"; names compare without regard to case. After
// loading, every value is free of references to defined variables; a
// reference to an undefined name stays as written.
//
// Scanning a text: "%" followed by "{" opens a reference, which ends at the
// next "}". A "%" followed by anything else is passed over together with
// that character (so "%%{a}" stays as it is); an opening without "}" stays.
// An inserted value is never scanned again.
//
// Values built from references may grow by at most maxGrowth characters in
// all while loading, and one expansion by at most maxGrowth over its text,
// so that a file whose references double at every level cannot exhaust
// memory.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "config/xmldialect.h"
#include "storage/containers.h"
#include "storage/mfs.h"

namespace tutorel {

// The fuzz target of the reader builds with a smaller limit: at this one an
// input whose references double can build 16 million characters per run.
#ifndef TUTOREL_VARIABLES_MAX_GROWTH
#define TUTOREL_VARIABLES_MAX_GROWTH (qsizetype(1) << 24)
#endif

class Variables {
public:
    static constexpr qsizetype maxGrowth = TUTOREL_VARIABLES_MAX_GROWTH;

    // No variables.
    Variables() = default;
    // Reads the variables file's bytes (empty: no variables) and resolves
    // every value. stripDollar drops one leading "$" of a value. Throws the
    // reader's errors, or VariablesError: `Cycling reference encountered
    // during loading variable "<name>"` naming the variable met again while
    // it is still being resolved, or the growth limit.
    Variables(QByteArrayView fileBytes, bool stripDollar);
    // The variables file at path of the session's image; none when the path
    // is empty or names no file.
    static Variables fromImage(MfsSession& session, const QString& path, bool stripDollar);

    // The text with each reference to a defined variable replaced by its
    // value. Throws VariablesError past the growth limit.
    QString expand(QStringView text) const;
    // The same over bytes of the code page (pages and files being served).
    QByteArray expand(QByteArrayView bytes) const;

    const StringDictionary& items() const { return items_; }

private:
    void load(const XmlNode& root, bool stripDollar);

    StringDictionary items_;
};

}  // namespace tutorel
