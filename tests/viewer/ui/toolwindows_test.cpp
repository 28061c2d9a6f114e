// The search window over a story and a book image, the print window and the
// page's printable sections in the real browser engine, and the splash.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <optional>

#include "config/image.h"
#include "config/printsection.h"
#include "config/story.h"
#include "pictures.h"
#include "support/fakedialogs.h"
#include "ui/printwindow.h"
#include "ui/searchwindow.h"
#include "ui/splashwindow.h"
#include "waits.h"
#include "windowfixtures.h"

using namespace tutorel;
using support::imageWith;
using test::pdfText;
using test::waitUntil;

namespace {

using test::kWaitMs;

// The size of a PDF's first page in points, as pdfinfo reads it.
QSizeF pdfPageSize(const QString& pdf) {
    // Runs the external pdfinfo tool. If it cannot start or does not finish within kWaitMs, an
    // empty size is returned, and any later width > height check is then false.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(kWaitMs)) return {};
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Page size:"))) {
            // For "Page size:      612 x 792 pts", mid(10) drops the label and simplified()
            // collapses the spaces. The split then gives 612, x, 792, pts, so the width is
            // words[0] and the height words[2].
            const QStringList words = line.mid(10).simplified().split(u' ');
            if (words.size() >= 3) return QSizeF(words[0].toDouble(), words[2].toDouble());
        }
    return {};
}

// Reads the page count from pdfinfo's "Pages:" line. It returns -1 when the tool does not finish
// in time and 0 when no such line appears.
int pdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(kWaitMs)) return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

// Prints to a PDF file in place of the printer dialog's choice.
class PdfPrinterDialogs : public harvel::test::FakeDialogs {
public:
    // The output file; it must be set before the print action runs.
    QString file;
    // Makes the printer write a PDF to file and lets printChoice adjust it as a user's choice in
    // the dialog would. Answering true stands for an accepted dialog.
    bool printDialog(QWidget*, QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        if (printChoice) printChoice(printer);
        return true;
    }
};

// Column 0 of each top-level row, in list order.
QStringList foundTitles(QTreeWidget* list) {
    QStringList titles;
    for (int i = 0; i < list->topLevelItemCount(); ++i) titles << list->topLevelItem(i)->text(0);
    return titles;
}

}  // namespace

class ToolWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void searchFindsTwoPagesAndShowsOne() {
        const auto system = imageWith({{"\\Story.xml", kSearchStory}});
        const auto book = imageWith(kSearchBook);
        Story story(*system);
        QStringList shown, errors;
        SearchWindow window(story, *book, [&](const QString& a) { shown << a; }, [&](const QString& e) { errors << e; });
        QCOMPARE(window.windowTitle(), QStringLiteral("Search"));
        auto* query = window.findChild<QComboBox*>("cbSearchText");
        auto* list = window.findChild<QTreeWidget*>("lvFoundPages");
        auto* searchButton = window.findChild<QPushButton*>("btnSearch");
        // Widgets are found by object name, so renaming one fails here at once.
        QVERIFY(query && list && searchButton && searchButton->isDefault());

