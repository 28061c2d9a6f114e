// Any bytes as the viewer's toolbar file: reading the tree fails with one of
// the viewer's errors or gives the buttons; it never crashes or hangs.
#include <QByteArrayView>

#include "config/toolbuttons.h"
#include "config/xmldialect.h"
#include "storage/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tutorel;
    try {
        XmlParser parser;
        parser.parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
        (void)ToolButtonsFile::read(parser.root());
    } catch (const Error&) {
    }
    return 0;
}
