/*
 * Builds the node tree of the configuration dialect from tokens and gives nodes their navigation
 * and attribute access. TreeBuilder drives one DialectTokenizer. It switches the tokenizer to
 * character mode for element content, where bytes become the current node's text, and back to
 * tokens when "<" opens a tag. current_ moves down on each opening tag and up to the parent on
 * each close. It becomes null when the root closes, after which only end of data is accepted. An
 * item count and a depth check bound the tree's size.
 */
#include "config/xmldialect.h"

#include <QSet>

#include "config/errors.h"
#include "storage/text.h"

namespace tutorel {

// ---- nodes ----

QString XmlNode::text() const { return fromWindows1252(text_); }

// The first child whose name matches wins; later ones of the same name are not reached.
XmlNode* XmlNode::findChild(QStringView name) const {
    for (const auto& child : children_)
        if (sameName(child->name_, name)) return child.get();
    return nullptr;
}

XmlNode* XmlNode::nextSibling() const {
    // Siblings are found through the parent and index_, so the root has none.
    if (!parent_ || static_cast<std::size_t>(index_) + 1 >= parent_->children_.size()) return nullptr;
    return parent_->children_[static_cast<std::size_t>(index_) + 1].get();
}

XmlNode* XmlNode::priorSibling() const {
    if (!parent_ || index_ == 0) return nullptr;
    return parent_->children_[static_cast<std::size_t>(index_) - 1].get();
}

const XmlAttributes& XmlNode::attributes() const {
    // Reading a node without attributes returns a shared empty set instead of allocating; the
    // non-const overload allocates on first use.
    static const XmlAttributes none;
    return attributes_ ? *attributes_ : none;
}

XmlAttributes& XmlNode::attributes() {
    if (!attributes_) attributes_ = std::make_unique<XmlAttributes>();
    return *attributes_;
}

// The fallback is used only for a null node or an absent attribute; a present one is converted and
// may throw.
QString textAttribute(const XmlNode* node, QStringView name, const QString& fallback) {
    const Variant* found = node ? node->attributes().find(name) : nullptr;
    return found ? found->toText() : fallback;
}

std::int32_t integerAttribute(const XmlNode* node, QStringView name, std::int32_t fallback) {
    const Variant* found = node ? node->attributes().find(name) : nullptr;
    return found ? found->toInteger() : fallback;
}

bool booleanAttribute(const XmlNode* node, QStringView name, bool fallback) {
    const Variant* found = node ? node->attributes().find(name) : nullptr;
    return found ? found->toBoolean() : fallback;
}

QString XmlNode::textAttribute(QStringView name, const QString& fallback) const {
    return tutorel::textAttribute(this, name, fallback);
}

std::int32_t XmlNode::integerAttribute(QStringView name, std::int32_t fallback) const {
    return tutorel::integerAttribute(this, name, fallback);
}

bool XmlNode::booleanAttribute(QStringView name, bool fallback) const {
    return tutorel::booleanAttribute(this, name, fallback);
}

XmlNode& XmlNode::appendChild(QString name) {
    // The child takes level + 1 and its position as index, which the sibling lookups rely on.
    children_.push_back(std::make_unique<XmlNode>(std::move(name), level_ + 1, static_cast<int>(children_.size()), this));
    return *children_.back();
}

// ---- the reader ----

namespace {

[[noreturn]] void notDialect() { throw XmlDialectError(errorText(texts::kErrorInXml)); }

Variant attributeValue(const DialectTokenizer& tokens) {
    switch (tokens.token()) {
    case stringToken: return Variant(tokens.tokenString());
    case wideStringToken: return Variant::wideText(tokens.tokenString());
    // tokenInt is 64-bit; going through uint32 keeps the low 32 bits, so $FFFFFFFF gives -1 and
    // 4294967296 gives 0.
    case integerToken: return Variant(static_cast<std::int32_t>(static_cast<std::uint32_t>(tokens.tokenInt())));
    case floatToken: return Variant(tokens.tokenFloat());
    default: break;
    }
    // Only these four symbols are values; any other symbol fails.
    if (tokens.tokenSymbolIs(u"null")) return Variant::null();
    if (tokens.tokenSymbolIs(u"empty")) return Variant();
    if (tokens.tokenSymbolIs(u"true")) return Variant(true);
    if (tokens.tokenSymbolIs(u"false")) return Variant(false);
    throw XmlDialectError(errorText(texts::kAttributeTypeNotSupported));
}

class TreeBuilder {
public:
    explicit TreeBuilder(ByteSource& source) : tokens_(source) {}

