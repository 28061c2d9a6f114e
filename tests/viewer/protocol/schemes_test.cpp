// The viewer's schemes in the real browser engine: what a page can load
// from the images, and what it cannot reach.
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "browsertest.h"
#include "protocol/addresses.h"
#include "protocol/imagescheme.h"
#include "protocol/schemehandler.h"

using namespace tutorel;
using namespace tutorel::test;

// Runs in a real browser engine through runBrowserTest. QtTest calls the slots in declaration
// order on one shared view, so each test loads its own page first instead of relying on what the
// previous one left.
class SchemesTest : public QObject {
    Q_OBJECT

    Mfs book_;
    Mfs system_;
    // Members are built in declaration order, so book_ and system_ already exist when the schemes
    // are constructed from them.
    ImageScheme bookScheme_{QStringLiteral("mfs"), book_};
    ImageScheme systemScheme_{QStringLiteral("system"), system_};
    // Lists the schemes the handler answers. requestsTheRegisterDoesNotKnowAreRefused removes the
    // system scheme and adds it back, so later tests see both again.
    SchemeRegistry registry_;
    // Parented to the test object, as handler_ is. view_ has no parent and is deleted first in
    // cleanupTestCase.
    QWebEngineProfile* profile_ = nullptr;
    ViewerSchemeHandler* handler_ = nullptr;
    QWebEngineView* view_ = nullptr;

    // Makes the file's folders first, so nested paths such as \pictures\pic.bmp can be created,
    // then stores the bytes as the file's content.
    void put(Mfs& image, const QString& path, const QByteArray& data) {
        image.session().forceFolders(Mfs::extractPath(path));
        image.session().createFile(path, 0, true)->setData(data);
    }
    // Shows the viewer's address; whether the load succeeded.
    bool show(const QString& address) {
        // engineUrl turns the viewer's backslash address into the QUrl the engine loads. The
        // refusal tests rely on the result being false.
        view_->setUrl(engineUrl(address));
        return waitForLoad(*view_);
    }
    // Returns the script's result as a string, which is why the tests compare against text such as
    // "1" and "2".
    QString js(const QString& script) { return callScript(*view_->page(), script); }

private slots:
    // The images are filled and registered, and the handler is installed in the profile, before
    // the page is made on that profile, so the first load already goes through the viewer's
    // schemes.
    void initTestCase() {
        put(book_, "\\index.htm",
            "<html><head><title>index</title><link rel=stylesheet href='style.css'></head><body>"
            "<img id=pic src='pictures/pic.bmp'><a id=link href='sub/page.htm'>sub</a></body></html>");
        put(book_, "\\style.css", "body { color: rgb(1, 2, 3); }");
        // A 1 x 1 bitmap.
        put(book_, "\\pictures\\pic.bmp",
            QByteArray::fromHex("424d3a0000000000000036000000280000000100000001000000010018000000000004000000130b0000130b00000000000000000000ff000000"));
        put(book_, "\\sub\\page.htm", "<html><head><title>sub page</title></head><body><a id=up href='../index.htm'>up</a></body></html>");
        put(book_, "\\My Page.htm", "<html><head><title>blank in the name</title></head></html>");
        // The backslash plus 254 characters makes a 255-character path. The 300-character address
        // of the "cut after 255" row must be cut down to exactly this file.
        put(book_, "\\" + QString(254, u'x'), "<html><head><title>cut</title></head></html>");
        put(system_, "\\secret.txt", "viewer's own");
        registry_.add(bookScheme_);
        registry_.add(systemScheme_);
        profile_ = new QWebEngineProfile(this);
        handler_ = new ViewerSchemeHandler(registry_, this);
        handler_->installIn(*profile_);
        view_ = new QWebEngineView;
        // The page uses profile_ and belongs to view_. That is why cleanupTestCase deletes the
        // view, and the page with it, before the profile.
        view_->setPage(new QWebEnginePage(profile_, view_));
        // Book pages are read as the viewer's browsers read them.
        view_->page()->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
        view_->resize(400, 300);
        view_->show();
    }
    void cleanupTestCase() {
        delete view_;
        delete profile_;
    }

