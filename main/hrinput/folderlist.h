// The folder list of a file chooser, as the program's two choosers show it:
// the open folders from the file-system root down to the open one (each
// named by its last part, the root by itself), then the folders inside it.
// Each row carries the folder it stands for under Qt::UserRole, so a double
// click opens that folder.
#pragma once

#include <QListWidget>
#include <QString>

namespace harvel::hrinput {

// Refills `list` for the absolute folder `folder` and makes the open folder
// its current row. Folders that cannot be read list nothing inside them.
void listFolderPath(QListWidget& list, const QString& folder);

}  // namespace harvel::hrinput
