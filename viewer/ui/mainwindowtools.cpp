// The main window's toolbar, search, print sections and splash: what the
// toolbar's clicks do, the print sections of each shown document, and the
// splash at start and close.
#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <optional>

#include "config/printsection.h"
#include "config/story.h"
#include "ui/hostbrowser.h"
#include "ui/mainwindow.h"
#include "ui/printwindow.h"
#include "ui/searchwindow.h"
#include "ui/splashwindow.h"
#include "ui/viewertoolbar.h"
#include "dialogs/dialogs.h"

namespace tutorel {

namespace {

// The scripting object takes its arguments as compact JSON text, so the array is serialized here
// once for every call.
QByteArray argumentsOf(const QJsonArray& arguments) { return QJsonDocument(arguments).toJson(QJsonDocument::Compact); }

// Lets pending events run for a moment, waiting for more.
void letMessagesRun() {
    // Runs a nested event loop that ends after 10 ms. Callers call it repeatedly to poll a
    // condition while input, timers and page events keep being delivered.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

// The three menus are owned by the ViewerToolbar and only cached here. Each toolbar signal is
// routed to the matching handler in this file.
void MainWindow::buildToolbar() {
    tools_ = new ViewerToolbar(toolbar_, this);
    bookMarksMenu_ = tools_->bookMarksMenu();
    fontSizeMenu_ = tools_->fontSizeMenu();
    printMenu_ = tools_->printMenu();
    connect(tools_, &ViewerToolbar::buttonClicked, this, &MainWindow::toolButtonClicked);
    connect(tools_, &ViewerToolbar::searchRequested, this, &MainWindow::openSearch);
    connect(tools_, &ViewerToolbar::bookMarkChosen, this, &MainWindow::followBookMark);
    connect(tools_, &ViewerToolbar::zoomChosen, this, [this](int level) {
        // zoom_ keeps the chosen level so the About case can put it back after showing its form at
        // level 2.
        zoom_ = level;
        setZoom(level);
    });
    connect(tools_, &ViewerToolbar::printSectionChosen, this, &MainWindow::printSection);
}

// The buttons are built from the window and toolbar settings, with their images read from the
// system image.
void MainWindow::loadToolButtons() { tools_->build(settings_.window, settings_.toolbar, systemMfs_); }

void MainWindow::reportError(const QString& text) {
    harvel::dialogs().message(this, text, QGuiApplication::applicationDisplayName(), harvel::Buttons::Ok);
}

ExternalResult MainWindow::callExternal(const QString& member, const QJsonArray& arguments) {
    // Every member but ShowUserForm answers at once; ShowUserForm answers
    // once its modal window has closed, and the wait lets that window run.
    std::optional<ExternalResult> answer;
    // The callback may run inside call() itself. In that case answer is already set and exec() is
    // skipped. A quit() issued before exec() starts would not end a later exec(), so without the
    // check that call would hang.
    QEventLoop loop;
    hostExternal_->call(member, argumentsOf(arguments), [&](const ExternalResult& result) {
        answer = result;
        loop.quit();
    });
    if (!answer) loop.exec();
    return *answer;
}

void MainWindow::toolButtonClicked(int kind) {
    if (!webMain_ || !hostExternal_) return;
    // The nested loops below can let the window be destroyed, so alive is checked after each wait.
    QPointer<MainWindow> alive(this);
    // The page must be usable first; the wait lets other events run. Close
    // needs nothing of the page, so pages that keep loading (two that move
    // to each other on load) never keep the viewer from closing; and no
    // wait outlasts the window's close.
    if (ToolButtonKind(kind) != ToolButtonKind::exit)
        while (alive && !closing_ && webMain_ && webMain_->readyState() == 1) letMessagesRun();
    if (!alive || closing_) return;
    // Calls Story.<member> through the scripting object. A failed result becomes an Error, which
    // the catch below shows in a message box. Its value is read as a bool.
    const auto storyCall = [this](const char* member, QJsonArray arguments = {}) {
        const ExternalResult result = callExternal(QStringLiteral("Story.") + QLatin1String(member), arguments);
        if (!result.ok) throw Error(result.description);
        return result.value.toBool();
    };
    try {
        switch (ToolButtonKind(kind)) {
        case ToolButtonKind::back:
            webMain_->goBack();
            break;
        case ToolButtonKind::forward:
            webMain_->goForward();
            break;
        case ToolButtonKind::first:
            storyCall("First");
            break;
        case ToolButtonKind::prior:
            // Prior is called only when Bof answers false. If Bof answers true, the click does
            // nothing.
            if (!storyCall("Bof")) storyCall("Prior");
            break;
        case ToolButtonKind::next:
            if (!storyCall("Eof")) storyCall("Next");
            break;
        case ToolButtonKind::last:
            storyCall("Last");
            break;
        case ToolButtonKind::priorChapter:
            // PriorChapter and NextChapter are passed the single argument 1.
            if (!storyCall("Bof")) storyCall("PriorChapter", {1});
            break;
        case ToolButtonKind::nextChapter:
            if (!storyCall("Eof")) storyCall("NextChapter", {1});
            break;
        case ToolButtonKind::about: {
            // The About form is shown at level 2. Afterwards the level saved in zoom_ is restored,
            // for example 4 again. This is skipped if the window was destroyed while the form ran.
            setZoom(2);
            const ExternalResult result = callExternal(QStringLiteral("ShowUserForm"), {QStringLiteral("About")});
            if (!alive) return;
            setZoom(zoom_);
            if (!result.ok) throw Error(result.description);
            break;
        }
        case ToolButtonKind::exit:
            // The result of Terminate is ignored, so a failure here is never reported.
            callExternal(QStringLiteral("Terminate"), {});
            break;
        case ToolButtonKind::print:
            // A print preview that returns false is reported with the fixed kPrintFailed text.
            if (!showPrintPreview(*webMain_, this)) reportError(QLatin1String(kPrintFailed));
            break;
        case ToolButtonKind::copy:
            webMain_->triggerPageAction(QWebEnginePage::Copy);
            break;
        case ToolButtonKind::refresh:
            webMain_->refresh();
            break;
        case ToolButtonKind::home:
            webMain_->goHome();
            break;
        default:
            break;
        }
    } catch (const Error& e) {
        if (alive) reportError(e.message());
    }
}

void MainWindow::openSearch() {
    // The modal search window reports errors through reportError. It navigates only while a
    // browser exists.
    if (!story_ || !webMain_) return;
    SearchWindow window(
        *story_, filesMfs_, [this](const QString& address) { if (webMain_) webMain_->navigateTo(address); },
        [this](const QString& text) { reportError(text); }, this);
    window.exec();
}

void MainWindow::followBookMark(const QString& url, bool newWindow) {
    if (newWindow) {
        // Bookmarks for a new window go to opener_. Which schemes the opener accepts is decided
        // there, not here.
        opener_(QUrl(url));
    } else if (webMain_) {
        webMain_->navigateTo(url);
    }
}

void MainWindow::documentCompleted() {
    if (!tools_ || !tools_->printButton() || !webMain_) return;
    // The section list arrives later from the page, so the toolbar is held by a QPointer and
    // skipped if it is destroyed first.
    QPointer<ViewerToolbar> toolbar(tools_);
    findPrintSections(*webMain_->page(), [toolbar](const QStringList& ids) {
        if (toolbar) toolbar->setPrintSections(ids);
    });
}

void MainWindow::printSection(const QString& id) {
    if (!webMain_) return;
    QPointer<MainWindow> alive(this);
    findSectionHtml(*webMain_->page(), id, [alive](const std::optional<QString>& html) {
        if (!alive) return;
        // The window and its waits run from the event loop, not from inside
        // the page's answer.
        const QString document = html ? printDocumentFor(*html) : QString();
        QTimer::singleShot(0, alive, [alive, document] {
            if (!alive) return;
            if (document.isEmpty()) return alive->reportError(QLatin1String(kSectionNotFound));
            alive->showPrintPage(document);
        });
    });
}

void MainWindow::showPrintPage(const QString& html) {
    PrintWindow window(profile_, this);
    // Relative addresses in the printed HTML resolve against mfs:/.
    window.loadHtml(html, QUrl(QStringLiteral("mfs:/")));
    window.exec();
}

void MainWindow::showSplash(bool start) {
    SplashHost host;
    host.popUp = [this](const QString& text) {
        harvel::dialogs().message(this, text, QGuiApplication::applicationDisplayName(), harvel::Buttons::Ok);
    };
    host.runMessages = letMessagesRun;
    // splashDone_ is false only while the closing splash (start false) runs. It is set back to
    // true once showSplash returns. During the splash, messages are kept running by
    // letMessagesRun.
    splashDone_ = start;
    tutorel::showSplash(&settings_.splash, start, systemMfs_.session(), host);
    splashDone_ = true;
}

}  // namespace tutorel
