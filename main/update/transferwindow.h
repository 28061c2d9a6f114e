// The file-transfer window "Ftp transfer" (Form1): gets the new program file
// and its signature over FTP and logs the transfer's states.
#pragma once

#include <QWidget>

#include "update/ftpdownload.h"
#include "update/updatesettings.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace harvel::update {

// The name of the downloaded program file in the program folder; while it
// arrives it is this name with ".part" added.
inline const QString kNewProgramName = QStringLiteral("HarvelX");

class TransferWindow : public QWidget {
    Q_OBJECT
public:
    // `password` is what was typed in an earlier window of this run, or empty.
    TransferWindow(const QString& programFolder, const UpdateSettings& settings, const QString& password,
                   QWidget* parent = nullptr);
    ~TransferWindow() override;  // abandons a running transfer

    // The Load handler: removes an earlier download, fills the boxes and
    // starts the download when a password is known (else asks for it).
    void load();
    // The Click handler of "Download". Does nothing while a transfer runs.
    void downloadClicked();
    // The state-change handler of the transfer: one log line; a state of 11
    // or 12 ends the transfer and enables the window again.
    void stateChanged(const TransferEvent& event);
    void appendLog(const QString& line);
    // Ends a running transfer and removes what it had written.
    void abandon();

    bool ftpDone() const { return ftpDone_; }
    bool transferring() const { return download_.running() || busy_; }
    QString password() const;
    QString localFileName() const;  // the text of "Local File"
    QString partPath() const;       // where the download arrives
    // The last transfer's outcome (its signature); valid after completed().
    DownloadResult result() const { return download_.result(); }

    FtpLimits limits;                      // time limits of the transfers
    FileCalls* files = &posixFileCalls();  // the calls on the part file

signals:
    void completed();  // a transfer reached state 12
    void cancelled();  // the user closed the window: the update is off

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString programFolder_;
    QString remoteFile_;
    QLineEdit *txtHost{}, *txtUserName{}, *txtPassword{}, *txtLocalFile{}, *txtRemoteFile{};
    QPlainTextEdit* txtResults{};
    QProgressBar* ProgressBar1{};
    QPushButton *cmdDownload{}, *cmdUpload{};
    QObject* inetFTP{};
    FtpDownload download_;
    bool ftpDone_ = false;
    bool busy_ = false;    // between Download and the transfer's last state
    bool closed_ = false;  // closed by the user: late states are dropped
    int ftpLogCount_ = 0;
};

}  // namespace harvel::update
