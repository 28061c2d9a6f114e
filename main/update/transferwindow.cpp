/*
 * A window that downloads the new program over FTP into a ".part" file in the program folder,
 * through the runDownload of the transfer library. load clears files left by an earlier attempt,
 * fixes the local name and starts a download at once when a password is known. downloadClicked
 * disables the window and starts the download. Its events are queued back onto the window's
 * thread, where stateChanged logs each one and, on Error or Completed, enables the window again
 * and emits completed on success. Closing or destroying the window cancels the download and
 * removes the part file.
 */
#include "update/transferwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "update/transferlibrary.h"
#include "update/statelines.h"

namespace harvel::update {
namespace {

QLineEdit* addBox(QGridLayout* grid, QWidget* parent, int row, const char* name, const char* label) {
    auto* caption = new QLabel(QString::fromUtf8(label), parent);
    caption->setObjectName(QString::fromUtf8(name) + "Label");
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    caption->setBuddy(box);
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1, 1, 2);
    return box;
}

// A plain file name: the download never leaves the program folder.
bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar(0));
}

}  // namespace

TransferWindow::TransferWindow(const QString& programFolder, const UpdateSettings& settings, const QString& password,
                               QWidget* parent)
    : QWidget(parent, Qt::Window),
      programFolder_(programFolder),
      remoteFile_(settings.remoteFile),
      download_(transferFunctions() ? transferFunctions()->runDownload : nullptr) {
    setObjectName("Form1");
    setWindowTitle("Ftp transfer");
    auto* grid = new QGridLayout(this);
    txtHost = addBox(grid, this, 0, "txtHost", "Host");
    txtUserName = addBox(grid, this, 1, "txtUserName", "User Name");
    txtPassword = addBox(grid, this, 2, "txtPassword", "Password");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet("lineedit-password-character: 42;");  // shown as "*"
    txtLocalFile = addBox(grid, this, 3, "txtLocalFile", "Local File");
    txtLocalFile->setReadOnly(true);  // the rename program looks for this very name
    txtRemoteFile = addBox(grid, this, 4, "txtRemoteFile", "Remote File");
    txtResults = new QPlainTextEdit(this);
    txtResults->setObjectName("txtResults");
    txtResults->setReadOnly(true);
    grid->addWidget(txtResults, 5, 0, 1, 3);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    grid->addWidget(ProgressBar1, 6, 0, 1, 3);
    cmdDownload = new QPushButton("Download", this);
    cmdDownload->setObjectName("cmdDownload");
    cmdUpload = new QPushButton("Upload", this);
    cmdUpload->setObjectName("cmdUpload");
    cmdUpload->setEnabled(false);
    grid->addWidget(cmdDownload, 7, 1);
    grid->addWidget(cmdUpload, 7, 2);
    inetFTP = new QObject(this);
    inetFTP->setObjectName("inetFTP");

    txtHost->setText(settings.host);
    txtUserName->setText(settings.user);
    txtPassword->setText(password);
    connect(cmdDownload, &QPushButton::clicked, this, &TransferWindow::downloadClicked);
    resize(480, 420);
}

TransferWindow::~TransferWindow() { abandon(); }

// Runs on both close and destruction, so a closed window runs it twice; the second removal finds
// no file.
void TransferWindow::abandon() {
    download_.cancel();
    busy_ = false;
    QFile::remove(partPath());
}

QString TransferWindow::password() const { return txtPassword->text(); }
QString TransferWindow::localFileName() const { return txtLocalFile->text(); }
// For a local name X, the path is X.part in the program folder; the download writes there.
QString TransferWindow::partPath() const { return QDir(programFolder_).filePath(localFileName() + ".part"); }

void TransferWindow::load() {
    QDir folder(programFolder_);
    // Removes the program, part file and signature left by an earlier attempt, so a new download
    // starts without any of them.
    folder.remove(kNewProgramName);
    folder.remove(kNewProgramName + ".part");
    folder.remove(kNewProgramName + ".sig");
    txtLocalFile->setText(kNewProgramName);
    txtRemoteFile->setText(remoteFile_);
    ftpDone_ = false;
    cmdUpload->setEnabled(false);
    // Without a password, the window waits for the user instead of starting a download that would
    // be refused.
    if (txtPassword->text().isEmpty()) {
        txtResults->setPlainText("Type the password and press Download");
        txtPassword->setFocus();
        return;
    }
    downloadClicked();
}

void TransferWindow::downloadClicked() {
    // A second call while transferring() holds does nothing.
    if (transferring()) return;
    ftpDone_ = false;
    setEnabled(false);
    setCursor(Qt::WaitCursor);
    txtResults->setPlainText("Working");
    txtResults->moveCursor(QTextCursor::End);
    // Set before validation: the error path below clears it again through stateChanged.
    busy_ = true;

    const auto url =
        ftpUrlOfBoxes(txtHost->text().trimmed().toStdString(), txtRemoteFile->text().trimmed().toStdString());
    if (!url || !isPlainFileName(localFileName())) {
        // An invalid address or name takes the same path as a failed download, so the window is
        // enabled again and the error is logged.
        stateChanged({TransferState::Error, "0",
                      !url ? "The host or the remote file is not a valid FTP address"
                           : "The local file must be a file name in the program folder"});
        return;
    }
    DownloadRequest request{*url, txtUserName->text().toStdString(), txtPassword->text().toStdString(),
                            QFile::encodeName(partPath()).toStdString(), limits, files};
    download_.start(std::move(request), [this](const TransferEvent& event) {
        // The event is copied into the queued call, and `this` is its context object, so Qt drops
        // the call if the window is destroyed first.
        QMetaObject::invokeMethod(this, [this, event] { stateChanged(event); }, Qt::QueuedConnection);
    });
}

void TransferWindow::stateChanged(const TransferEvent& event) {
    // Events that arrive after the window was closed are ignored, so none reaches a closed window.
    if (closed_) return;
    appendLog(QString::fromStdString(stateLine(event.state, event.responseCode, event.responseText)));
    if (event.state != TransferState::Error && event.state != TransferState::Completed) return;
    // The window stays disabled while a transfer runs, so that a second
    // Download cannot start beside it.
    busy_ = false;
    ftpDone_ = event.state == TransferState::Completed;
    setEnabled(true);
    unsetCursor();
    if (ftpDone_) emit completed();
}

void TransferWindow::appendLog(const QString& line) {
    // Rebuilds the whole text for each line; the first logged line follows "Working" after a
    // newline.
    txtResults->setPlainText(txtResults->toPlainText() + "\n" + line);
    txtResults->moveCursor(QTextCursor::End);
    // The value is the number of lines logged before this one, capped at the maximum: the third
    // line sets it to 2.
    ProgressBar1->setValue(std::min(ftpLogCount_, ProgressBar1->maximum()));
    ++ftpLogCount_;
}

void TransferWindow::closeEvent(QCloseEvent* event) {
    // The download is cancelled before closed_ is set; cancelled is emitted on every close, even
    // after a completed download.
    abandon();
    closed_ = true;
    event->accept();
    emit cancelled();
}

}  // namespace harvel::update
