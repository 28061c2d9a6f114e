// Configuration files are read from an MFS image (the system image), never
// from the disk: through a stream of the image's session, block by block.
#pragma once

#include <QString>
#include <memory>

#include "config/tokenizer.h"
#include "config/xmldialect.h"
#include "storage/mfs.h"

namespace tutorel {

// The bytes of one image file, through a stream of it.
class MfsStreamSource : public ByteSource {
public:
    // Opens the existing file; `File "<path>" not found` when it is missing
    // or a folder, `Path "<folder>" not found` when its folder is.
    MfsStreamSource(MfsSession& session, const QString& path);
    std::size_t read(char* destination, std::size_t capacity) override;
    std::size_t remaining() const override;

private:
    std::unique_ptr<MfsFileStream> stream_;
};

// Parses the image file at path into parser.
void parseImageFile(XmlParser& parser, MfsSession& session, const QString& path);

// True when path names a file (not a folder) of the session's image.
bool isImageFile(const MfsSession& session, const QString& path);

}  // namespace tutorel
