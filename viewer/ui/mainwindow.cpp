// The viewer's main window: its start, browser, schemes and scripting
// object; and its toolbar, search, print sections and splash (what the
// toolbar's clicks do, the print sections of each shown document, and the
// splash at start and close).
#include "ui/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <optional>

#include "config/imagefiles.h"
#include "config/printsection.h"
#include "config/story.h"
#include "dialogs/dialogs.h"
#include "protocol/addresses.h"
#include "protocol/schemehandler.h"
#include "storage/resources.h"
#include "storage/text.h"
#include "ui/applicationtitle.h"
#include "ui/externalscript.h"
#include "ui/hostbrowser.h"
#include "ui/printwindow.h"
#include "ui/searchwindow.h"
#include "ui/splashwindow.h"
#include "ui/userformwindow.h"
#include "ui/viewertoolbar.h"

namespace tutorel {

namespace {

constexpr char kDesignCaption[] = "Folioscope";
constexpr int kMaxLogoWidth = 113;
constexpr double kZoomFactors[] = {0.75, 0.875, 1.0, 1.25, 1.5};

// A colour of the configuration: red in the lowest byte.
QColor configColour(std::int32_t value) {
    const auto v = std::uint32_t(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// http, https and mailto: what the desktop is given.
bool openableOutside(const QUrl& url) { return linkOutcome(url, {}) == LinkOutcome::Desktop; }


QByteArray argumentsOf(const QJsonArray& arguments) { return QJsonDocument(arguments).toJson(QJsonDocument::Compact); }

// Lets pending events run for a moment, waiting for more.
void letMessagesRun() {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets events run until every call posted before now has run (posted calls
// run in the order they were posted).
void runPostedCalls() {
    QEventLoop loop;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
}

}  // namespace

MainWindow::MainWindow(const QString& programFile, QWidget* parent) : QMainWindow(parent) {
    setExternalOpener([](const QUrl& url) { QDesktopServices::openUrl(url); });
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QLatin1String(kDesignCaption));
    buildControls();
    try {
        startUp(programFile);
        created_ = true;
    } catch (const Error& e) {
        startupError_ = e.message();
    } catch (const std::exception& e) {
        startupError_ = QString::fromLocal8Bit(e.what());
    }
    if (!created_) releaseAll();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    releaseAll();
    // Pages go before the profile they were made in.
    delete webMain_;
    webMain_ = nullptr;
    delete profile_;
    profile_ = nullptr;
}

void MainWindow::buildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbarCommon_ = new QWidget(central);
    toolbarCommon_->setObjectName(QStringLiteral("pnlToolbarCommon"));
    toolbarCommon_->setFixedHeight(40);
    toolbarCommon_->setAutoFillBackground(true);
    auto* common = new QHBoxLayout(toolbarCommon_);
    common->setContentsMargins(0, 0, 0, 0);
    common->setSpacing(0);
    toolbarPanel_ = new QWidget(toolbarCommon_);
    toolbarPanel_->setObjectName(QStringLiteral("pnlToolbar"));
    auto* panel = new QHBoxLayout(toolbarPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    toolbar_ = new QToolBar(toolbarPanel_);
    toolbar_->setObjectName(QStringLiteral("tbrMain"));
    toolbar_->setIconSize(QSize(36, 36));
    panel->addWidget(toolbar_);
    common->addWidget(toolbarPanel_, 1);
    logoPanel_ = new QWidget(toolbarCommon_);
    logoPanel_->setObjectName(QStringLiteral("pnlLogo"));
    logoPanel_->setFixedWidth(100);
    auto* logoLayout = new QHBoxLayout(logoPanel_);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    logo_ = new QLabel(logoPanel_);
    logo_->setObjectName(QStringLiteral("imgLogo"));
    logo_->setAlignment(Qt::AlignCenter);
    logo_->installEventFilter(this);
    logoLayout->addWidget(logo_);
    common->addWidget(logoPanel_);

    layout->addWidget(toolbarCommon_);
    setCentralWidget(central);

    buildToolbar();

    qApp->installEventFilter(this);
}

void MainWindow::createBrowser() {
    startEngine();
    profile_ = new QWebEngineProfile(this);
    addToProfile(*profile_, {externalScript()});
    // The viewer saves nothing to the disk.
    connect(profile_, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
    schemeHandler_ = new ViewerSchemeHandler(schemes_, this);
    schemeHandler_->installIn(*profile_);
    requestGuard_ = new ViewerRequestGuard(this);
    requestGuard_->installIn(*profile_);
    schemeHandler_->setExternalSink([this](const ExternalCall& call, ExternalReply reply) {
        if (!hostExternal_) return reply(ExternalResult::failure(kUnexpectedFailure, QString()).toJson());
        hostExternal_->call(call.member, call.arguments,
                            [reply](const ExternalResult& result) { reply(result.toJson()); }, call.originScheme);
    });

    webMain_ = new HostBrowser(profile_, centralWidget());
    webMain_->setObjectName(QStringLiteral("webMain"));
    webMain_->hostPage()->setExternalOpener([this](const QUrl& url) { opener_(url); });
    static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(webMain_, 1);
    // Every browser event goes through here: the page sequence follows the
    // page shown, and a page's window.close() closes the viewer.
    connect(webMain_, &QWebEngineView::urlChanged, this, [this] { syncStoryWithBrowser(); });
    connect(webMain_, &QWebEngineView::loadFinished, this, [this] { documentCompleted(); });
    connect(webMain_, &HostBrowser::closeAllowed, this, &QWidget::close);
}

void MainWindow::startUp(const QString& programFile) {
    loadSystemImage(systemMfs_, programFile);
    systemMfs_.session().changeDir(QStringLiteral("\\"));
    // Each part of the configuration is read where its step needs it, so a
    // failed start reports the first failure in this order.
    settings_ = SystemSettings::readRoot(systemMfs_);
    userForms_ = UserForms::fromImage(systemMfs_, settings_.window.forms);
    hostExternal_ = std::make_unique<HostExternal>(userForms_, *this);
    story_ = std::make_unique<Story>(systemMfs_);
    settings_.readVariables(systemMfs_);
    const WindowSettings& window = settings_.window;
    if (!window.applicationTitle.isEmpty())
        setApplicationTitle(settings_.variables.expand(window.applicationTitle));
    if (!window.mainFormCaption.isEmpty()) setWindowTitle(settings_.variables.expand(window.mainFormCaption));
    loadBookImage(filesMfs_, programFile);

    filesScheme_ = std::make_unique<ImageScheme>(QLatin1String(kBookScheme), filesMfs_);
    systemScheme_ = std::make_unique<ImageScheme>(QLatin1String(kSystemScheme), systemMfs_);
    for (ImageScheme* scheme : {filesScheme_.get(), systemScheme_.get()}) {
        scheme->setAfterRead([this](const QString&, QByteArray data) { return expandPageVariables(data); });
        schemes_.add(*scheme);
    }
    createBrowser();

    settings_.readToolbarOptions();
    applyToolbarOptions();
    settings_.readSplashOptions();
    showSplash(true);
    resize(640, 480);
    loadToolButtons();
    applyWindowSettings();
}

QByteArray MainWindow::expandPageVariables(const QByteArray& data) const { return settings_.variables.expand(data); }

void MainWindow::applyToolbarOptions() {
    const ToolbarOptions& options = settings_.toolbar;
    auto* layout = static_cast<QVBoxLayout*>(centralWidget()->layout());
    layout->removeWidget(toolbarCommon_);
    layout->insertWidget(options.placement == ToolbarPlacement::Bottom ? 1 : 0, toolbarCommon_);
    toolbarCommon_->setVisible(options.placement != ToolbarPlacement::NoToolbar);

    toolbar_->setToolButtonStyle(options.showCaption ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    toolbar_->setIconSize(QSize(options.imageWidth, options.imageHeight));
    QPalette palette = toolbarCommon_->palette();
    palette.setColor(QPalette::Window, configColour(options.backColor));
    palette.setColor(QPalette::Button, configColour(options.backColor));
    palette.setColor(QPalette::ButtonText, configColour(options.textColor));
    palette.setColor(QPalette::WindowText, configColour(options.textColor));
    toolbarCommon_->setPalette(palette);

    logoPanel_->setVisible(options.logoDisplay);
    if (!options.logoDisplay) return;
    logo_->setToolTip(settings_.variables.expand(options.logoText));
    QPixmap picture;
    if (isImageFile(systemMfs_.session(), QStringLiteral("\\Logo.bmp")))
        picture.loadFromData(systemMfs_.session().openFile(QStringLiteral("\\Logo.bmp"))->data(), "BMP");
    if (picture.isNull()) {
        logo_->clear();
        logoPanel_->hide();
        return;
    }
    if (picture.width() > kMaxLogoWidth) picture = picture.scaledToWidth(kMaxLogoWidth, Qt::SmoothTransformation);
    logo_->setPixmap(picture);
    logoPanel_->setFixedWidth(picture.width());
}

void MainWindow::applyWindowSettings() {
    const WindowSettings& window = settings_.window;
    const QSize size(boundedWindowSide(window.width), boundedWindowSide(window.height));
    resize(size);
    if (!window.resizableWindow) {
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        if (!window.runMaximized) setFixedSize(size);
    }
    if (window.runMaximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void MainWindow::setExternalOpener(std::function<void(const QUrl&)> opener) {
    opener_ = [opener = std::move(opener)](const QUrl& url) {
        if (openableOutside(url)) opener(url);
    };
}

void MainWindow::showCurrentPage() {
    if (!story_ || !webMain_) return;
    setZoom(2);
    QCoreApplication::processEvents();
    if (!story_ || !webMain_) return;
    webMain_->navigateTo(QLatin1String(kBookScheme) + u':' + story_->page());
    setZoom(zoom_);
}

QString MainWindow::browserPage() const {
    QString address = webMain_ ? webMain_->locationUrl() : QString();
    const QString prefix = QLatin1String(kBookScheme) + u':';
    if (address.size() >= prefix.size() && sameName(QStringView(address).left(prefix.size()), prefix))
        address.remove(0, prefix.size());
    return address;
}

void MainWindow::syncStoryWithBrowser() {
    if (story_) story_->goToPage(withoutQueryAndFragment(decodeBlanks(browserPage())));
}

BrowserControl& MainWindow::mainBrowser() { return *webMain_; }

void MainWindow::requestClose() {
    QTimer::singleShot(0, this, [this] { close(); });
}

void MainWindow::runUserForm(const UserFormDefinition& form, const std::function<void(UserFormControl*)>& shown) {
    auto* window = new UserFormWindow(profile_, this);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->applyDefinition(form);
    shown(window);
    window->exec();
    shown(nullptr);
    delete window;
}

void MainWindow::setZoom(int level) {
    if (level < 0 || level > 4 || !webMain_) return;
    webMain_->setZoomFactor(kZoomFactors[level]);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!created_) close();
        else showCurrentPage();
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        showSplash(false);
        // The schemes go now; the scripting object stays until the window
        // is destroyed, since a modal user window may still be answering.
        if (filesScheme_) schemes_.remove(filesScheme_->scheme());
        if (systemScheme_) schemes_.remove(systemScheme_->scheme());
        emit closed();
    }
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!created_) return;
    const int toolbarHeight = toolbar_->sizeHint().height();
    const int logoHeight = logo_->pixmap().isNull() ? 0 : logo_->pixmap().height();
    toolbarCommon_->setFixedHeight(settings_.toolbar.logoDisplay && logoHeight >= toolbarHeight ? logoHeight
                                                                                                : toolbarHeight);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == logo_ && event->type() == QEvent::MouseButtonRelease) {
        const QString link = settings_.variables.expand(settings_.toolbar.logoLink);
        if (!link.isEmpty()) opener_(QUrl(link));
        return true;
    }
    // Escape closes the viewer from its own window and a print window from
    // that window, whichever control has the keyboard (the page takes keys
    // for itself); in an open menu it is the menu's, which it closes.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !QApplication::activePopupWidget()) {
        QWidget* active = QApplication::activeWindow();
        if (active == this) {
            close();
            return true;
        }
        if (auto* print = qobject_cast<PrintWindow*>(active)) {
            print->close();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::releaseAll() {
    if (filesScheme_) schemes_.remove(filesScheme_->scheme());
    if (systemScheme_) schemes_.remove(systemScheme_->scheme());
    hostExternal_.reset();
}


// ---------------------------------------------------------------- the toolbar, search, print sections and splash

void MainWindow::buildToolbar() {
    tools_ = new ViewerToolbar(toolbar_, this);
    bookMarksMenu_ = tools_->bookMarksMenu();
    fontSizeMenu_ = tools_->fontSizeMenu();
    printMenu_ = tools_->printMenu();
    connect(tools_, &ViewerToolbar::buttonClicked, this, &MainWindow::toolButtonClicked);
    connect(tools_, &ViewerToolbar::searchRequested, this, &MainWindow::openSearch);
    connect(tools_, &ViewerToolbar::bookMarkChosen, this, &MainWindow::followBookMark);
    connect(tools_, &ViewerToolbar::zoomChosen, this, [this](int level) {
        zoom_ = level;
        setZoom(level);
    });
    connect(tools_, &ViewerToolbar::printSectionChosen, this, &MainWindow::printSection);
}

void MainWindow::loadToolButtons() { tools_->build(settings_.window, settings_.toolbar, systemMfs_); }

void MainWindow::reportError(const QString& text) {
    showError(this, text);
}

ExternalResult MainWindow::callExternal(const QString& member, const QJsonArray& arguments) {
    // Every member but ShowUserForm answers at once; ShowUserForm answers
    // once its modal window has closed, and the wait lets that window run.
    std::optional<ExternalResult> answer;
    QEventLoop loop;
    hostExternal_->call(member, argumentsOf(arguments), [&](const ExternalResult& result) {
        answer = result;
        loop.quit();
    });
    if (!answer) loop.exec();
    return *answer;
}

void MainWindow::toolButtonClicked(int kind) {
    if (!webMain_ || !hostExternal_ || closing_) return;
    // Close needs nothing of the page, so pages that keep loading (two that
    // move to each other on load) never keep the viewer from closing.
    if (ToolButtonKind(kind) == ToolButtonKind::Exit) return carryOutClick(kind);
    pendingClicks_.push_back(kind);
    // The wait below lets events run, and so further clicks: each takes its
    // turn in the loop of the first.
    if (clicking_) return;
    clicking_ = true;
    QPointer<MainWindow> alive(this);
    while (alive && !closing_ && !pendingClicks_.empty()) {
        // The page must be usable first: loaded, and no page the viewer has
        // asked for still to come. No wait outlasts the window's close.
        while (alive && !closing_ && webMain_ && webMain_->readyState() == 1) letMessagesRun();
        if (!alive || closing_) break;
        const int next = pendingClicks_.front();
        pendingClicks_.pop_front();
        carryOutClick(next);
        // A page move shows its page from a posted call; once the calls
        // posted so far have run, the browser has been asked for it.
        if (alive) runPostedCalls();
    }
    if (!alive) return;
    pendingClicks_.clear();
    clicking_ = false;
}

void MainWindow::carryOutClick(int kind) {
    if (!webMain_ || !hostExternal_ || closing_) return;
    QPointer<MainWindow> alive(this);
    const auto storyCall = [this](const char* member, QJsonArray arguments = {}) {
        const ExternalResult result = callExternal(QStringLiteral("Story.") + QLatin1String(member), arguments);
        if (!result.ok) throw Error(result.description);
        return result.value.toBool();
    };
    try {
        switch (ToolButtonKind(kind)) {
        case ToolButtonKind::Back:
            webMain_->goBack();
            break;
        case ToolButtonKind::Forward:
            webMain_->goForward();
            break;
        case ToolButtonKind::First:
            storyCall("First");
            break;
        case ToolButtonKind::Prior:
            if (!storyCall("Bof")) storyCall("Prior");
            break;
        case ToolButtonKind::Next:
            if (!storyCall("Eof")) storyCall("Next");
            break;
        case ToolButtonKind::Last:
            storyCall("Last");
            break;
        case ToolButtonKind::PriorChapter:
            if (!storyCall("Bof")) storyCall("PriorChapter", {1});
            break;
        case ToolButtonKind::NextChapter:
            if (!storyCall("Eof")) storyCall("NextChapter", {1});
            break;
        case ToolButtonKind::About: {
            setZoom(2);
            const ExternalResult result = callExternal(QStringLiteral("ShowUserForm"), {QStringLiteral("About")});
            if (!alive) return;
            setZoom(zoom_);
            if (!result.ok) throw Error(result.description);
            break;
        }
        case ToolButtonKind::Exit:
            callExternal(QStringLiteral("Terminate"), {});
            break;
        case ToolButtonKind::Print:
            if (!showPrintPreview(*webMain_, this)) reportError(QLatin1String(kPrintFailed));
            break;
        case ToolButtonKind::Copy:
            webMain_->triggerPageAction(QWebEnginePage::Copy);
            break;
        case ToolButtonKind::Refresh:
            webMain_->refresh();
            break;
        case ToolButtonKind::Home:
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
    if (!story_ || !webMain_) return;
    SearchWindow window(
        *story_, filesMfs_, [this](const QString& address) { if (webMain_) webMain_->navigateTo(address); },
        [this](const QString& text) { reportError(text); }, this);
    window.exec();
}

void MainWindow::followBookMark(const QString& url, bool newWindow) {
    if (newWindow) return opener_(QUrl(url));
    if (!webMain_) return;
    // The main browser shows only the viewer's own pages; a bookmark, which
    // the user chose, follows the link rule for the rest: the web and mail
    // go to the desktop, anything else nowhere.
    const QUrl target = engineUrl(url);
    switch (linkOutcome(target, {})) {
    case LinkOutcome::Inside:
        webMain_->navigateTo(url);
        break;
    case LinkOutcome::Desktop:
        opener_(target);
        break;
    case LinkOutcome::Refused:
        break;
    }
}

void MainWindow::documentCompleted() {
    if (!tools_ || !tools_->printButton() || !webMain_) return;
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
    PrintWindow window(profile_, schemeHandler_, this);
    // A section that cannot be shown is said so, never shown as an empty page.
    if (!window.loadHtml(html, QUrl(QStringLiteral("mfs:/")))) return reportError(QLatin1String(kPrintFailed));
    window.exec();
}

void MainWindow::showSplash(bool start) {
    SplashHost host;
    host.popUp = [this](const QString& text) {
        harvel::dialogs().message(this, text, applicationTitle(), harvel::Buttons::Ok, harvel::Icon::Information);
    };
    host.runMessages = letMessagesRun;
    splashDone_ = start;
    tutorel::showSplash(&settings_.splash, start, systemMfs_.session(), host);
    splashDone_ = true;
}

}  // namespace tutorel