    // The stylesheet and picture are relative references resolved against the mfs page, so they
    // also load through the book scheme. naturalWidth is polled because the picture may finish
    // after the page's load; 1 is the width of the 1 x 1 bitmap.
    void aPageWithItsStyleAndPicture() {
        QVERIFY(show("mfs:\\index.htm"));
        QCOMPARE(view_->title(), "index");
        QCOMPARE(js("getComputedStyle(document.body).color"), "rgb(1, 2, 3)");
        QTRY_COMPARE_WITH_TIMEOUT(js("document.getElementById('pic').naturalWidth"), "1", kWaitMs);
    }

    // The engine's address for the sub page uses forward slashes, and '../index.htm' must resolve
    // back to the root page.
    void relativeLinksIntoAndOutOfASubFolder() {
        QVERIFY(show("mfs:\\index.htm"));
        QVERIFY(runScript(*view_->page(), "document.getElementById('link').click()"));
        QVERIFY(waitForLoad(*view_));
        QCOMPARE(view_->url(), QUrl("mfs:/sub/page.htm"));
        QCOMPARE(view_->title(), "sub page");
        QVERIFY(runScript(*view_->page(), "document.getElementById('up').click()"));
        QVERIFY(waitForLoad(*view_));
        QCOMPARE(view_->title(), "index");
    }

