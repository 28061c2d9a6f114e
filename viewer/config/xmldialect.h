// The node tree of the viewer's configuration dialect and the reader that
// builds it.
//
// The dialect looks like XML but is not XML: attribute values are typed and
// written unquoted (b=1 c=-2 d=$10 e=1.5 f=2e3 g=True h=null i=empty
// j='p'#65'q' k="x""y"), names are compared without regard to case, there are
// no declarations, comments, CDATA sections or entities, and a backslash in
// content takes the next character as it stands. An element's text is every
// content character outside its children's markup, exactly as written.
//
// Reading never trusts the input: nesting stops at maxDepth levels and the
// whole tree at maxItems elements and attributes, both with "Error in XML",
// so a hostile file costs bounded memory and stack.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "config/tokenizer.h"
#include "config/variant.h"
#include "storage/containers.h"

namespace tutorel {

// The attributes of one element, found by name without regard to case.
class XmlAttributes {
public:
    // The attribute's value, or nullptr when absent.
    const Variant* find(QStringView name) const { return items_.find(name); }
    // A copy of the attribute's value, or of `fallback` when it is absent.
    Variant value(QStringView name, const Variant& fallback) const { return items_.value(name, fallback); }
    // Sets the value; a new attribute keeps the name as written, an
    // existing one keeps its first spelling.
    void set(const QString& name, Variant value) { items_.put(name, std::move(value)); }
    std::size_t count() const { return static_cast<std::size_t>(items_.count()); }
    // Names in key order.
    QStringList names() const { return items_.keys(); }

private:
    Dictionary<Variant> items_;
};

class XmlNode {
public:
    XmlNode(QString name, int level, int index, XmlNode* parent)
        : name_(std::move(name)), level_(level), index_(index), parent_(parent) {}
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    const QString& name() const { return name_; }
    // The element's own text, decoded from the code page.
    QString text() const;
    // The same as bytes of the code page, as written.
    const QByteArray& textBytes() const { return text_; }
    // Depth: the root is 0.
    int level() const { return level_; }
    // Position among its siblings, from 0.
    int index() const { return index_; }
    // The element that holds it; nullptr for the root.
    XmlNode* parent() const { return parent_; }

    std::size_t childCount() const { return children_.size(); }
    XmlNode& child(std::size_t index) const { return *children_.at(index); }
    // The first child, in document order, named `name` (without regard to
    // case), or nullptr.
    XmlNode* findChild(QStringView name) const;
    // The sibling after / before this node, or nullptr.
    XmlNode* nextSibling() const;
    XmlNode* priorSibling() const;

    const XmlAttributes& attributes() const;
    XmlAttributes& attributes();

    // Typed reads with the default at the point of use: an absent
    // attribute gives `fallback`; a present one that cannot be converted
    // throws VariantConversionError.
    QString textAttribute(QStringView name, const QString& fallback = {}) const;
    std::int32_t integerAttribute(QStringView name, std::int32_t fallback) const;
    bool booleanAttribute(QStringView name, bool fallback) const;

    XmlNode& appendChild(QString name);
    void appendText(char c) { text_.append(c); }

private:
    QString name_;
    QByteArray text_;
    int level_;
    int index_;
    XmlNode* parent_;
    std::vector<std::unique_ptr<XmlNode>> children_;
    std::unique_ptr<XmlAttributes> attributes_;  // made on first write
};

// The same reads on an element that may be absent: nullptr gives the
// fallback.
QString textAttribute(const XmlNode* node, QStringView name, const QString& fallback = {});
std::int32_t integerAttribute(const XmlNode* node, QStringView name, std::int32_t fallback);
bool booleanAttribute(const XmlNode* node, QStringView name, bool fallback);

class XmlParser {
public:
    static constexpr int maxDepth = 1024;
    static constexpr std::size_t maxItems = std::size_t(1) << 20;

    XmlParser();

    // Reads a document. On success the new tree replaces the old one; on
    // failure the old tree stays and the error propagates: ParserError
    // ("<message> on line <n>"), XmlDialectError ("Error in XML", "Attribute
    // type not supported") or ConvertError (a bad number).
    void parse(ByteSource& source);
    void parse(QByteArrayView bytes);
    // Text, converted to the code page first ("?" for what it lacks).
    void loadFromString(QStringView text);

    // Empty input gives a root with an empty name and no children.
    const XmlNode& root() const { return *root_; }
    XmlNode& root() { return *root_; }

private:
    std::unique_ptr<XmlNode> root_;
};

}  // namespace tutorel
