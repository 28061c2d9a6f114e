/*
 * Runs "Check for updates" from the settings check to the hand-over to the rename program. run()
 * reads the settings and starts the marker check on a thread of its own, whose result comes back
 * queued to markerChecked(). That either tells the user why no transfer starts or opens a
 * TransferWindow. The window's completed signal leads to transferCompleted(), which verifies,
 * installs and hands over the file; its cancelled signal and every failure end in finish().
 */
#include "update/updatecommand.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <fcntl.h>

#include "update/transferlibrary.h"
#include "update/transferwindow.h"
#include "update/updatesettings.h"

namespace harvel::update {
namespace {

// Writes the signature's bytes to `path` (a new file of this user only),
// synced to the disk.
bool writeSignature(FileCalls& files, const std::string& path, const std::string& bytes) {
    // Removing an earlier file first lets O_EXCL create a new one; O_EXCL and O_NOFOLLOW then make
    // open fail rather than write into a file or through a link found at the path.
    files.unlink(path.c_str());
    const int fd = files.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A failed write skips the sync, but close still runs; either failure gives false.
    const bool written = writeAll(files, fd, bytes.data(), bytes.size()) && files.sync(fd) == 0;
    return files.close(fd) == 0 && written;
}

}  // namespace

UpdateCommand::UpdateCommand(QWidget* window, const QString& programFolder)
    : QObject(window), settingsPath(updateSettingsPath()), mainWindow_(window), programFolder_(programFolder) {}

UpdateCommand::~UpdateCommand() {
    programEnds();
    delete window_;
}

QString UpdateCommand::settingsMissingText(const QString& path) {
    return "The update settings are not set. Put WebRoot, Host, User and RemoteFile into " + path + ".";
}

QString UpdateCommand::timedOutText() { return "The update server did not answer in time. Try again later."; }

QString UpdateCommand::folderNotWritableText(const QString& folder) {
    return "The program folder " + folder + " is not writable, so no update can be installed.";
}

QString UpdateCommand::renameNotStartedText() {
    return "The rename program could not be started; the new program file stays as " + kNewProgramName +
           " in the program folder.";
}

void UpdateCommand::say(const QString& text) {
    if (message) message(text, QString());
}

void UpdateCommand::setRunning(bool running) {
    if (running_ == running) return;
    running_ = running;
    emit runningChanged(running);
}

void UpdateCommand::run() {
    if (running_) return;
    const UpdateSettings settings = readUpdateSettings(settingsPath);
    if (!settings.complete()) {
        say(settingsMissingText(settingsPath));
        return;
    }
    // libcurl and libsodium come with the transfer library, loaded now.
    const TransferFunctions* transfer = transferFunctions();
    if (!transfer) {
        say(QString::fromLatin1(kNoTransferLibraryText) + ".");
        return;
    }
    // Set before the thread starts, so the menu entry stays disabled for the whole check.
    setRunning(true);
    markerCancelled_ = false;
    // The thread gets its own copies of the address, the limits and the settings; markerCancelled_
    // lets programEnds() stop it.
    markerThread_ = std::thread([this, transfer, url = settings.markerUrl().toStdString(), limits = markerLimits,
                                 settings] {
        const MarkerResult marker = transfer->checkMarker(url, limits, &markerCancelled_);
        // Queued to this object's thread, so markerChecked() and everything after it run on the
        // GUI thread.
        QMetaObject::invokeMethod(this, [this, marker, settings] { markerChecked(marker, settings); },
                                  Qt::QueuedConnection);
    });
}

void UpdateCommand::markerChecked(const MarkerResult& marker, const UpdateSettings& settings) {
    if (markerThread_.joinable()) markerThread_.join();
    // Set by programEnds(): the program is ending, so nothing more is shown.
    if (markerCancelled_) return;
    if (clearCaption) clearCaption();
    // Every way out but the transfer window ends the update (and gives the
    // menu entry back) once the user has been told.
    if (!transferMayStart(marker)) {
        setRunning(false);
        return;
    }
    delete window_;
    // A password kept from a window cancelled earlier in this run is handed on, so the user need
    // not type it again.
    window_ = new TransferWindow(programFolder_, settings, password_, mainWindow_);
    // Set before load(), which may start the download at once.
    window_->limits = ftpLimits;
    window_->files = fileCalls;
    connect(window_, &TransferWindow::completed, this, &UpdateCommand::transferCompleted);
    connect(window_, &TransferWindow::cancelled, this, [this] {
        password_ = window_->password();
        finish();
    });
    window_->show();
    window_->load();
}

bool UpdateCommand::transferMayStart(const MarkerResult& marker) {
    // The order decides the one message shown: a timeout, then no update, then an unwritable
    // folder, then the user's No (silent), then a missing key.
    if (marker.status == MarkerStatus::TimedOut) {
        say(timedOutText());
        return false;
    }
    if (marker.status != MarkerStatus::Available) {
        say("No updates available !");
        return false;
    }
    // An update needs a program folder this user can write: asking first
    // would offer what cannot be installed.
    QTemporaryFile probe(QDir(programFolder_).filePath("HarvelXXXXXX.probe"));
    if (!probe.open()) {
        say(folderNotWritableText(programFolder_));
        return false;
    }
    probe.remove();
    if (!ask || !ask("Do you want to update ?", "Update available !")) return false;
    if (!trustedKey) {
        say(QString::fromStdString(verdictMessage(Verdict::NoKey)));
        return false;
    }
    return true;
}

void UpdateCommand::programEnds() {
    markerCancelled_ = true;
    if (markerThread_.joinable()) markerThread_.join();
    if (window_) window_->abandon();
}

void UpdateCommand::finish() {
    if (window_) {
        // Disconnected first so no late signal of the window reaches this object; deleteLater
        // because finish() can run inside the window's own cancelled signal.
        window_->disconnect(this);
        window_->hide();
        window_->deleteLater();
    }
    setRunning(false);
}

void UpdateCommand::transferCompleted() {
    password_ = window_->password();
    window_->hide();
    const QString part = window_->partPath();
    const QString local = QDir(programFolder_).filePath(window_->localFileName());
    const DownloadResult result = window_->result();
    // Checked before anything is renamed; a failing file is deleted and the window is gone before
    // the message is shown.
    const Verdict verdict =
        transferFunctions()->verifyFile(QFile::encodeName(part).toStdString(), result.signature, trustedKey);
    if (verdict != Verdict::Verified) {
        fileCalls->unlink(QFile::encodeName(part).constData());
        finish();
        say(QString::fromStdString(verdictMessage(verdict)));
        return;
    }
    // The rename program checks the signature again before it installs the
    // file: it goes beside the file, then the checked file is made
    // executable and one rename puts it under its name, replacing any other.
    // HarvelX is there only whole, verified and executable.
    FileCalls& files = *fileCalls;
    const std::string partName = QFile::encodeName(part).toStdString(),
                      localName = QFile::encodeName(local).toStdString(), signatureName = localName + ".sig";
    // The first failing step stops the rest, and both files are then removed.
    if (!writeSignature(files, signatureName, *result.signature) || files.chmod(partName.c_str(), 0755) != 0 ||
        files.rename(partName.c_str(), localName.c_str()) != 0) {
        files.unlink(partName.c_str());
        files.unlink(signatureName.c_str());
        finish();
        say(folderNotWritableText(programFolder_));
        return;
    }
    const QString renameProgram = QDir(programFolder_).filePath("rename");
    // Started detached in the program folder; endProgram runs afterwards whether or not the start
    // worked.
    const bool started = QProcess::startDetached(renameProgram, {}, programFolder_);
    if (!started) say(renameNotStartedText());
    finish();
    if (endProgram) endProgram();
}

}  // namespace harvel::update
