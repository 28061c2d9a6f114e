/*
 * Fills a list widget with the chain of folders from the root down to the given folder, then that
 * folder's subfolders sorted by name regardless of case. Each row holds its absolute path as user
 * data.
 */
#include "hrinput/folderlist.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace harvel::hrinput {

void listFolderPath(QListWidget& list, const QString& folder) {
    list.clear();
    const QStyle* style = list.style();
    QStringList down;
    // Walks upward, prepending each path so the root ends up first. The walk stops at the root or
    // when cdUp fails.
    for (QDir up(folder);;) {
        down.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp()) break;
    }
    auto add = [&list](const QString& text, const QString& target, const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, text, &list);
        item->setData(Qt::UserRole, target);
        return item;
    };
    QListWidgetItem* open = nullptr;
    for (int depth = 0; depth < down.size(); ++depth) {
        const QString name = depth == 0 ? down[depth] : QFileInfo(down[depth]).fileName();
        open = add(name, down[depth], style->standardIcon(QStyle::SP_DirOpenIcon));
    }
    const QDir dir(folder);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        add(sub, dir.absoluteFilePath(sub), style->standardIcon(QStyle::SP_DirClosedIcon));
    list.setCurrentItem(open);
}

}  // namespace harvel::hrinput
