// A web root and an FTP server on 127.0.0.1 offering a signed program file,
// a program folder with a stand-in rename program, and the update settings
// pointing at them.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "servers.h"
#include "support/waits.h"
#include "update/updatesettings.h"

namespace harvel::test {

// What the server offers.
struct Offer {
    bool marker = true;
    bool signature = true;
    bool tampered = false;
    bool truncated = false;
    int signatureBytes = -1;   // >= 0: the signature file holds only its first bytes
    QByteArray signatureTail;  // bytes after the signature in its file
    int cutAfter = -1;
    int stallAfter = -1;  // the server stops answering after this many data bytes
};

// A user configuration folder of the test's own, where the update settings
// are looked for (as $XDG_CONFIG_HOME/Harvel).
struct ConfigFolder {
    QTemporaryDir dir;
    ConfigFolder() {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        QCoreApplication::setApplicationName("Harvel");
    }
    QString path() const { return dir.path(); }
};

// A stand-in rename program in `folder`: it notes that it ran in "rename-ran".
inline void placeStandInRename(const QString& folder) {
    const QString path = QDir(folder).filePath("rename");
    writeFile(path, "#!/bin/sh\necho started > \"$(dirname \"$0\")/rename-ran\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Whether the stand-in rename of `folder` ran (it runs detached: waits a little).
inline bool standInRenameRan(const QString& folder) {
    const QString marker = QDir(folder).filePath("rename-ran");
    QDeadlineTimer deadline(kEventWaitMs);
    while (!QFile::exists(marker) && !deadline.hasExpired()) QThread::msleep(20);
    return QFile::exists(marker);
}

struct Site {
    QTemporaryDir web, ftpRoot, folder;
    QString user = randomWord(), password = randomWord(16);
    QByteArray program = randomBytes(200000);
    SigningKey maker;
    std::unique_ptr<ServerProcess> http, ftp;

    explicit Site(const Offer& offer = {}) {
        if (offer.marker) writeFile(web.filePath("Update.txt"), "");
        QByteArray served = program;
        if (offer.tampered) served[1000] = char(served[1000] ^ 0x20);
        if (offer.truncated) served.chop(1);
        writeFile(ftpRoot.filePath("www/Harvel"), served);
        if (offer.signature) {
            QByteArray signature = maker.sign(program);
            if (offer.signatureBytes >= 0) signature.truncate(offer.signatureBytes);
            writeFile(ftpRoot.filePath("www/Harvel.sig"), signature + offer.signatureTail);
        }
        QStringList args{ftpRoot.path(), user, password};
        if (offer.cutAfter >= 0) args << QString::number(offer.cutAfter);
        if (offer.stallAfter >= 0) args << QString::number(offer.stallAfter) << "stall";
        http = std::make_unique<ServerProcess>("http_server.py", QStringList{web.path()});
        ftp = std::make_unique<ServerProcess>("ftp_server.py", args);
        placeStandInRename(folder.path());
        writeSettings("http://" + http->base() + "/", ftp->base());
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    static void writeSettingsFile(const QString& webRoot, const QString& host, const QString& user,
                                  const QString& remote = "/www/Harvel") {
        QFile::remove(update::updateSettingsPath());
        QSettings ini(update::updateSettingsPath(), QSettings::IniFormat);
        ini.setValue("WebRoot", webRoot);
        ini.setValue("Host", host);
        ini.setValue("User", user);
        ini.setValue("RemoteFile", remote);
    }
    void writeSettings(const QString& webRoot, const QString& host) const {
        writeSettingsFile(webRoot, host, user);
    }
    bool renameRan() const { return standInRenameRan(folder.path()); }
};

}  // namespace harvel::test