    std::unique_ptr<XmlNode> build();

private:
    void readInTag();
    void readInContent();
    void closeCurrent() { current_ = current_->parent(); }
    // The root, each element and each new attribute count as items.
    void count() {
        if (++items_ > XmlParser::maxItems) notDialect();
    }
    // Element and attribute names repeat: each spelling is held once.
    QString sharedName(const QString& name) {
        const auto found = names_.constFind(name);
        if (found != names_.constEnd()) return *found;
        names_.insert(name);
        return name;
    }

    DialectTokenizer tokens_;
    XmlNode* current_ = nullptr;
    bool inTag_ = false;
    std::size_t items_ = 0;
    QSet<QString> names_;
};

std::unique_ptr<XmlNode> TreeBuilder::build() {
    // Empty input gives an unnamed root with no children.
    if (tokens_.token() == endOfData) return std::make_unique<XmlNode>(QString(), 0, 0, nullptr);
    tokens_.checkToken('<');
    tokens_.nextToken();
    tokens_.checkToken(symbolToken);
    auto root = std::make_unique<XmlNode>(sharedName(tokens_.tokenString()), 0, 0, nullptr);
    count();
    current_ = root.get();
    inTag_ = true;
    tokens_.nextToken();
    while (tokens_.token() != endOfData) {
        if (inTag_)
            readInTag();
        else
            readInContent();
        // Once the root has closed, the tokenizer leaves character mode, so the next read is a
        // token that must be end of data.
        if (!current_) tokens_.setCharMode(false);
        tokens_.nextToken();
        if (!current_) tokens_.checkToken(endOfData);
    }
    // Data ended while an element was still open.
    if (current_) notDialect();
    return root;
}

void TreeBuilder::readInTag() {
    switch (tokens_.token()) {
    case symbolToken: {
        const QString name = sharedName(tokens_.tokenString());
        tokens_.nextToken();
        tokens_.checkToken('=');
        tokens_.nextToken();
        tokens_.checkTokens({stringToken, wideStringToken, integerToken, floatToken, symbolToken});
        XmlAttributes& attributes = current_->attributes();
        const std::size_t before = attributes.count();
        attributes.set(name, attributeValue(tokens_));
        // Only growth is counted, so an attribute name given twice in one tag counts once.
        if (attributes.count() != before) count();
        break;
    }
    // "/>" closes an element that has no content; closing the root this way makes current_ null.
    case '/':
        tokens_.nextToken();
        tokens_.checkToken('>');
        closeCurrent();
        inTag_ = false;
        tokens_.setCharMode(true);
        break;
    case '>':
        inTag_ = false;
        tokens_.setCharMode(true);
        break;
    default:
        notDialect();
    }
}

void TreeBuilder::readInContent() {
    const char c = tokens_.tokenChar();
    if (c == '<') {
        tokens_.setCharMode(false);
        tokens_.nextToken();
        tokens_.checkTokens({symbolToken, '/'});
        if (tokens_.token() == symbolToken) {
            // The root is level 0, and a new child at level maxDepth or deeper fails.
            if (current_->level() + 1 >= XmlParser::maxDepth) notDialect();
            count();
            current_ = &current_->appendChild(sharedName(tokens_.tokenString()));
            inTag_ = true;
        } else {
            tokens_.nextToken();
            // The closing name must match the open element: "</b>" inside "<a>" fails.
            tokens_.checkTokenSymbol(current_->name());
            tokens_.nextToken();
            tokens_.checkToken('>');
            closeCurrent();
            // Character mode stays on only while an element is still open.
            tokens_.setCharMode(current_ != nullptr);
        }
    } else if (c == '\\') {
        // A backslash makes the next byte text, even "<" or "\"; a backslash at the end of the
        // data adds nothing.
        if (tokens_.nextToken() != endOfData) current_->appendText(tokens_.tokenChar());
    } else {
        current_->appendText(c);
    }
}

}  // namespace

// A parser starts with an empty unnamed root, so root() is usable before any parse.
XmlParser::XmlParser() : root_(std::make_unique<XmlNode>(QString(), 0, 0, nullptr)) {}

void XmlParser::parse(ByteSource& source) {
    TreeBuilder builder(source);
    // root_ is replaced only after build returns, so a throwing parse leaves the previous tree.
    root_ = builder.build();
}

void XmlParser::parse(QByteArrayView bytes) {
    MemoryByteSource source(bytes);
    parse(source);
}

// The text is encoded to Windows-1252 and parsed as bytes.
void XmlParser::loadFromString(QStringView text) { parse(toWindows1252(text)); }

}  // namespace tutorel
