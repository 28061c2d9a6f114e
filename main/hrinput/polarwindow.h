// The import window "Polar": pick a Polar recording in the drive, folder and
// file lists, see its samples and lap marks, and hand the steps to the main
// window ("Extract Polardata") or leave without steps ("Close").
//
// The window reads and shows; the cut into steps is extractionHandOver(),
// and the main window learns the result through one signal, importFinished,
// emitted exactly once per "Extract Polardata" or "Close".
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "hrinput/live.h"
#include "hrinput/steps.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QWindow;

namespace harvel::hrinput {

class SampleListModel;

// Shows a message to the user (an OK message box with the program's title);
// the program passes its dialog seam.
using MessageSink = std::function<void(QWidget* parent, const QString& text)>;

class PolarWindow : public QWidget {
    Q_OBJECT
public:
    // `samples` receives the samples of every recording read; `lastFolder`
    // (ending in "/") is where the window opens and what a reading updates.
    PolarWindow(SampleStore& samples, QString& lastFolder, MessageSink showMessage, QWidget* parent = nullptr);
    ~PolarWindow() override;

    // Activation: empty sample list and mark boxes, folder list at
    // `lastFolder`. Runs when the window becomes active after another window
    // of the program (not after a message box, not after another program).
    void activate();
    // The folder list's path (absolute, without a trailing "/").
    QString folder() const { return folder_; }
    // Points the folder list at `path`; false (nothing changes) when it is not
    // a folder.
    bool setFolder(const QString& path);
    // A click on a file name of the file list.
    void readFile(const QString& fileName);
    // The recording shown (nullptr when none), and the file it was read from.
    const HrmRecording* shown() const { return shown_.get(); }
    QString shownPath() const { return shownPath_; }
    // "Extract Polardata" and "Close".
    void extract();
    void closeWithoutSteps();

signals:
    void importFinished(const harvel::hrinput::ImportHandOver& handOver);

private:
    void build();
    void refreshFileList();
    void clearShown();
    void focusWindowChanged(QWindow* window);

    SampleStore& samples_;
    QString& lastFolder_;
    MessageSink showMessage_;
    QString folder_;
    std::shared_ptr<const HrmRecording> shown_;
    QString shownPath_;
    bool cameFromProgramWindow_ = true;

    QComboBox* driveList_ = nullptr;     // Drive1
    QListWidget* folderList_ = nullptr;  // Dir1
    QListWidget* fileList_ = nullptr;    // File1
    QListView* sampleList_ = nullptr;    // List1
    SampleListModel* sampleModel_ = nullptr;
    QLabel* intervalLabel_ = nullptr;    // Label4
    QGroupBox* timeEvents_ = nullptr;    // Frame1
    std::array<QLineEdit*, kMarkBoxes> markBoxes_{};  // Text1(0..11)
    QPushButton* extractButton_ = nullptr;  // Command1
    QPushButton* closeButton_ = nullptr;    // Command2
};

}  // namespace harvel::hrinput
