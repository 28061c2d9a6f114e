// The main window's toolbar, search, print sections, splash and About window
// in the real browser engine, on a small packed book.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "browsertest.h"
#include "config/story.h"
#include "support/fakedialogs.h"
#include "support/waits.h"
#include "ui/shownwindow.h"
#include "ui/hostbrowser.h"
#include "ui/mainwindow.h"
#include "ui/printwindow.h"
#include "ui/searchwindow.h"
#include "ui/splashwindow.h"
#include "ui/userformwindow.h"
#include "ui/viewertoolbar.h"
#include "waits.h"
#include "viewertoolsbook.h"

using namespace tutorel;
using namespace tutorel::test;

namespace {

}  // namespace

class ViewerToolsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString program_;
    QTemporaryDir clicksDir_;
    QString clicksProgram_;  // the twelve pages of clicksBook
    harvel::test::FakeDialogs dialogs_;

    std::vector<std::unique_ptr<QTemporaryDir>> packed_;  // the programs of startWithSystem

    // A viewer of the toolbar book with these system files, shown on its
    // first page, or none.
    std::unique_ptr<MainWindow> startWithSystem(const Files& system) {
        packed_.push_back(std::make_unique<QTemporaryDir>());
        const QString program = packViewer(*packed_.back(), kToolsBook, system);
        if (program.isEmpty()) return nullptr;
        return startViewer(program);
    }

    // Clicks button i and waits for the page it shows; the page's title, or
    // "<no page>" when nothing was loaded.
    QString clickAndWait(MainWindow& w, int button) {
        QSignalSpy loaded(w.browser(), &QWebEngineView::loadFinished);
        w.viewerToolbar()->buttonAction(button)->trigger();
        if (loaded.isEmpty() && !loaded.wait(kWaitMs)) return QStringLiteral("<no page>");
        return w.browser()->title();
    }

    // The search window, opened by the Search button, looking for `text`:
    // the captions of the pages it found, and then the titles of those its
    // Show button shows, every found page in turn or only the one at
    // `onlyRow` ("<no page>" for one that shows none).
    struct Searched {
        QStringList found;
        QStringList shown;
    };
    Searched searchAndShow(MainWindow& w, const QString& text, std::optional<int> onlyRow = std::nullopt) {
        Searched searched;
        whileShown<SearchWindow>([&](SearchWindow* search) {
            search->findChild<QComboBox*>("cbSearchText")->setEditText(text);
            search->findChild<QPushButton*>("btnSearch")->click();
            auto* list = search->findChild<QTreeWidget*>("lvFoundPages");
            for (int i = 0; i < list->topLevelItemCount(); ++i) searched.found << list->topLevelItem(i)->text(0);
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                if (onlyRow && i != *onlyRow) continue;
                QSignalSpy loaded(w.browser(), &QWebEngineView::loadFinished);
                list->setCurrentItem(list->topLevelItem(i));
                search->findChild<QPushButton*>("btnShowPage")->click();
                searched.shown << (caughtOrWait(loaded) ? w.browser()->title() : QStringLiteral("<no page>"));
            }
            search->findChild<QPushButton*>("btnClose")->click();
        });
        w.viewerToolbar()->buttonAction(Search)->trigger();
        return searched;
    }

    // Clicks button idle, which must show no page, and then has the page
    // itself move to `page`: the loads seen until one has shown a page, as
    // "<started>" and the page's title, or "<failed>" for a load that showed
    // none.
    QStringList loadsOfIdleThenPage(MainWindow& w, int idle, const QString& page) {
        QStringList loads;
        QObject watch;
        connect(w.browser(), &QWebEngineView::loadStarted, &watch, [&] { loads << QStringLiteral("<started>"); });
        connect(w.browser(), &QWebEngineView::loadFinished, &watch,
                [&](bool ok) { loads << (ok ? w.browser()->title() : QStringLiteral("<failed>")); });
        w.viewerToolbar()->buttonAction(idle)->trigger();
        // A button shows its page from a posted call, which has asked the
        // engine for the page once the calls posted after the click have run.
        // The engine drops a move a page's script makes while a page asked
        // for by the viewer is on its way (another button would replace that
        // one unseen instead), so a page the idle button showed is the first
        // one seen.
        if (!harvel::test::runPostedCalls()) return {QStringLiteral("<posted calls did not run>")};
        if (!runScript(*w.browser()->page(), QStringLiteral("location.href = '%1'").arg(page)))
            return {QStringLiteral("<script did not run>")};
        const auto shown = [&] {
            return std::any_of(loads.begin(), loads.end(), [](const QString& load) {
                return load != QStringLiteral("<started>") && load != QStringLiteral("<failed>");
            });
        };
        if (!QTest::qWaitFor(shown, kWaitMs)) loads << QStringLiteral("<no page>");
        return loads;
    }

    // The viewer of the clicks book on its long page, with the page's two
    // sections in the print menu and no message shown yet; none when it
    // does not get there.
    std::unique_ptr<MainWindow> viewerOnLongPage() {
        auto w = startViewer(clicksProgram_);
        if (!w) return nullptr;
        QSignalSpy loaded(w->browser(), &QWebEngineView::loadFinished);
        w->browser()->navigateTo(QStringLiteral("mfs:\\long.htm"));
        if (!caughtOrWait(loaded) ||
            !waitUntil([&] { return w->viewerToolbar()->printMenu()->actions().size() == 2; }))
            return nullptr;
        dialogs_.shown.clear();
        return w;
    }

