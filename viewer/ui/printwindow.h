// The print window: one section of the shown page, wrapped in a document of
// its own, shown in a browser with two buttons, "Print" (the printer dialog,
// then the printer) and "Preview" (the print preview).
//
// Printing goes one way for every printer: the engine lays the document out
// as a PDF of its own in the printer's page layout (text kept). A printer
// whose output is a PDF file gets those bytes as they are; any other printer,
// and the print preview, gets the PDF's pages drawn as pictures at
// kPrintResolutionDpi. The engine never paints into a printer: this code
// alone does, synchronously, so no printer can be destroyed while a job still
// draws into it, and an engine that answers late finds nothing of ours left
// to touch.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPageLayout>
#include <QPageRanges>
#include <QString>
#include <QUrl>
#include <QStringList>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QPrinter;
class QToolBar;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace tutorel {

class HostBrowser;
class ViewerSchemeHandler;

class PrintWindow : public QDialog {
    Q_OBJECT
public:
    // The browser is made in profile, so the book's scheme resolves;
    // documents, when given, is the profile's handler of the viewer's
    // schemes, which then serves the document the window shows.
    explicit PrintWindow(QWebEngineProfile* profile, ViewerSchemeHandler* documents = nullptr,
                         QWidget* parent = nullptr);
    ~PrintWindow() override;

    // LoadHTMLText: shows the document as a page at baseUrl; true once it
    // has loaded, false when the engine gave up or lost the page (the wait
    // lasts until it answers). A base in one of the viewer's schemes with the
    // handler given takes a document of any size (served by the handler);
    // otherwise the engine takes it directly, and refuses one of more than
    // kMaxDirectHtmlBytes (false at once).
    bool loadHtml(const QString& html, const QUrl& baseUrl);

    // tbtnPrintClick: the printer dialog, then the document to that printer;
    // a print that fails or cannot finish says so in one message.
    void print();
    // tbtnPreviewClick: the print preview dialog over the document.
    void preview();
    // The document as a PDF file (A4 portrait, no margins); true on success.
    bool printToPdf(const QString& path);
    // Prints the document to printer; true once every page is out.
    bool printTo(QPrinter& printer);

    QWebEngineView* browser() const;

private:
    QToolBar* toolbar_;       // tbrPrint
    QAction* printAction_;    // tbtnPrint
    QAction* previewAction_;  // tbtnPreview
    HostBrowser* browser_;    // webPrint
    QPointer<ViewerSchemeHandler> documents_;
    QUrl document_;           // the address documents_ serves the document at
};

// The engine takes a document set directly only as a data address of at
// most 2 MB and drops a larger one without a word: a document of more bytes
// than this is never set directly.
inline constexpr qsizetype kMaxDirectHtmlBytes = 2 * 1024 * 1024;

// The resolution at which pages are drawn for a printer that is not a PDF
// file: fine enough for text on paper, and an A4 page is 8.7 million pixels
// (a quarter of 600 dpi's, a sixteenth of 1200 dpi's).
inline constexpr int kPrintResolutionDpi = 300;

// What the engine makes of the document page shows, laid out in layout over
// ranges (empty: every page); nothing when the engine fails or does not
// answer within its bound. Waits with the event loop running.
std::optional<QByteArray> documentAsPdf(QWebEnginePage& page, const QPageLayout& layout, const QPageRanges& ranges = {});
// Draws the pages of pdf onto printer, each as a picture at the printer's
// resolution over the whole sheet; false when pdf is no PDF or the printer
// cannot start, take a page or finish.
bool drawPdfPages(const QByteArray& pdf, QPrinter& printer);
// Prints what view shows to printer: a PDF file printer gets the engine's PDF
// in its page layout, any other printer the pages drawn by drawPdfPages.
// Returns once the job is done or has failed; true on success.
bool printView(QWebEngineView& view, QPrinter& printer);
// The print preview dialog over what view shows, drawn at
// kPrintResolutionDpi; false (and no dialog) when the engine cannot make the
// document's pages, or when a page the dialog asked for could not be drawn.
bool showPrintPreview(QWebEngineView& view, QWidget* parent);
// The one message of a print that failed or could not finish.
inline constexpr char kPrintFailed[] = "The page could not be printed.";

// Asks the page for its printable sections (div ids ending in "PAGE", any
// case), in document order; done gets them when the page answers.
void findPrintSections(QWebEnginePage& page, std::function<void(const QStringList& ids)> done);
// Asks the page for the inner HTML of the first div whose id equals id
// (without regard to case); done gets nothing when there is none.
void findSectionHtml(QWebEnginePage& page, const QString& id, std::function<void(const std::optional<QString>& html)> done);

}  // namespace tutorel