        query->setEditText(QStringLiteral("lactate"));
        QTest::mouseClick(searchButton, Qt::LeftButton);
        // Two pages match, and the second title's markup is shown as plain text.
        QCOMPARE(foundTitles(list), (QStringList{"Steps", "<b>Curve</b>"}));
        // Column 1 holds the page's path within the book.
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("\\curve.htm"));
        // After the search the story reports eof.
        QVERIFY(story.eof());

        // Show: the page becomes current and the main browser goes there;
        // the window stays open.
        list->setCurrentItem(list->topLevelItem(0));
        QTest::mouseClick(window.findChild<QPushButton*>("btnShowPage"), Qt::LeftButton);
        // The browser gets the path with the mfs: prefix, while the story keeps the bare path and
        // is no longer at eof.
        QCOMPARE(shown, (QStringList{"mfs:\\steps.htm"}));
        QCOMPARE(story.page(), QStringLiteral("\\steps.htm"));
        QVERIFY(!story.eof());

        // History: a query equal but for case is not added again; HTML in a
        // query is searched and shown as text.
        query->setEditText(QStringLiteral("LACTATE"));
        // search() is called directly instead of through the button.
        window.search();
        const QString markup = QStringLiteral("<b>Curve</b>");
        query->setEditText(markup);
        window.search();
        // Two history entries remain, "lactate" and then the markup. "LACTATE" matched the first
        // ignoring case, and the new query went after it.
        QCOMPARE(query->count(), 2);
        QCOMPARE(query->itemText(1), markup);
        // The markup is searched as text and matches no page.
        QCOMPARE(foundTitles(list), QStringList{});
        // A 10000-character query and an empty one both leave the list empty and raise no error.
        query->setEditText(QString(10000, u'x'));
        window.search();
        QCOMPARE(list->topLevelItemCount(), 0);
        query->setEditText(QString());
        window.search();
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(errors.isEmpty());
    }

    void searchReportsAMissingPage() {
        const auto system = imageWith({{"\\Story.xml", kSearchStory}});
        const auto book = imageWith({{"\\steps.htm", "lactate"}});
        Story story(*system);
        QStringList errors;
        // An empty show callback is passed because no page is shown here.
        SearchWindow window(story, *book, {}, [&](const QString& e) { errors << e; });
        window.findChild<QComboBox*>("cbSearchText")->setEditText(QStringLiteral("lactate"));
        window.search();
        // The story names \cover.htm, which this book lacks; the failure text arrives once through
        // the error callback.
        QCOMPARE(errors, (QStringList{"File \"\\cover.htm\" not found"}));
    }

    void printsAMarkedSectionToPdf() {
        QWebEngineView view;
        view.setHtml(QString::fromUtf8(kSectionsPage));
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        // Waits for the load to finish before the scripts below query the page.
        QVERIFY(loaded.wait(kWaitMs));

        // Engine calls answer through callbacks. The optional stays empty until the answer
        // arrives, and waitUntil keeps the event loop running until then.
        std::optional<QStringList> ids;
        findPrintSections(*view.page(), [&](const QStringList& found) { ids = found; });
        QVERIFY(waitUntil([&] { return ids.has_value(); }));
        // Ids come in document order, with repeats and their own case kept.
        QCOMPARE(*ids, (QStringList{"chapterPage", "chapterPage", "openPAGE"}));

        // The outer optional means the callback ran; the inner one means a section was found.
        std::optional<std::optional<QString>> section;
        // The id is matched ignoring case, and only the first chapterPage section is returned, so
        // the second chapter's text is absent.
        findSectionHtml(*view.page(), QStringLiteral("CHAPTERpage"), [&](const std::optional<QString>& h) { section = h; });
        QVERIFY(waitUntil([&] { return section.has_value(); }));
        QVERIFY(section->has_value());
        const QString firstSection = section->value();
        QVERIFY(firstSection.contains(QStringLiteral("The first chapter")));
        QVERIFY(!firstSection.contains(QStringLiteral("second")));
        section.reset();
        // An unknown id answers with an empty inner optional, not an error.
        findSectionHtml(*view.page(), QStringLiteral("missingPage"), [&](const std::optional<QString>& h) { section = h; });
        QVERIFY(waitUntil([&] { return section.has_value(); }));
        QVERIFY(!section->has_value());

        QTemporaryDir dir;
        PrintWindow window(nullptr);
        QCOMPARE(window.windowTitle(), QStringLiteral("Print page"));
        QVERIFY(window.findChild<QObject*>("tbtnPrint") && window.findChild<QObject*>("tbtnPreview"));
        // printDocumentFor wraps the section HTML into a whole document, loaded with about:blank
        // as its base.
        QVERIFY(window.loadHtml(printDocumentFor(firstSection),
                                QUrl(QStringLiteral("about:blank"))));
        const QString pdf = dir.filePath(QStringLiteral("section.pdf"));
        // The PDF written here keeps the text in extractable form, as pdfText shows.
        QVERIFY(window.printToPdf(pdf));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("The first chapter")), qPrintable(text));

        // Preview: the preview dialog opens over the document and closes.
        bool previewShown = false;
        // The preview dialog runs its own loop, so trigger() blocks. A timer polling every 50 ms
        // finds the visible dialog from inside that loop and rejects it.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w); preview && preview->isVisible()) {
                    previewShown = true;
                    preview->reject();
                }
        });
        poll.start(50);
        // Records any message box shown during the preview; none is expected.
        harvel::test::FakeDialogs quiet;
        window.findChild<QAction*>("tbtnPreview")->trigger();
        QVERIFY(previewShown);
        QVERIFY(quiet.shown.empty());
    }

    // The Print button on the printer the dialog chose: a PDF file gets the
    // engine's own PDF, text kept, in the printer's page layout; a printer
    // that cannot take the page gives one message.
    void printButtonPrintsToThePrinterChosen_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("printed");
        QTest::newRow("a PDF file") << QStringLiteral("printer.pdf") << true;
        // The folder does not exist inside the temporary directory, so writing the file fails.
        QTest::newRow("a PDF file that cannot be written") << QStringLiteral("missing/folder/printer.pdf") << false;
    }
    void printButtonPrintsToThePrinterChosen() {
        QFETCH(QString, file);
        QFETCH(bool, printed);
        QTemporaryDir dir;
        PrintWindow window(nullptr);
        QVERIFY(window.loadHtml(printDocumentFor(QStringLiteral("<p>The first chapter</p>")),
                                QUrl(QStringLiteral("about:blank"))));
        PdfPrinterDialogs dialogs;
        dialogs.file = dir.filePath(file);
        // Landscape chosen in the dialog must reach the PDF, checked below as width greater than
        // height.
        dialogs.printChoice = [](QPrinter& printer) {
            printer.setPageOrientation(QPageLayout::Landscape);
        };
        window.findChild<QAction*>("tbtnPrint")->trigger();
        if (!printed) {
            // A failed print shows exactly the kPrintFailed message and leaves no file behind.
            QCOMPARE(dialogs.texts(), QStringList{QString::fromLatin1(kPrintFailed)});
            QVERIFY(!QFile::exists(dialogs.file));
            return;
        }
        QVERIFY(dialogs.shown.empty());
        // The engine's PDF is passed on as one page with searchable text.
        QCOMPARE(pdfPages(dialogs.file), 1);
        const QString text = pdfText(dialogs.file);
        QVERIFY2(text.contains(QStringLiteral("The first chapter")), qPrintable(text));
        QVERIFY(pdfPageSize(dialogs.file).width() > pdfPageSize(dialogs.file).height());
    }

    // Any other printer gets the pages as pictures at the print resolution;
    // bytes that are no PDF print nothing.
    void pagesAreDrawnAsPicturesForOtherPrinters() {
        PrintWindow window(nullptr);
        QVERIFY(window.loadHtml(printDocumentFor(QStringLiteral("<p>The first chapter</p>")),
                                QUrl(QStringLiteral("about:blank"))));
        QPrinter printer;
        printer.setResolution(kPrintResolutionDpi);
        // documentAsPdf renders the page in the printer's layout, set here to kPrintResolutionDpi,
        // and returns the PDF bytes.
        const auto pdf = documentAsPdf(*window.browser()->page(), printer.pageLayout());
        QVERIFY(pdf && pdf->startsWith("%PDF"));

        QTemporaryDir dir;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("pictures.pdf")));
        // drawPdfPages draws each page as a picture, so the output has one page but no extractable
        // text.
        QVERIFY(drawPdfPages(*pdf, printer));
        QCOMPARE(pdfPages(printer.outputFileName()), 1);
        QCOMPARE(pdfText(printer.outputFileName()).trimmed(), QString());

        QPrinter other;
        other.setOutputFormat(QPrinter::PdfFormat);
        other.setOutputFileName(dir.filePath(QStringLiteral("nothing.pdf")));
        // Bytes that are not a PDF return false and leave no output file.
        QVERIFY(!drawPdfPages(QByteArray("not a PDF"), other));
        QVERIFY(!QFile::exists(other.outputFileName()));
    }

    void unclosedSectionMarkStillPrints() {
        // A div never closed runs to the end of the document.
        QWebEngineView view;
        // The div and the b element are never closed; the HTML parser ends them at the end of the
        // document.
        view.setHtml(QStringLiteral("<p>before</p><div id='lastPage'><p>unclosed <b>section"));
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        QVERIFY(loaded.wait(kWaitMs));
        std::optional<std::optional<QString>> section;
        // The lower-case id still finds lastPage.
        findSectionHtml(*view.page(), QStringLiteral("lastpage"), [&](const std::optional<QString>& h) { section = h; });
        QVERIFY(waitUntil([&] { return section.has_value(); }));
        QVERIFY(section->has_value());
        QVERIFY(section->value().contains(QStringLiteral("unclosed")));
    }

    void splashShownAndGone_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("closeOnClick");
        QTest::addColumn<bool>("click");
        // interval is in seconds. A row with click set clicks the picture once from inside the
        // host's message rounds.
        QTest::newRow("a click closes it") << 10 << true << true;
        QTest::newRow("its timer closes it") << 1 << false << false;
        // -1 behaves as 0. With closeOnClick off the splash closes at once; with it on, as in the
        // next row, the splash waits for the click.
        QTest::newRow("an interval below 0 is 0: closes at once") << -1 << false << false;
        QTest::newRow("an interval of 0 waits for the click") << 0 << true << true;
    }
    void splashShownAndGone() {
        QFETCH(int, interval);
        QFETCH(bool, closeOnClick);
        QFETCH(bool, click);
        // Only the closing picture SplashE.bmp is present, matching start = false below.
        const auto system = imageWith({{"\\SplashE.bmp", test::pictureFile(120, 80)}});
        SplashOptions options;
        options.splashTypeEnd = SplashType::Splash;
        options.intervalSeconds = interval;
        options.closeOnClick = closeOnClick;
        bool clicked = false;
        int rounds = 0;
        SplashHost host;
        // The click comes before the first messages run: the splash's timer
        // fires only from the event loop, so it cannot close the splash first
        // however long the machine takes.
        host.runMessages = [&] {
            ++rounds;
            // Looks for the splash among the application's children and then among the top-level
            // windows, the latter winning. When none is found, the round only waits.
            auto* splash = qApp->findChild<SplashWindow*>();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<SplashWindow*>(w)) splash = s;
            if (splash) {
                QVERIFY(splash->pictureShown());
                // The window takes the size of the 120×80 picture.
                QCOMPARE(splash->size(), QSize(120, 80));
                QCOMPARE(splash->windowTitle(), QStringLiteral("frmSplash"));
                // Clicks only once, however many rounds run.
                if (click && !clicked) {
                    clicked = true;
                    QTest::mouseClick(splash->findChild<QLabel*>("imgSplash"), Qt::LeftButton);
                }
            }
            // Lets the splash's own events, its timer included, run between rounds.
            QTest::qWait(10);
        };
        // By the time showSplash returns, splashClosed must already be true.
        showSplash(&options, false, system->session(), host);
        QVERIFY(SplashWindow::splashClosed());
        QCOMPARE(clicked, click);
        // The window object goes away later than splashClosed turns true, so the test waits until
        // no SplashWindow is left among the top-level windows.
        QVERIFY(waitUntil([] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<SplashWindow*>(w)) return false;
            return true;
        }));
    }

    void splashClicksDoNothingUnlessItClosesOnClick() {
        SplashWindow* splash = new SplashWindow;
        // The picture is given as bytes under its file name.
        QVERIFY(splash->loadPicture(QStringLiteral("SplashS.bmp"), QByteArray::fromStdString(test::pictureFile(50, 40)), 15, false));
        splash->show();
        // Neither requestClose nor a click marks this splash closed; only deleting the window
        // does.
        splash->requestClose();
        QTest::mouseClick(splash->findChild<QLabel*>("imgSplash"), Qt::LeftButton);
        QVERIFY(!SplashWindow::splashClosed());
        delete splash;
        QVERIFY(SplashWindow::splashClosed());
    }

    void splashInPlaceOfAPictureOrNone_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("popUps");
        // PopUp shows the start or end text through the host's first callback instead of a window.
        QTest::newRow("pop-up at start") << int(SplashType::PopUp) << true << "SplashS.bmp" << QStringList{"Hello"};
        QTest::newRow("pop-up at close") << int(SplashType::PopUp) << false << "SplashE.bmp" << QStringList{"Bye"};
        QTest::newRow("none") << int(SplashType::None) << true << "SplashS.bmp" << QStringList{};
        // The closing splash looks for SplashE.bmp, which is absent in the "missing" row and holds
        // text in the "unreadable" row. Both rows show nothing and still end closed.
        QTest::newRow("picture missing") << int(SplashType::Splash) << false << "other.bmp" << QStringList{};
        QTest::newRow("picture unreadable") << int(SplashType::Splash) << false << "SplashE.bmp" << QStringList{};
    }
    void splashInPlaceOfAPictureOrNone() {
        QFETCH(int, type);
        QFETCH(bool, start);
        QFETCH(QString, file);
        QFETCH(QStringList, popUps);
        // The image's one file always holds text, never a picture.
        const auto system = imageWith({{file.toUtf8().constData(), "not a picture"}});
        SplashOptions options;
        options.splashTypeStart = options.splashTypeEnd = SplashType(type);
        options.popUpTextStart = QStringLiteral("Hello");
        options.popUpTextEnd = QStringLiteral("Bye");
        QStringList shown;
        // The first callback collects pop-up texts; the second waits 10 ms per round.
        SplashHost host{[&](const QString& text) { shown << text; }, [] { QTest::qWait(10); }};
        showSplash(&options, start, system->session(), host);
        QCOMPARE(shown, popUps);
        QVERIFY(SplashWindow::splashClosed());
        // With no options, nothing more is shown.
        showSplash(nullptr, start, system->session(), host);
        QCOMPARE(shown, popUps);
    }
};

int main(int argc, char** argv) {
    // Shared OpenGL contexts must be set before QApplication exists, as Qt WebEngine requires.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Closing a splash or print window must not end the application between tests.
    app.setQuitOnLastWindowClosed(false);
    // A hand-written main so both settings come before any test runs.
    ToolWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "toolwindows_test.moc"
