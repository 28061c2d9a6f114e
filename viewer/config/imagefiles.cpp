/*
 * Lets the parser read an image file block by block through a session stream, and tells image
 * files from folders and missing paths.
 */
#include "config/imagefiles.h"

#include <algorithm>
#include <limits>

namespace tutorel {

MfsStreamSource::MfsStreamSource(MfsSession& session, const QString& path)
    : stream_(session.createFileStream(path, MfsSession::kOpenExisting, 0)) {}

std::size_t MfsStreamSource::read(char* destination, std::size_t capacity) {
    // Each read is capped at qint32's maximum, and a negative count from the stream comes back as
    // 0 bytes.
    const std::size_t most = std::numeric_limits<qint32>::max();
    const qint64 n = stream_->read(destination, qint64(capacity < most ? capacity : most));
    return n > 0 ? std::size_t(n) : 0;
}

std::size_t MfsStreamSource::remaining() const {
    // Clamped at zero so that a position past the size never wraps the unsigned result.
    return std::size_t(std::max<qint64>(0, stream_->size() - stream_->position()));
}

void parseImageFile(XmlParser& parser, MfsSession& session, const QString& path) {
    MfsStreamSource source(session, path);
    parser.parse(source);
}

bool isImageFile(const MfsSession& session, const QString& path) {
    if (path.isEmpty() || !session.exists(path)) return false;
    const MfsItem* item = session.findItem(Mfs::normalizeDelimiters(path));
    return item && !item->isFolder();
}

}  // namespace tutorel
