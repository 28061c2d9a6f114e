// The viewer's main window: it loads the two images embedded in the program
// file, reads the configuration from the system image, serves both images
// under their schemes, and shows the current page of the page sequence in
// its browser, keeping the sequence in step with the page shown. It owns
// every long-lived part of the viewer; the scripting object and the user
// windows reach them through it.
//
// Start-up runs in the constructor; when any step fails the window keeps the
// error's text (startupError()) and is not created (created() is false).
// Nothing is shown then: the program reports the text and ends.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QJsonArray>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>

#include "config/settings.h"
#include "protocol/imagescheme.h"
#include "storage/mfs.h"
#include "ui/hostexternal.h"
#include "ui/userforms.h"

class QLabel;
class QMenu;
class QToolBar;
class QWebEngineProfile;

namespace tutorel {

class HostBrowser;
class ViewerToolbar;
class Story;
class ViewerSchemeHandler;
class ViewerRequestGuard;

class MainWindow : public QMainWindow, public ExternalHostWindow {
    Q_OBJECT
public:
    // The program file holds the sections FILES_MFS and SYSTEM_MFS.
    explicit MainWindow(const QString& programFile = QStringLiteral("/proc/self/exe"), QWidget* parent = nullptr);
    ~MainWindow() override;

    bool created() const { return created_; }
    const QString& startupError() const { return startupError_; }

    // What the viewer hands the desktop (links, bookmarks outside the book,
    // the logo's link) goes to opener when it is http, https or mailto, and
    // nowhere otherwise; opener is the desktop's default program until set.
    void setExternalOpener(std::function<void(const QUrl&)> opener);

    // ExternalHostWindow
    Story& story() override { return *story_; }
    void showCurrentPage() override;
    QString browserPage() const override;
    void syncStoryWithBrowser() override;
    BrowserControl& mainBrowser() override;
    void requestClose() override;
    void runUserForm(const UserFormDefinition& form, const std::function<void(UserFormControl*)>& shown) override;

    // Text size 0..4 (zoom factors 0.75 to 1.5); other levels do nothing.
    void setZoom(int level);
    int zoom() const { return zoom_; }

    HostBrowser* browser() const { return webMain_; }
    ViewerToolbar* viewerToolbar() const { return tools_; }
    Mfs& bookImage() { return filesMfs_; }
    Mfs& systemImage() { return systemMfs_; }
    const SystemSettings& settings() const { return settings_; }
    QWebEngineProfile* profile() const { return profile_; }

signals:
    // The window has closed; the program ends here.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // The browser, its profile and the schemes' handler: made once both
    // images are loaded, so a failed start never starts the engine.
    void createBrowser();
    void startUp(const QString& programFile);
    void applyToolbarOptions();
    void applyWindowSettings();
    // Hooks of the toolbar, the print sections and the splash windows; they
    // do nothing until those are built.
    void buildToolbar();
    void loadToolButtons();
    void documentCompleted();
    void showSplash(bool start);
    // What the toolbar's buttons and menus do. A click waits until the page
    // is usable and is then carried out; clicks that come meanwhile wait
    // their turn, so each is carried out once, in the order made.
    void toolButtonClicked(int kind);
    void carryOutClick(int kind);
    void openSearch();
    void followBookMark(const QString& url, bool newWindow);
    void printSection(const QString& id);
    void showPrintPage(const QString& html);
    // A scripting-object member called as a page would call it.
    ExternalResult callExternal(const QString& member, const QJsonArray& arguments);
    // The error report of the toolbar's actions: a message box.
    void reportError(const QString& text);
    void releaseAll();
    QByteArray expandPageVariables(const QByteArray& data) const;

    // The images, the configuration and what is made from them.
    Mfs filesMfs_;
    Mfs systemMfs_;
    SystemSettings settings_;
    UserForms userForms_;
    std::unique_ptr<Story> story_;
    std::unique_ptr<HostExternal> hostExternal_;
    std::unique_ptr<ImageScheme> filesScheme_;
    std::unique_ptr<ImageScheme> systemScheme_;
    SchemeRegistry schemes_;

    // The controls.
    QWebEngineProfile* profile_ = nullptr;
    ViewerSchemeHandler* schemeHandler_ = nullptr;
    ViewerRequestGuard* requestGuard_ = nullptr;
    QWidget* toolbarCommon_ = nullptr;  // pnlToolbarCommon: the toolbar and the logo
    QWidget* toolbarPanel_ = nullptr;   // pnlToolbar
    QToolBar* toolbar_ = nullptr;       // tbrMain
    QWidget* logoPanel_ = nullptr;      // pnlLogo
    QLabel* logo_ = nullptr;            // imgLogo
    HostBrowser* webMain_ = nullptr;
    QMenu* bookMarksMenu_ = nullptr;    // popBookMarks
    QMenu* fontSizeMenu_ = nullptr;     // popFontSize
    QMenu* printMenu_ = nullptr;        // popPrint
    ViewerToolbar* tools_ = nullptr;    // the buttons of tbrMain and the three menus
    std::function<void(const QUrl&)> opener_;
    std::deque<int> pendingClicks_;  // kinds of the clicks still to carry out
    bool clicking_ = false;          // a click is being carried out

    int zoom_ = 2;
    bool created_ = false;
    bool shown_ = false;
    bool closing_ = false;
    bool splashDone_ = true;  // false only while the closing splash is waited for
    QString startupError_;
};

}  // namespace tutorel
