/*
 * Loads the variables file into items_ and rewrites every value so it no longer refers to defined
 * variables, then expands references in texts on demand. findReference is the single scanner that
 * both loading and expand use. Growth keeps a running total of the characters added by
 * replacements. Loading resolves with an explicit stack of Resolving frames and one mark per name,
 * so that a cycle is reported and a value referred to from many places is resolved only once.
 */
#include "config/variables.h"

#include <vector>

#include "config/errors.h"
#include "config/imagefiles.h"
#include "storage/text.h"

namespace tutorel {

namespace {

struct Reference {
    qsizetype start = -1;  // the "%"
    qsizetype end = -1;    // just after the "}"
    // start + 2 skips "%{" and the length drops the "}": "%{ab}" at 0 has end 5 and yields
    // sliced(2, 2), "ab".
    QStringView name(QStringView text) const { return text.sliced(start + 2, end - start - 3); }
};

// The next complete reference at or after `from`, scanning from the plain
// state; start is -1 when none follows.
Reference findReference(QStringView text, qsizetype from) {
    // In Percent the character after "%" is consumed whatever it is, so in "%%{a}" the second "%"
    // sends the state back to Plain and "{a}" never opens a reference.
    enum { Plain, Percent, InName } state = Plain;
    Reference found;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (state) {
        case Plain:
            if (c == u'%') {
                state = Percent;
                found.start = i;
            }
            break;
        case Percent:
            state = c == u'{' ? InName : Plain;
            break;
        case InName:
            if (c == u'}') {
                found.end = i + 1;
                return found;
            }
            break;
        }
    }
    // An opening with no closing "}" returns an empty Reference rather than the partial one.
    return Reference{};
}

// Counts what replacing references adds to the texts being built.
class Growth {
public:
    void add(const Reference& reference, const QString& value, QStringView name) {
        // The total changes by the value's length minus the reference's: "%{a}" (4) replaced by 10
        // characters adds 6, and a shorter value lowers it. The check follows every addition over
        // the life of this Growth.
        total_ += value.size() - (reference.end - reference.start);
        if (total_ > Variables::maxGrowth)
            throw VariablesError(errorText(texts::kTextGrowsTooLarge, name.toString()));
    }

private:
    qsizetype total_ = 0;
};

// A value being resolved: its source, how far it has been scanned and
// copied, and what it has become so far.
struct Resolving {
    QString name;  // as the reference spelled it
    QString source;
    QString resolved;
    qsizetype scanned = 0;
    qsizetype copied = 0;
};

enum Mark { Unmarked = 0, InProgress = 1, Done = 2 };

}  // namespace

Variables::Variables(QByteArrayView fileBytes, bool stripDollar) {
    // Empty bytes give no variables without running the parser.
    if (fileBytes.isEmpty()) return;
    XmlParser parser;
    parser.parse(fileBytes);
    load(parser.root(), stripDollar);
}

Variables Variables::fromImage(MfsSession& session, const QString& path, bool stripDollar) {
    Variables variables;
    if (!isImageFile(session, path)) return variables;
    XmlParser parser;
    parseImageFile(parser, session, path);
    variables.load(parser.root(), stripDollar);
    return variables;
}

void Variables::load(const XmlNode& root, bool stripDollar) {
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        const XmlNode& child = root.child(i);
        const QString name = child.textAttribute(u"Name");
        if (name.isEmpty()) continue;
        QString value = child.text();
        // Only one "$" is dropped: "$$x" becomes "$x".
        if (stripDollar && value.startsWith(u'$')) value.remove(0, 1);
        // All raw values are stored before resolving begins, so a reference to a name defined
        // later in the file can still be resolved.
        items_.addStringIfNew(name, value);
    }

    // Resolved without recursion, so a long chain of references cannot
    // exhaust the stack: a value met before it is resolved is put on top,
    // and the one below scans its reference again once it is done.
    Dictionary<int> marks;
    Growth growth;
    std::vector<Resolving> stack;
    // A name already Done from an earlier walk is not resolved again.
    for (const QString& first : items_.keys()) {
        if (marks.value(first, Unmarked) == Done) continue;
        marks.put(first, InProgress);
        stack.push_back(Resolving{first, items_.getString(first), {}, 0, 0});
        while (!stack.empty()) {
            Resolving& top = stack.back();
            // Scanning resumes at scanned. A frame returning from a child had scanned set back to
            // that reference's start, so it finds the same reference again, now marked Done.
            // Example: a = "x%{b}", b = "y". b is pushed, becomes "y" and is popped, and a then
            // yields "xy".
            const Reference reference = findReference(top.source, top.scanned);
            // With no references left, the rest is copied, the resolved value replaces the raw one
            // and the frame below resumes.
            if (reference.start < 0) {
                top.resolved += QStringView(top.source).sliced(top.copied);
                items_.addString(top.name, top.resolved);
                marks.put(top.name, Done);
                stack.pop_back();
                continue;
            }
            const QStringView name = reference.name(top.source);
            const QString* value = items_.find(name);
            // An undefined name is passed over; because copied does not move, it is later copied
            // as written.
            if (!value) {
                top.scanned = reference.end;
                continue;
            }
            const int mark = marks.value(name, Unmarked);
            // InProgress means the name is already on the stack, as in a refers to b and b refers
            // to a.
            if (mark == InProgress) throw VariablesError(errorText(texts::kCyclingReference, name.toString()));
            if (mark == Unmarked) {
                top.scanned = reference.start;
                marks.put(name.toString(), InProgress);
                stack.push_back(Resolving{name.toString(), *value, {}, 0, 0});
                continue;
            }
            // The value is now resolved; scanned jumps past the reference, so the inserted text is
            // never scanned again.
            growth.add(reference, *value, name);
            top.resolved += QStringView(top.source).sliced(top.copied, reference.start - top.copied);
            top.resolved += *value;
            top.copied = top.scanned = reference.end;
        }
    }
}

// Values are already resolved, so a single pass suffices; each call has its own Growth.
QString Variables::expand(QStringView text) const {
    QString result;
    Growth growth;
    qsizetype copied = 0;
    for (Reference reference = findReference(text, 0); reference.start >= 0;
         reference = findReference(text, reference.end)) {
        const QStringView name = reference.name(text);
        const QString* value = items_.find(name);
        if (!value) continue;
        growth.add(reference, *value, name);
        result += text.sliced(copied, reference.start - copied);
        result += *value;
        copied = reference.end;
    }
    // copied stays 0 only when nothing was replaced, since every replacement sets it to a
    // reference end greater than 0.
    if (copied == 0) return text.toString();
    result += text.sliced(copied);
    return result;
}

QByteArray Variables::expand(QByteArrayView bytes) const {
    // With no variables or no "%", the bytes are returned as they are and both code page
    // conversions are skipped.
    if (items_.count() == 0 || !bytes.contains('%')) return bytes.toByteArray();
    return toWindows1252(expand(QStringView(fromWindows1252(bytes))));
}

}  // namespace tutorel
