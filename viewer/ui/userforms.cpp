/*
 * Reads the forms XML into a dictionary of UserFormDefinition keyed by each Form's Name attribute.
 * fromImage reads the file through the system image's session, then makes the file's folder
 * current so relative Path values expand against it. On every exit, including a throw, it returns
 * the session to the root.
 */
#include "ui/userforms.h"

#include "config/imagefiles.h"
#include "config/xmldialect.h"
#include "storage/text.h"

namespace tutorel {

UserForms::UserForms(MfsSession& session, QByteArrayView text) {
    XmlParser parser;
    parser.parse(text);
    const XmlNode& root = parser.root();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        const XmlNode& node = root.child(i);
        // Children that are not Form are skipped.
        if (!sameName(node.name(), u"Form")) continue;
        UserFormDefinition form;
        const QString path = node.textAttribute(u"Path");
        // An empty Path stays empty and is not expanded to the folder.
        form.path = path.isEmpty() ? QString() : session.expandPath(Mfs::normalizeDelimiters(path));
        form.hideScrollBar = node.booleanAttribute(u"HideScrollBar", false);
        form.width = node.integerAttribute(u"Width", -1);
        form.height = node.integerAttribute(u"Height", -1);
        form.top = node.integerAttribute(u"Top", -1);
        form.left = node.integerAttribute(u"Left", -1);
        // HideBorder wins over Sizable; with neither set, the default Single stays.
        if (node.booleanAttribute(u"HideBorder", false))
            form.border = UserFormDefinition::Border::None;
        else if (node.booleanAttribute(u"Sizable", false))
            form.border = UserFormDefinition::Border::Sizeable;
        form.systemMenu = node.booleanAttribute(u"SystemMenu", false);
        form.minimize = node.booleanAttribute(u"Minimize", false);
        form.maximize = node.booleanAttribute(u"Maximize", false);
        form.center = node.booleanAttribute(u"Center", false);
        form.caption = node.textAttribute(u"Caption");
        forms_.put(node.textAttribute(u"Name"), form);
    }
}

UserForms UserForms::fromImage(Mfs& systemImage, const QString& path) {
    MfsSession& session = systemImage.session();
    // Nothing is read and the current folder stays as it is.
    if (path.isEmpty() || !isImageFile(session, path)) return {};
    const QString file = Mfs::normalizeDelimiters(path);
    // The destructor also runs when openFile or parsing throws, so the session always ends at the
    // root.
    struct BackToRoot {
        MfsSession& session;
        ~BackToRoot() { session.changeDir(QStringLiteral("\\")); }
    } backToRoot{session};
    // Read before the folder change, so file resolves against the previous current folder.
    const QByteArray text = session.openFile(file)->data();
    session.changeDir(Mfs::extractPath(file));
    return UserForms(session, text);
}

}  // namespace tutorel
