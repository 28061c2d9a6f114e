// Where the update comes from: the settings of the update, none of them
// built in. They live in "update.ini" in the program's configuration folder
// ($XDG_CONFIG_HOME/Harvel, normally ~/.config/Harvel), group [General]:
//   WebRoot    the web folder that holds "Update.txt" (http:// or https://)
//   Host       the FTP host of the program file
//   User       the FTP user name
//   RemoteFile the program file's path on the FTP server
// The FTP password is never stored: it is typed into the transfer window.
#pragma once

#include <QString>

namespace harvel::update {

struct UpdateSettings {
    QString webRoot, host, user, remoteFile;
    // All four are set.
    bool complete() const;
    // The marker's address: the web root with "/" added when it lacks one,
    // followed by "Update.txt".
    QString markerUrl() const;
};

// The settings file: "update.ini" in the user's configuration folder of
// Harvel (core/filelocations.h).
QString updateSettingsPath();
// Reads the settings at `path`; a missing file or key gives empty values.
UpdateSettings readUpdateSettings(const QString& path);

}  // namespace harvel::update
