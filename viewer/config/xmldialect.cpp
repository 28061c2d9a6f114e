#include "xmldialect.h"

#include "errors.h"

namespace tutorel {

// ---- attributes ----

const Variant* XmlAttributes::find(std::string_view name) const {
    const auto found = items_.find(name);
    return found == items_.end() ? nullptr : &found->second;
}

Variant XmlAttributes::value(std::string_view name, const Variant& fallback) const {
    const Variant* found = find(name);
    return found ? *found : fallback;
}

void XmlAttributes::set(std::string_view name, Variant value) {
    const auto found = items_.find(name);
    if (found != items_.end())
        found->second = std::move(value);
    else
        items_.emplace(std::string(name), std::move(value));
}

std::vector<std::string> XmlAttributes::names() const {
    std::vector<std::string> result;
    result.reserve(items_.size());
    for (const auto& item : items_) result.push_back(item.first);
    return result;
}

// ---- nodes ----

XmlNode* XmlNode::findChild(std::string_view name) const {
    for (const auto& child : children_)
        if (sameName(child->name_, name)) return child.get();
    return nullptr;
}

XmlNode* XmlNode::nextSibling() const {
    if (!parent_ || static_cast<std::size_t>(index_) + 1 >= parent_->children_.size()) return nullptr;
    return parent_->children_[static_cast<std::size_t>(index_) + 1].get();
}

XmlNode* XmlNode::priorSibling() const {
    if (!parent_ || index_ == 0) return nullptr;
    return parent_->children_[static_cast<std::size_t>(index_) - 1].get();
}

const XmlAttributes& XmlNode::attributes() const {
    static const XmlAttributes none;
    return attributes_ ? *attributes_ : none;
}

XmlAttributes& XmlNode::attributes() {
    if (!attributes_) attributes_ = std::make_unique<XmlAttributes>();
    return *attributes_;
}

std::string XmlNode::textAttribute(std::string_view name, std::string_view fallback) const {
    const Variant* found = attributes().find(name);
    return found ? found->toText() : std::string(fallback);
}

std::int32_t XmlNode::integerAttribute(std::string_view name, std::int32_t fallback) const {
    const Variant* found = attributes().find(name);
    return found ? found->toInteger() : fallback;
}

bool XmlNode::booleanAttribute(std::string_view name, bool fallback) const {
    const Variant* found = attributes().find(name);
    return found ? found->toBoolean() : fallback;
}

XmlNode& XmlNode::appendChild(std::string name) {
    children_.push_back(std::make_unique<XmlNode>(std::move(name), level_ + 1, static_cast<int>(children_.size()), this));
    return *children_.back();
}

// ---- the reader ----

namespace {

[[noreturn]] void notDialect() { throw XmlDialectError("Error in XML"); }

Variant attributeValue(const DialectTokenizer& tokens) {
    switch (tokens.token()) {
    case stringToken: return Variant(tokens.tokenString());
    case wideStringToken: return Variant(tokens.tokenWideString());
    case integerToken: return Variant(static_cast<std::int32_t>(static_cast<std::uint32_t>(tokens.tokenInt())));
    case floatToken: return Variant(tokens.tokenFloat());
    default: break;
    }
    if (tokens.tokenSymbolIs("null")) return Variant::null();
    if (tokens.tokenSymbolIs("empty")) return Variant();
    if (tokens.tokenSymbolIs("true")) return Variant(true);
    if (tokens.tokenSymbolIs("false")) return Variant(false);
    throw XmlDialectError("Attribute type not supported");
}

class TreeBuilder {
public:
    explicit TreeBuilder(ByteSource& source) : tokens_(source) {}

    std::unique_ptr<XmlNode> build();

private:
    void readInTag();
    void readInContent();
    void closeCurrent() { current_ = current_->parent(); }
    void count() {
        if (++items_ > XmlParser::maxItems) notDialect();
    }

    DialectTokenizer tokens_;
    XmlNode* current_ = nullptr;
    bool inTag_ = false;
    std::size_t items_ = 0;
};

std::unique_ptr<XmlNode> TreeBuilder::build() {
    if (tokens_.token() == endOfData) return std::make_unique<XmlNode>(std::string(), 0, 0, nullptr);
    tokens_.checkToken('<');
    tokens_.nextToken();
    tokens_.checkToken(symbolToken);
    auto root = std::make_unique<XmlNode>(tokens_.tokenString(), 0, 0, nullptr);
    count();
    current_ = root.get();
    inTag_ = true;
    tokens_.nextToken();
    while (tokens_.token() != endOfData) {
        if (inTag_)
            readInTag();
        else
            readInContent();
        if (!current_) tokens_.setCharMode(false);
        tokens_.nextToken();
        if (!current_) tokens_.checkToken(endOfData);
    }
    if (current_) notDialect();
    return root;
}

void TreeBuilder::readInTag() {
    switch (tokens_.token()) {
    case symbolToken: {
        const std::string name = tokens_.tokenString();
        tokens_.nextToken();
        tokens_.checkToken('=');
        tokens_.nextToken();
        tokens_.checkTokens({stringToken, wideStringToken, integerToken, floatToken, symbolToken});
        XmlAttributes& attributes = current_->attributes();
        const std::size_t before = attributes.count();
        attributes.set(name, attributeValue(tokens_));
        if (attributes.count() != before) count();
        break;
    }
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
            if (current_->level() + 1 >= XmlParser::maxDepth) notDialect();
            count();
            current_ = &current_->appendChild(tokens_.tokenString());
            inTag_ = true;
        } else {
            tokens_.nextToken();
            tokens_.checkTokenSymbol(current_->name());
            tokens_.nextToken();
            tokens_.checkToken('>');
            closeCurrent();
            tokens_.setCharMode(current_ != nullptr);
        }
    } else if (c == '\\') {
        if (tokens_.nextToken() != endOfData) current_->appendText(tokens_.tokenChar());
    } else {
        current_->appendText(c);
    }
}

} // namespace

XmlParser::XmlParser() : root_(std::make_unique<XmlNode>(std::string(), 0, 0, nullptr)) {}

void XmlParser::parse(ByteSource& source) {
    TreeBuilder builder(source);
    root_ = builder.build();
}

void XmlParser::parse(std::string_view bytes) {
    MemoryByteSource source(bytes);
    parse(source);
}

void XmlParser::loadFromString(std::u16string_view text) { parse(unicodeToWindows1252(text)); }

} // namespace tutorel
