/*
 * Reads the four update settings from an INI file and builds the marker's address from the web
 * root.
 */
#include "update/updatesettings.h"

#include <QSettings>

#include "core/filelocations.h"

namespace harvel::update {

bool UpdateSettings::complete() const {
    return !webRoot.isEmpty() && !host.isEmpty() && !user.isEmpty() && !remoteFile.isEmpty();
}

QString UpdateSettings::markerUrl() const {
    // A web root "files" and "files/" both give "files/Update.txt".
    return webRoot + (webRoot.endsWith('/') ? "" : "/") + "Update.txt";
}

QString updateSettingsPath() { return QString::fromStdString(updateSettingsFile(userFolders())); }

UpdateSettings readUpdateSettings(const QString& path) {
    QSettings ini(path, QSettings::IniFormat);
    // Trimmed, so a key holding only spaces counts as unset for complete().
    auto value = [&ini](const char* key) { return ini.value(key).toString().trimmed(); };
    return {value("WebRoot"), value("Host"), value("User"), value("RemoteFile")};
}

}  // namespace harvel::update