    // A literal blank and its %20 escape must reach the same file. Three hundred x's are cut so
    // that they name the 254-x file made in initTestCase.
    void blanksAndTheCutAtTheLengthLimit_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("title");
        QTest::newRow("blank") << "mfs:\\My Page.htm" << "blank in the name";
        QTest::newRow("escaped blank") << "mfs:\\My%20Page.htm" << "blank in the name";
        QTest::newRow("cut after 255") << "mfs:\\" + QString(300, u'x') << "cut";
    }
    void blanksAndTheCutAtTheLengthLimit() {
        QFETCH(QString, address);
        QFETCH(QString, title);
        QVERIFY(show(address));
        QCOMPARE(view_->title(), title);
    }

    // The missing name holds markup on purpose, because the error page must show it as text
    // instead of parsing it.
    void aMissingPageShowsTheErrorPage() {
        QVERIFY(show("mfs:\\<b>bold.htm"));
        QVERIFY(js("document.body.innerText").contains("An exception occured during attempt to get data"));
        QVERIFY(js("document.body.innerText").contains("File \"\\<b>bold.htm\" not found"));
        // The echoed address is text, not markup: only the page's own two
        // bold elements.
        QCOMPARE(js("document.querySelectorAll('b').length"), "2");
    }

    // The error page echoes a name beyond ASCII as it is, though the
    // browser reads the book's pages as Windows-1252.
    void theErrorPageShowsANameBeyondAscii() {
        QVERIFY(show(QString::fromUtf8("mfs:\\\u00c4rger.htm")));
        QCOMPARE(js("document.body.innerText"),
                 QString::fromUtf8("An exception occured during attempt to get data\n\nURL: \\\u00c4rger.htm\n\n"
                                   "Exception: File \"\\\u00c4rger.htm\" not found"));
    }

    // The system page loads while its scheme is registered and fails after removal. The scheme is
    // added back before the last check so the registry ends as it began, and an unregistered
    // scheme fails as well.
    void requestsTheRegisterDoesNotKnowAreRefused() {
        QVERIFY(show("system:\\secret.txt"));
        registry_.remove(u"system");
        QVERIFY(!show("system:\\secret.txt"));
        registry_.add(systemScheme_);
        QVERIFY(!show("nosuchscheme:\\index.htm"));
    }

    // The guard's decision: the viewer's schemes go ahead whatever asks for
    // them; a data address only as a main frame the viewer typed itself,
    // not when Back, Forward or Reload restore it and never for a page;
    // nothing else at all.
    void theGuardLetsOnlyTheViewersSchemesAndItsOwnDataPages_data() {
        using Info = QWebEngineUrlRequestInfo;
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("resource");
        QTest::addColumn<int>("navigation");
        QTest::addColumn<bool>("lets");
        // The same data address is checked with every navigation type below. Only the typed main
        // frame is let through.
        const QUrl data("data:text/html,<title>x</title>");
        QTest::newRow("book page, typed") << QUrl("mfs:/a.htm") << int(Info::ResourceTypeMainFrame)
                                          << int(Info::NavigationTypeTyped) << true;
        QTest::newRow("book page, back") << QUrl("mfs:/a.htm") << int(Info::ResourceTypeMainFrame)
                                         << int(Info::NavigationTypeBackForward) << true;
        QTest::newRow("book picture") << QUrl("mfs:/a.bmp") << int(Info::ResourceTypeImage)
                                      << int(Info::NavigationTypeOther) << true;
        QTest::newRow("system, capitals") << QUrl("SYSTEM:/a.htm") << int(Info::ResourceTypeMainFrame)
                                          << int(Info::NavigationTypeLink) << true;
        QTest::newRow("data, typed") << data << int(Info::ResourceTypeMainFrame) << int(Info::NavigationTypeTyped)
                                     << true;
        QTest::newRow("data, back or forward") << data << int(Info::ResourceTypeMainFrame)
                                               << int(Info::NavigationTypeBackForward) << false;
        QTest::newRow("data, reload") << data << int(Info::ResourceTypeMainFrame) << int(Info::NavigationTypeReload)
                                      << false;
        QTest::newRow("data, link") << data << int(Info::ResourceTypeMainFrame) << int(Info::NavigationTypeLink)
                                    << false;
        QTest::newRow("data, form") << data << int(Info::ResourceTypeMainFrame)
                                    << int(Info::NavigationTypeFormSubmitted) << false;
        QTest::newRow("data, redirect") << data << int(Info::ResourceTypeMainFrame)
                                        << int(Info::NavigationTypeRedirect) << false;
        QTest::newRow("data, other") << data << int(Info::ResourceTypeMainFrame) << int(Info::NavigationTypeOther)
                                     << false;
        // A data address in a sub frame is refused even when typed, because only the main frame
        // may hold one.
        QTest::newRow("data frame, typed") << data << int(Info::ResourceTypeSubFrame) << int(Info::NavigationTypeTyped)
                                           << false;
        QTest::newRow("data picture") << data << int(Info::ResourceTypeImage) << int(Info::NavigationTypeTyped)
                                      << false;
        QTest::newRow("https, typed") << QUrl("https://example.org/") << int(Info::ResourceTypeMainFrame)
                                      << int(Info::NavigationTypeTyped) << false;
        QTest::newRow("file, typed") << QUrl("file:///etc/hostname") << int(Info::ResourceTypeMainFrame)
                                     << int(Info::NavigationTypeTyped) << false;
    }
    // Calls the guard's static decision directly, without the browser. The columns hold plain
    // ints, so they are cast back to the request-info enums.
    void theGuardLetsOnlyTheViewersSchemesAndItsOwnDataPages() {
        QFETCH(QUrl, url);
        QFETCH(int, resource);
        QFETCH(int, navigation);
        QFETCH(bool, lets);
        QCOMPARE(ViewerRequestGuard::lets(url, QWebEngineUrlRequestInfo::ResourceType(resource),
                                          QWebEngineUrlRequestInfo::NavigationType(navigation)),
                 lets);
    }

    // The script reads synchronously with XMLHttpRequest and returns 'refused' when an exception
    // is thrown, otherwise the status and body. fetch is asynchronous, so its outcome is stored in
    // window.fetched and polled; String() gives text for the unset value until the promise
    // settles.
    void aBookPageReachesNeitherTheDiskNorTheOtherScheme() {
        QVERIFY(show("mfs:\\index.htm"));
        const QString read = "(function(){var r=new XMLHttpRequest();try{r.open('GET','%1',false);r.send();"
                             "return r.status + ' ' + r.responseText;}catch(e){return 'refused';}})()";
        QCOMPARE(js(read.arg("file:///etc/hostname")), "refused");
        QCOMPARE(js(read.arg("system:/secret.txt")), "refused");
        QCOMPARE(js(read.arg("mfs:/style.css")), "200 body { color: rgb(1, 2, 3); }");
        QVERIFY(runScript(*view_->page(), "fetch('system:/secret.txt').then(function(r){return r.text();})"
                                          ".then(function(t){window.fetched=t;},function(){window.fetched='refused';})"));
        QTRY_COMPARE_WITH_TIMEOUT(js("String(window.fetched)"), "refused", kWaitMs);
    }
};

int main(int argc, char** argv) { return runBrowserTest<SchemesTest>(argc, argv); }

#include "schemes_test.moc"
