// Any bytes as a configuration file of the viewer: reading either fails with
// one of the viewer's errors or gives a tree whose every value can be read;
// the tokens never depend on where the reader's buffer is cut; loading the
// same bytes as variables and expanding them never crashes, hangs or grows
// without bound.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/tokenizer.h"
#include "config/variables.h"
#include "config/xmldialect.h"

using namespace tutorel;

namespace {

struct Token {
    TokenKind kind;
    QString text;
    int line;
    bool operator==(const Token&) const = default;
};

// The tokens until the end, or false when the tokenizer failed.
bool tokensOf(QByteArrayView bytes, std::size_t capacity, bool charMode, std::vector<Token>& tokens) {
    try {
        MemoryByteSource source(bytes);
        DialectTokenizer tokenizer(source, capacity);
        tokenizer.setCharMode(charMode);
        if (charMode) tokenizer.nextToken();
        for (; tokenizer.token() != endOfData; tokenizer.nextToken())
            tokens.push_back({tokenizer.token(), tokenizer.tokenString(), tokenizer.line()});
        return true;
    } catch (const Error&) {
        return false;
    }
}

void readEverything(const XmlNode& node) {
    for (const QString& name : node.attributes().names()) {
        for (int kind = 0; kind < 3; ++kind) {
            try {
                if (kind == 0) node.textAttribute(name);
                if (kind == 1) node.integerAttribute(name, 0);
                if (kind == 2) node.booleanAttribute(name, false);
            } catch (const Error&) {
            }
        }
    }
    (void)node.text();
    for (std::size_t i = 0; i < node.childCount(); ++i) readEverything(node.child(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    XmlParser parser;
    try {
        parser.parse(bytes);
        readEverything(parser.root());
    } catch (const Error&) {
    }

    for (bool charMode : {false, true}) {
        std::vector<Token> whole, cut;
        const bool wholeRead = tokensOf(bytes, DialectTokenizer::bufferSize, charMode, whole);
        if (tokensOf(bytes, 64, charMode, cut) && (!wholeRead || cut != whole)) std::abort();
    }

    try {
        const Variables variables(bytes, true);
        (void)variables.expand(bytes);
    } catch (const Error&) {
    }
    return 0;
}
