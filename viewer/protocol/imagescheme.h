// Serving the files of an MFS image under a scheme of the viewer, and the
// register of the schemes one viewer window serves.
//
// A request is answered in full at once: the data of the file the address
// names, passed through the scheme's after-read hook, or, when reading or
// the hook fails, a page that tells the error (the request still succeeds).
// Only an address whose scheme is not registered is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

#include "storage/containers.h"
#include "storage/errors.h"
#include "storage/mfs.h"

namespace tutorel {

class ProtocolError : public Error {
public:
    using Error::Error;
};

namespace texts {
inline constexpr char kProtocolNotSet[] = "Protocol not set";
}  // namespace texts

// The files of one image under one scheme. Reads go through the image's
// default session, so a relative path starts at that session's current
// folder.
class ImageScheme {
public:
    // Runs after every read with the address's path and may replace the data;
    // the viewer expands the book's variables here.
    using AfterRead = std::function<QByteArray(const QString& path, QByteArray data)>;

    // image must outlive the scheme.
    ImageScheme(QString scheme, Mfs& image) : scheme_(std::move(scheme)), image_(&image) {}

    const QString& scheme() const { return scheme_; }
    void setAfterRead(AfterRead hook) { afterRead_ = std::move(hook); }

    // The complete content of the file at path (the part after the scheme;
    // a leading "<scheme>:" is dropped once more), through the hook. Throws
    // the image's errors (`File "%s" not found`, `Path "%s" not found`) and
    // whatever the hook throws.
    QByteArray read(QString path) const;

private:
    QString scheme_;
    Mfs* image_;
    AfterRead afterRead_;
};

// The answer to one request.
struct SchemeResponse {
    enum class Outcome { Served, UnknownScheme };
    Outcome outcome = Outcome::Served;
    QByteArray data;         // at least one byte when served
    QByteArray contentType;  // when served
};

// The schemes one viewer window serves, by name without regard to case. The
// register does not own the schemes.
class SchemeRegistry {
public:
    // Adds the scheme under its name. An empty name throws ProtocolError
    // "Protocol not set"; a name already registered (without regard to case)
    // throws `TDictionary.Add - element "<name>" is already in collection`.
    void add(ImageScheme& scheme);
    // Removes the scheme of that name when present.
    void remove(QStringView name);
    ImageScheme* find(QStringView name) const { return schemes_.find(name); }

    // Answers the viewer's address (see addresses.h): split at its first
    // colon, the rest cut at 255 characters and its "%20" turned into
    // blanks; query and fragment are not part of the path. An empty file is
    // served as one blank; a read error as the error page.
    SchemeResponse respond(QStringView address) const;

private:
    ObjectDictionary<ImageScheme> schemes_{false};
};

}  // namespace tutorel
