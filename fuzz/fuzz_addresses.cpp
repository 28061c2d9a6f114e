// Any text as an address of the viewer's schemes "mfs:" and "system:":
// splitting, decoding, combining and the engine's form never fail, and the
// rest is never longer than its limit.
#include <QString>
#include <QUrl>
#include <cstdlib>

#include "protocol/addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tutorel;
    const QString address = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const AddressParts parts = splitAddress(address);
    if (parts.rest.size() > kMaxAddressRest) std::abort();
    const QString rest = decodeBlanks(parts.rest);
    (void)isViewerScheme(parts.scheme);
    (void)withoutQueryAndFragment(address);
    const qsizetype half = address.size() / 2;
    (void)combineInImage(address.left(half), address.mid(half));
    const QUrl url = engineUrl(address);
    (void)viewerAddress(url);
    (void)readErrorPage(rest, address);
    (void)contentTypeFor(rest, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