private slots:
    void initTestCase() {
        program_ = packViewer(dir_, kToolsBook, kToolsSystem);
        QVERIFY(!program_.isEmpty());
        clicksProgram_ = packViewer(clicksDir_, clicksBook(), clicksSystem());
        QVERIFY(!clicksProgram_.isEmpty());
    }

    // Toolbar clicks made while a page loads wait for it and then act, in
    // order, each once: whatever their spacing, the story ends where the
    // clicks' sum says, with one history entry for each page shown.
    void everyClickActsOnce_data() {
        QTest::addColumn<QString>("clicks");  // N for Next, P for Prior
        QTest::addColumn<int>("spacingMs");
        QTest::addColumn<int>("page");        // the place of the page shown at the end
        for (int spacing : {0, 30, 100}) {
            QTest::addRow("five Next, %d ms apart", spacing) << "NNNNN" << spacing << 6;
            QTest::addRow("ten Next and three Prior, %d ms apart", spacing) << "NNNNNNNNNNPPP" << spacing << 8;
            QTest::addRow("Next and Prior mixed, %d ms apart", spacing) << "NPNNPNNP" << spacing << 3;
        }
    }
    void everyClickActsOnce() {
        QFETCH(QString, clicks);
        QFETCH(int, spacingMs);
        QFETCH(int, page);
        auto w = startViewer(clicksProgram_);
        QVERIFY(w);
        QCOMPARE(w->browser()->title(), QStringLiteral("page 1"));
        auto* next = w->findChild<QToolButton*>(QStringLiteral("ToolButton(%1)").arg(Next));
        auto* prior = w->findChild<QToolButton*>(QStringLiteral("ToolButton(%1)").arg(Prior));
        QVERIFY(next && prior);
        const int entries = w->browser()->history()->count();
        // Each click is made from the event loop at its time, so a click can
        // come while an earlier one still waits for its page, as the user's
        // would; the spacing is only the gap between them.
        int made = 0;
        int returned = 0;
        QObject clicker;
        for (int i = 0; i < clicks.size(); ++i) {
            QToolButton* button = clicks[i] == u'N' ? next : prior;
            QTimer::singleShot(i * spacingMs, &clicker, [button, &made, &returned] {
                ++made;
                QTest::mouseClick(button, Qt::LeftButton);
                ++returned;
            });
        }
        // Each click shows a page: the bound is one page's for each.
        QVERIFY(QTest::qWaitFor([&] { return returned == clicks.size() && w->browser()->readyState() == 4; },
                                kWaitMs * int(clicks.size())));
        QCOMPARE(made, clicks.size());
        QCOMPARE(w->browser()->title(), QStringLiteral("page %1").arg(page));
        QCOMPARE(w->story().page(), QStringLiteral("\\c%1.htm").arg(page));
        QCOMPARE(w->browser()->history()->count(), entries + int(clicks.size()));
        QVERIFY(dialogs_.shown.empty());
    }

    void theToolbarWalksTheStory() {
        auto w = startViewer(program_);
        QVERIFY(w);
        ViewerToolbar* toolbar = w->viewerToolbar();
        QCOMPARE(toolbar->buttonKinds(), (std::vector<std::uint8_t>{3, 4, 5, 6, 0, 7, 8, 1, 2, 12, 11, 13, 14, 15, 16, 17, 9, 10}));
        QCOMPARE(w->findChild<QToolBar*>("tbrMain"), toolbar->toolbar());
        QVERIFY(!toolbar->toolbar()->isHidden());
        QCOMPARE(w->browser()->title(), QStringLiteral("one"));
        // Prior on the first page shows it again and sets Bof; then it does
        // nothing. The buttons stay enabled.
        QCOMPARE(clickAndWait(*w, Prior), QStringLiteral("one"));
        QVERIFY(w->story().bof());
        QCOMPARE(loadsOfIdleThenPage(*w, Prior, "p2.htm"), (QStringList{"<started>", "two"}));
        QVERIFY(toolbar->buttonAction(Prior)->isEnabled());
        QCOMPARE(clickAndWait(*w, Last), QStringLiteral("three"));
        // Next on the last page once shows it again and sets Eof; then nothing.
        QCOMPARE(clickAndWait(*w, Next), QStringLiteral("three"));
        QVERIFY(w->story().eof());
        QCOMPARE(loadsOfIdleThenPage(*w, Next, "p2.htm"), (QStringList{"<started>", "two"}));
        QVERIFY(toolbar->buttonAction(Next)->isEnabled());
        QCOMPARE(clickAndWait(*w, First), QStringLiteral("one"));
        QCOMPARE(clickAndWait(*w, NextChapter), QStringLiteral("two"));
        QCOMPARE(clickAndWait(*w, PriorChapter), QStringLiteral("one"));
        QCOMPARE(clickAndWait(*w, NextChapter), QStringLiteral("two"));
        QCOMPARE(clickAndWait(*w, Back), QStringLiteral("one"));
        QCOMPARE(clickAndWait(*w, Forward), QStringLiteral("two"));
        clickAndWait(*w, Home);
        QCOMPARE(w->browser()->url(), QUrl("about:blank"));
        QVERIFY(dialogs_.shown.empty());
    }

    void theFiveTextSizes() {
        auto w = startViewer(program_);
        QVERIFY(w);
        const QStringList items = {"mnuFS_ExtraSmall", "mnuFS_Small", "mnuFS_Medium", "mnuFS_Large", "mnuFS_ExtraLarge"};
        const double factors[] = {0.75, 0.875, 1.0, 1.25, 1.5};
        QCOMPARE(w->browser()->zoomFactor(), 1.0);
        for (int level = 0; level < 5; ++level) {
            w->viewerToolbar()->fontSizeMenu()->findChild<QAction*>(items[level])->trigger();
            QCOMPARE(w->zoom(), level);
            QCOMPARE(w->browser()->zoomFactor(), factors[level]);
        }
        // The size chosen stays for the next page.
        QCOMPARE(clickAndWait(*w, Next), QStringLiteral("two"));
        QCOMPARE(w->browser()->zoomFactor(), 1.5);
    }

    void bookmarksAreFollowed() {
        auto w = startViewer(program_);
        QVERIFY(w);
        QList<QUrl> opened;
        w->setExternalOpener([&](const QUrl& url) { opened << url; });
        QMenu* marks = w->viewerToolbar()->bookMarksMenu();
        QCOMPARE(marks->actions().size(), 2);
        QCOMPARE(marks->actions()[0]->text(), QStringLiteral("The third page"));
        QSignalSpy loaded(w->browser(), &QWebEngineView::loadFinished);
        marks->actions()[0]->trigger();
        QVERIFY(caughtOrWait(loaded));
        QCOMPARE(w->browser()->title(), QStringLiteral("three"));
        QCOMPARE(w->story().page(), QStringLiteral("\\p3.htm"));
        marks->actions()[1]->trigger();
        QCOMPARE(opened, (QList<QUrl>{QUrl("https://example.org/")}));
    }

    // A bookmark for the main browser that leads outside the book follows
    // the link rule: the web and mail go to the desktop, anything else
    // nowhere, and the page shown stays (no error page in its place).
    void bookmarksOutsideTheBookFollowTheLinkRule() {
        Files system = kToolsSystem;
        system["toolbar/ToolButtons.xml"] = kOutsideBookmarksXml;
        auto w = startWithSystem(system);
        QVERIFY(w);
        QList<QUrl> opened;
        w->setExternalOpener([&](const QUrl& url) { opened << url; });
        QList<QUrl> shown;
        connect(w->browser(), &QWebEngineView::urlChanged, w.get(), [&](const QUrl& url) { shown << url; });
        QMenu* marks = w->viewerToolbar()->bookMarksMenu();
        QCOMPARE(marks->actions().size(), 4);
        for (QAction* mark : marks->actions()) mark->trigger();
        QVERIFY(harvel::test::runPostedCalls());
        QCOMPARE(opened, (QList<QUrl>{QUrl("https://example.org/"), QUrl("mailto:vet@example.org")}));
        QVERIFY(shown.isEmpty());
        QCOMPARE(w->browser()->url(), QUrl("mfs:/p1.htm"));
        QCOMPARE(w->browser()->readyState(), 4);
        QCOMPARE(w->browser()->title(), QStringLiteral("one"));
    }

    void aSearchFindsTwoPagesAndShowsOne() {
        auto w = startViewer(program_);
        QVERIFY(w);
        const Searched searched = searchAndShow(*w, QStringLiteral("lactate"), 1);
        QCOMPARE(searched.found, (QStringList{"Page one", "Page three"}));
        QCOMPARE(searched.shown, QStringList{"three"});
        QCOMPARE(w->story().page(), QStringLiteral("\\p3.htm"));
    }

    // A page's name is shown as the book holds it, whatever it holds: by
    // Next, by the search and by a link.
    void everyPageNameShowsByNextSearchAndLink() {
        QTemporaryDir dir;
        const QString program = packViewer(dir, namesBook(), namesSystem());
        QVERIFY(!program.isEmpty());
        auto w = startViewer(program);
        QVERIFY(w);
        QCOMPARE(w->browser()->title(), QStringLiteral("names"));
        QStringList titles;
        for (const NamedPage& page : kNamedPages) titles << QString::fromLatin1(page.title);

        QStringList byNext;
        for (qsizetype i = 0; i < titles.size(); ++i) byNext << clickAndWait(*w, Next);
        QCOMPARE(byNext, titles);

        const Searched bySearch = searchAndShow(*w, QStringLiteral("lactate"));
        QCOMPARE(bySearch.found, titles);
        QCOMPARE(bySearch.shown, titles);

        QStringList byLink;
        for (qsizetype i = 0; i < titles.size(); ++i) {
            QSignalSpy loaded(w->browser(), &QWebEngineView::loadFinished);
            w->browser()->navigateTo(QStringLiteral("mfs:\\names.htm"));
            QVERIFY(caughtOrWait(loaded));
            loaded.clear();
            QVERIFY(runScript(*w->browser()->page(), QStringLiteral("document.getElementById('l%1').click(), 1").arg(i)));
            QVERIFY(waitUntil([&] { return w->browser()->title() != "names" && w->browser()->readyState() == 4; }));
            byLink << w->browser()->title();
            // The page sequence follows the page shown.
            QCOMPARE(w->story().page(), u'\\' + QString::fromUtf8(kNamedPages[i].name));
        }
        QCOMPARE(byLink, titles);
    }

    void aMarkedSectionPrintsToPdf() {
        auto w = startViewer(program_);
        QVERIFY(w);
        ViewerToolbar* toolbar = w->viewerToolbar();
        QVERIFY(waitUntil([&] { return toolbar->printMenu()->actions().size() == 2; }));
        QCOMPARE(toolbar->printMenu()->actions()[0]->text(), QStringLiteral("introPage"));
        QCOMPARE(toolbar->printButton()->menu(), toolbar->printMenu());
        const QString pdf = dir_.filePath("section.pdf");
        bool printed = false;
        QString jumpedTo;
        whileShown<PrintWindow>([&](PrintWindow* window) {
            QCOMPARE(window->windowTitle(), QStringLiteral("Print page"));
            // A link within the section moves within it: the section stays.
            QWebEnginePage& page = *window->browser()->page();
            callScript(page, QStringLiteral("document.getElementById('toMeasure').click(), 1"));
            waitUntil([&] { return window->browser()->url().fragment() == QStringLiteral("measure"); });
            jumpedTo = window->browser()->url().fragment() + u'|' +
                       callScript(page, QStringLiteral("document.getElementById('measure') ? 'shown' : 'gone'"));
            printed = window->printToPdf(pdf);
        });
        toolbar->printMenu()->actions()[0]->trigger();
        QVERIFY(waitUntil([&] { return printed; }));
        QCOMPARE(jumpedTo, QStringLiteral("measure|shown"));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Lactate is measured")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("outside the section")), qPrintable(text));

        // A page without sections: the print button is a plain button.
        QCOMPARE(clickAndWait(*w, Next), QStringLiteral("two"));
        QVERIFY(waitUntil([&] { return toolbar->printMenu()->actions().isEmpty(); }));
        QCOMPARE(toolbar->printButton()->menu(), nullptr);
    }

    // The print window's document is that window's alone: a reload there
    // shows the section again, while the main window's page asking for its
    // address by a request, a frame, a link or WebBrowser.Navigate gets
    // nothing of it.
    void theSectionShownForPrintingIsThePrintWindowsAlone() {
        auto w = startViewer(program_);
        QVERIFY(w);
        ViewerToolbar* toolbar = w->viewerToolbar();
        QVERIFY(waitUntil([&] { return toolbar->printMenu()->actions().size() == 2; }));
        QWebEnginePage& main = *w->browser()->page();
        // What the main browser shows: the section alone is the document.
        const auto mainShows = [&] {
            const QString text = callScript(main, QStringLiteral("document.body.innerText"));
            return text.contains(QStringLiteral("Lactate is measured")) && !text.contains(QStringLiteral("outside the section"))
                       ? QStringLiteral("shown")
                       : QStringLiteral("refused");
        };
        // Runs move in the main page, which then shows p1 again.
        const auto mainMoves = [&](const QString& move) {
            QSignalSpy loaded(w->browser(), &QWebEngineView::loadFinished);
            if (!runScript(main, move)) return QStringLiteral("<script did not run>");
            const QString outcome = caughtOrWait(loaded) ? mainShows() : QStringLiteral("<no load>");
            QSignalSpy back(w->browser(), &QWebEngineView::loadFinished);
            w->browser()->navigateTo(QStringLiteral("mfs:\\p1.htm"));
            if (!caughtOrWait(back)) return QStringLiteral("<p1 not shown again>");
            return outcome;
        };
        QStringList outcomes;
        bool shown = false;
        whileShown<PrintWindow>([&](PrintWindow* window) {
            shown = true;
            const QString address = window->browser()->url().toString(QUrl::FullyEncoded);
            QVERIFY2(address.contains(QLatin1String(kOwnDocumentKey)), qPrintable(address));
            QWebEnginePage& print = *window->browser()->page();
            QSignalSpy reloaded(window->browser(), &QWebEngineView::loadFinished);
            QVERIFY(runScript(print, QStringLiteral("location.reload(), 1")));
            const bool loaded = caughtOrWait(reloaded) && reloaded.first().first().toBool();
            outcomes << QStringLiteral("reload: ") +
                            (loaded && callScript(print, QStringLiteral("document.body.innerText")).contains(QStringLiteral("Lactate is measured"))
                                 ? QStringLiteral("shown")
                                 : QStringLiteral("refused"));

            outcomes << QStringLiteral("request: ") +
                            callScript(main, QStringLiteral("(function(){var r=new XMLHttpRequest();try{r.open('GET','%1',false);"
                                                            "r.send();}catch(e){return 'refused';}return r.responseText.indexOf("
                                                            "'Lactate is measured')>=0?'shown':'refused';})()")
                                                 .arg(address));
            QVERIFY(runScript(main, QStringLiteral("window.frameSaw=undefined;var f=document.createElement('iframe');"
                                                   "f.onload=function(){var t='';try{t=f.contentDocument.body.innerText;}catch(e){}"
                                                   "window.frameSaw=t.indexOf('Lactate is measured')>=0?'shown':'refused';};"
                                                   "f.src='%1';document.body.appendChild(f);1")
                                        .arg(address)));
            QString frame;
            waitUntil([&] { return (frame = callScript(main, QStringLiteral("window.frameSaw"))) != QStringLiteral("undefined"); });
            outcomes << QStringLiteral("frame: ") + frame;
            outcomes << QStringLiteral("link: ") +
                            mainMoves(QStringLiteral("var a=document.createElement('a');a.href='%1';document.body.appendChild(a);"
                                                     "a.click();1")
                                          .arg(address));
            outcomes << QStringLiteral("Navigate: ") +
                            mainMoves(QStringLiteral("window.external.WebBrowser.Navigate('%1'),1").arg(address));
        });
        toolbar->printMenu()->actions()[0]->trigger();
        QVERIFY(waitUntil([&] { return shown; }));
        QCOMPARE(outcomes, (QStringList{"reload: shown", "request: refused", "frame: refused", "link: refused",
                                        "Navigate: refused"}));
        QVERIFY(dialogs_.shown.empty());
    }

    // A section of any size shows in the print window, whole, and prints:
    // here one of 3 MB, past what the engine takes set directly (2 MB).
    void aLongSectionShowsAndPrints() {
        auto w = viewerOnLongPage();
        QVERIFY(w);
        ViewerToolbar* toolbar = w->viewerToolbar();
        QCOMPARE(toolbar->printMenu()->actions()[0]->text(), QStringLiteral("longPage"));
        bool seen = false;
        QString text;
        QString bytes;
        bool printed = false;
        const QString pdf = clicksDir_.filePath(QStringLiteral("long.pdf"));
        whileShown<PrintWindow>([&](PrintWindow* window) {
            seen = true;
            QWebEnginePage& page = *window->browser()->page();
            text = callScript(page, QStringLiteral("document.body.innerText"));
            bytes = callScript(page, QStringLiteral("document.body.innerHTML.length > 3000000"));
            printed = window->printToPdf(pdf);
        });
        toolbar->printMenu()->actions()[0]->trigger();
        QVERIFY(waitUntil([&] { return seen || !dialogs_.shown.empty(); }));
        QVERIFY2(dialogs_.shown.empty(), qPrintable(dialogs_.texts().join(u'|')));
        QVERIFY2(text.contains(QString::fromUtf8("Schwelle \u00e4 begins.")), qPrintable(text.left(200)));
        QVERIFY2(text.contains(QStringLiteral("The long section ends here.")), qPrintable(text.right(200)));
        QCOMPARE(bytes, QStringLiteral("true"));
        QVERIFY(printed);
        const QString printedText = pdfText(pdf);
        QVERIFY2(printedText.contains(QString::fromUtf8("Schwelle \u00e4 begins.")), qPrintable(printedText));
        QVERIFY2(printedText.contains(QStringLiteral("The long section ends here.")), qPrintable(printedText));
    }

    // A section the engine stops showing is said so, in the print window's
    // one message; no print window opens on what it did not show.
    void aSectionThatCannotBeShownIsReported() {
        auto w = viewerOnLongPage();
        QVERIFY(w);
        ViewerToolbar* toolbar = w->viewerToolbar();
        QCOMPARE(toolbar->printMenu()->actions()[1]->text(), QStringLiteral("stopPage"));
        bool opened = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* window = shownWindow<PrintWindow>()) {
                opened = true;
                window->reject();
            }
        });
        poll.start(20);
        toolbar->printMenu()->actions()[1]->trigger();
        QVERIFY(waitUntil([&] { return opened || !dialogs_.shown.empty(); }));
        QCOMPARE(dialogs_.texts(), QStringList{QString::fromLatin1(kPrintFailed)});
        QVERIFY(!opened);
        QVERIFY(!shownWindow<PrintWindow>());
    }

    void aSectionGoneFromThePageIsReported() {
        auto w = startViewer(program_);
        QVERIFY(w);
        dialogs_.shown.clear();
        QVERIFY(runScript(*w->browser()->page(), "document.getElementById('introPage').id = 'gone'"));
        QVERIFY(waitUntil([&] { return w->viewerToolbar()->printMenu()->actions().size() == 2; }));
        w->viewerToolbar()->printMenu()->actions()[0]->trigger();
        QVERIFY(waitUntil([&] { return !dialogs_.shown.empty(); }));
        QCOMPARE(dialogs_.texts(), QStringList{"Can not find page"});
    }

    // Escape in an open toolbar menu closes the menu, not the viewer.
    void escapeInAToolbarMenuClosesOnlyTheMenu_data() {
        QTest::addColumn<QString>("menu");
        QTest::newRow("bookmarks") << "popBookMarks";
        QTest::newRow("text sizes") << "popFontSize";
        QTest::newRow("print sections") << "popPrint";
    }
    void escapeInAToolbarMenuClosesOnlyTheMenu() {
        QFETCH(QString, menu);
        auto w = startViewer(program_);
        QVERIFY(w);
        QVERIFY(waitUntil([&] { return w->viewerToolbar()->printMenu()->actions().size() == 2; }));
        QSignalSpy closed(w.get(), &MainWindow::closed);
        w->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == w.get(), kWaitMs);
        auto* opened = w->findChild<QMenu*>(menu);
        QVERIFY(opened);
        opened->popup(w->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == opened, kWaitMs);
        QTest::keyClick(opened, Qt::Key_Escape);
        QVERIFY(harvel::test::runPostedCalls());
        QVERIFY(!opened->isVisible());
        QVERIFY(closed.isEmpty());
        QVERIFY(w->isVisible());
        // With the menu gone, Escape closes the viewer.
        w->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == w.get(), kWaitMs);
        QTest::keyClick(w->browser()->focusProxy() ? w->browser()->focusProxy() : w->browser(), Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, kWaitMs);
    }

    // Escape closes the print window whichever control has the keys (at
    // first its document), and leaves the viewer open.
    void escapeClosesThePrintWindowOnly() {
        auto w = startViewer(program_);
        QVERIFY(w);
        ViewerToolbar* toolbar = w->viewerToolbar();
        QVERIFY(waitUntil([&] { return toolbar->printMenu()->actions().size() == 2; }));
        QSignalSpy closed(w.get(), &MainWindow::closed);
        bool shown = false;
        bool closedByEscape = false;
        whileShown<PrintWindow>([&](PrintWindow* window) {
            shown = true;
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == window, kWaitMs);
            auto* view = window->findChild<QWebEngineView*>("webPrint");
            QVERIFY(view);
            QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, Qt::Key_Escape);
            closedByEscape = !window->isVisible();
        });
        toolbar->printMenu()->actions()[0]->trigger();
        QVERIFY(waitUntil([&] { return shown; }));
        QVERIFY(closedByEscape);
        QVERIFY(harvel::test::runPostedCalls());
        QVERIFY(closed.isEmpty());
        QVERIFY(w->isVisible());
    }

    void theAboutWindowOpensAndClosesFromItsPage() {
        auto w = startViewer(program_);
        QVERIFY(w);
        w->viewerToolbar()->fontSizeMenu()->findChild<QAction*>("mnuFS_Large")->trigger();
        QString caption;
        double zoomWhileShown = 0;
        bool closedFromPage = false;
        whileShown<UserFormWindow>([&](UserFormWindow* form) {
            caption = form->windowTitle();
            zoomWhileShown = w->browser()->zoomFactor();
            auto* view = form->findChild<HostBrowser*>("webUserForm");
            QVERIFY(view);
            QVERIFY(waitUntil([&] { return view->title() == "about" && view->readyState() == 4; }));
            QPointer<UserFormWindow> watched(form);
            QCOMPARE(callScript(*view->page(), "window.external.UserForm.Close()"), "undefined");
            QVERIFY(waitUntil([&] { return !watched || !watched->isVisible(); }));
            closedFromPage = true;
        });
        w->viewerToolbar()->buttonAction(About)->trigger();
        QVERIFY(closedFromPage);
        QCOMPARE(caption, QStringLiteral("About the probe"));
        QCOMPARE(zoomWhileShown, 1.0);
        QCOMPARE(w->browser()->zoomFactor(), 1.25);
        QVERIFY(!shownWindow<UserFormWindow>());
    }

    void theSplashShowsAtStartAndGoes() {
        Files system = kToolsSystem;
        system["System.xml"] = kSplashSystemXml;
        QTemporaryDir dir;
        const QString program = packViewer(dir, kToolsBook, system);
        QVERIFY(!program.isEmpty());
        dialogs_.shown.clear();
        MainWindow window(program);
        QVERIFY2(window.created(), qPrintable(window.startupError()));
        auto* splash = shownWindow<SplashWindow>();
        QVERIFY(splash);
        QCOMPARE(splash->size(), QSize(64, 48));
        QVERIFY(waitUntil([] { return SplashWindow::splashClosed(); }));
        // At close the pop-up takes its place.
        window.close();
        QCOMPARE(dialogs_.texts(), QStringList{"Goodbye"});
    }

    void withoutAnAboutFormTheButtonReports() {
        Files system = kToolsSystem;
        system.erase("Forms.xml");
        auto w = startWithSystem(system);
        QVERIFY(w);
        dialogs_.shown.clear();
        w->viewerToolbar()->buttonAction(About)->trigger();
        QCOMPARE(dialogs_.texts(), QStringList{"Form \"About\" not found"});
    }

    // The application title the system files give is the title of the
    // viewer's message boxes (a toolbar action's report, the pop-up at
    // close), never Qt's display name, which the window system would add to
    // every window's own title.
    void messagesCarryTheApplicationTitle() {
        Files system = kToolsSystem;
        system.erase("Forms.xml");
        system["System.xml"] = kTitledSystemXml;
        system["Variables.xml"] = "<V><Variable Name=\"Name\">Probe</Variable></V>";
        auto w = startWithSystem(system);
        QVERIFY(w);
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        dialogs_.shown.clear();
        w->viewerToolbar()->buttonAction(About)->trigger();
        w->close();
        QCOMPARE(dialogs_.texts(), (QStringList{"Form \"About\" not found", "Goodbye"}));
        for (const auto& shown : dialogs_.shown) QCOMPARE(shown.title, QStringLiteral("Probe viewer"));
        // An error with the stop sign; the closing pop-up with the information sign.
        QCOMPARE(dialogs_.shown[0].icon, harvel::Icon::Stop);
        QCOMPARE(dialogs_.shown[1].icon, harvel::Icon::Information);
    }

    // The shipped toolbar at the window size System.xml gives: no button
    // behind the overflow arrow, every button inside the window and wide
    // enough for its whole caption (and its menu arrow); the two chapter
    // buttons say which way they go.
    void theShippedToolbarFitsItsWindow() {
        auto w = startViewer(QStringLiteral(TUTOREL_PROGRAM));
        QVERIFY(w);
        QToolBar* bar = w->findChild<QToolBar*>("tbrMain");
        QVERIFY(bar && bar->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(bar->width() > 0, kWaitMs);
        for (auto* extension : bar->findChildren<QToolButton*>("qt_toolbar_ext_button"))
            QVERIFY2(!extension->isVisible(), "buttons behind the overflow arrow");
        ViewerToolbar* tools = w->viewerToolbar();
        const QRect window = w->rect();
        QStringList captions;
        for (int i = 0; i < int(tools->buttonKinds().size()); ++i) {
            if (tools->buttonKinds()[std::size_t(i)] == 0) continue;
            QToolButton* button = tools->button(i);
            QVERIFY(button);
            const QString caption = button->text();
            captions << caption;
            QVERIFY2(button->isVisible(), qPrintable(caption));
            const QRect place(button->mapTo(w.get(), QPoint(0, 0)), button->size());
            QVERIFY2(window.contains(place), qPrintable(caption));
            QVERIFY2(button->sizeHint().width() <= button->width(),
                     qPrintable(QString("%1 needs %2, has %3").arg(caption).arg(button->sizeHint().width()).arg(button->width())));
            QVERIFY2(button->sizeHint().height() <= button->height(), qPrintable(caption));
            QCOMPARE(button->toolTip(), caption);
        }
        QCOMPARE(captions.size(), 17);
        QCOMPARE(captions.filter("Chapter").size(), 2);
        QVERIFY(captions.contains(QString::fromUtf8("‹Chapter")));
        QVERIFY(captions.contains(QString::fromUtf8("Chapter›")));
        QCOMPARE(captions.removeDuplicates(), 0);
        if (qEnvironmentVariableIsSet("TUTOREL_GRAB")) w->grab().save(qEnvironmentVariable("TUTOREL_GRAB") + "/toolbar.png");
    }

    void badToolbarFilesEndTheStart_data() {
        QTest::addColumn<QString>("pictures");
        QTest::addColumn<QString>("error");
        QTest::newRow("smaller picture") << "<Img Path=\"small.bmp\"/>" << "Invalid toolbar image size";
        QTest::newRow("missing picture") << "<Img Path=\"gone.bmp\"/>" << "File \"gone.bmp\" not found";
        QTest::newRow("unknown extension") << "<Img Path=\"next.gif\"/>" << "Unknown picture file extension (.gif)";
    }
    void badToolbarFilesEndTheStart() {
        QFETCH(QString, pictures);
        QFETCH(QString, error);
        Files system = kToolsSystem;
        system["toolbar/ToolButtons.xml"] = "<T><Images>" + pictures.toUtf8() + "</Images><Buttons><Btn Kind=5/></Buttons></T>";
        system["toolbar/small.bmp"] = QByteArray::fromStdString(pictureFile(8, 8));
        system["toolbar/next.gif"] = "GIF89a";
        QTemporaryDir dir;
        const QString program = packViewer(dir, kToolsBook, system);
        MainWindow window(program);
        QVERIFY(!window.created());
        QCOMPARE(window.startupError(), error);
    }
};

int main(int argc, char** argv) { return runBrowserTest<ViewerToolsTest>(argc, argv); }

#include "viewertools_test.moc"
