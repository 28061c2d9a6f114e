// The user windows a book defines in its forms file (named by the Forms
// attribute of System.xml): every child "Form" of the root is one window,
// keyed by its Name without regard to case; a later definition of a name
// replaces the earlier one. Other children and unknown attributes are
// ignored; every attribute has its default.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "storage/containers.h"
#include "storage/mfs.h"

namespace tutorel {

struct UserFormDefinition {
    enum class Border { None, Single, Sizeable };

    QString path;  // page of the book shown in the window, made absolute against the forms file's folder
    bool hideScrollBar = false;
    int width = -1;   // negative: the window's own size or place
    int height = -1;
    int top = -1;
    int left = -1;
    Border border = Border::Single;  // none when HideBorder, else sizeable when Sizable
    bool systemMenu = false;
    bool minimize = false;
    bool maximize = false;
    bool center = false;
    QString caption;
};

class UserForms {
public:
    UserForms() = default;
    // Reads the forms file's text; relative paths are expanded with session
    // (whose current folder is the file's folder). Throws the reader's
    // errors and VariantConversionError for a value of the wrong kind.
    UserForms(MfsSession& session, QByteArrayView text);
    // The forms file at path of the system image's default session: none
    // when path is empty or names no file. The session's current folder is
    // the file's folder while it is read and the root afterwards.
    static UserForms fromImage(Mfs& systemImage, const QString& path);

    const UserFormDefinition* find(QStringView name) const { return forms_.find(name); }
    qsizetype count() const { return forms_.count(); }

private:
    Dictionary<UserFormDefinition> forms_;
};

}  // namespace tutorel
