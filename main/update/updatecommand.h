// "Check for updates": the marker check, the user's confirmation, the
// transfer window, the check of the downloaded file and the hand-over to
// the rename program.
//
// The hand-over, step by step (what is on disk after each):
//   transfer complete    HarvelX.part in the program folder, unchecked;
//   signature checked    a file that fails is deleted; nothing else changed;
//   renamed              HarvelX.sig beside it, then HarvelX.part made
//                        executable and renamed to HarvelX: complete and
//                        verified. A failing step removes HarvelX.part
//                        and HarvelX.sig;
//   settings written     by endProgram, as Exit writes them;
//   rename started       it waits for Harvel to end and puts HarvelX in
//                        place of Harvel (see rename/rename.cpp).
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "update/ftpdownload.h"
#include "update/marker.h"
#include "update/signature.h"
#include "update/transferwindow.h"
#include "update/updatesettings.h"

class QWidget;

namespace harvel::update {

class UpdateCommand : public QObject {
    Q_OBJECT
public:
    // `window` is the main window: the transfer window's owner.
    UpdateCommand(QWidget* window, const QString& programFolder);
    ~UpdateCommand() override;

    // What the main window does for the update. `message` shows an OK box
    // (empty title: the program's title); `ask` a Yes/No box, true for Yes;
    // `clearCaption` empties the main window's caption; `endProgram` writes
    // the settings as Exit does and ends the program.
    std::function<void(const QString& text, const QString& title)> message;
    std::function<bool(const QString& text, const QString& title)> ask;
    std::function<void()> clearCaption;
    std::function<void()> endProgram;

    // The key downloads must be signed with; the build's own unless replaced.
    std::optional<PublicKey> trustedKey = buildTimePublicKey();
    QString settingsPath;  // update.ini; updateSettingsPath() unless replaced
    MarkerLimits markerLimits;
    FtpLimits ftpLimits;
    // Every call on the downloaded file, its signature and their names.
    FileCalls* fileCalls = &posixFileCalls();

    // The Click handler of "Check for updates". Starts the marker check on
    // a thread of its own and returns at once (the update counts as running
    // from here, so the menu entry is disabled); the answer comes back to
    // this thread, and the rest follows the transfer window's signals.
    void run();
    bool checkingMarker() const { return markerThread_.joinable(); }
    // The program ends: a running download is ended and its part file removed.
    void programEnds();
    bool running() const { return running_; }
    TransferWindow* transferWindow() const { return window_; }

    static QString settingsMissingText(const QString& path);
    static QString timedOutText();
    static QString folderNotWritableText(const QString& folder);
    static QString renameNotStartedText();

signals:
    void runningChanged(bool running);

private:
    void markerChecked(const MarkerResult& marker, const UpdateSettings& settings);
    // What the check found, told to the user: true when the transfer may
    // start (an update the user wants, a key to check it with, a folder to
    // put it in).
    bool transferMayStart(const MarkerResult& marker);
    void transferCompleted();
    void finish();  // the update is over; the program goes on
    void say(const QString& text);
    void setRunning(bool running);

    QWidget* mainWindow_;
    QString programFolder_;
    QString password_;  // typed in the transfer window; kept in memory only
    QPointer<TransferWindow> window_;
    bool running_ = false;
    std::thread markerThread_;
    std::atomic<bool> markerCancelled_{false};
};

}  // namespace harvel::update
