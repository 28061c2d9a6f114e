// The print window: one section of the shown page, wrapped in a document of
// its own, shown in a browser with two buttons, "Print" (the printer dialog,
// then the printer) and "Preview" (the print preview).
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QPrinter;
class QToolBar;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace tutorel {

class PrintWindow : public QDialog {
    Q_OBJECT
public:
    // The browser is made in profile, so the book's scheme resolves.
    explicit PrintWindow(QWebEngineProfile* profile, QWidget* parent = nullptr);

    // LoadHTMLText: shows the document; true once it has loaded (false when
    // the engine gave up or nothing came within the bound of the wait).
    bool loadHtml(const QString& html, const QUrl& baseUrl);

    // tbtnPrintClick: the printer dialog, then the document to that printer.
    void print();
    // tbtnPreviewClick: the print preview dialog over the document.
    void preview();
    // The document as a PDF file; true on success.
    bool printToPdf(const QString& path);
    // Prints the document to printer and waits until it is done.
    bool printTo(QPrinter& printer);

    QWebEngineView* browser() const { return browser_; }

private:
    QToolBar* toolbar_;       // tbrPrint
    QAction* printAction_;    // tbtnPrint
    QAction* previewAction_;  // tbtnPreview
    QWebEngineView* browser_; // webPrint
};

// Prints what view shows to printer and waits until it is done (bounded);
// true on success.
bool printView(QWebEngineView& view, QPrinter& printer);
// The print preview dialog over what view shows.
void showPrintPreview(QWebEngineView& view, QWidget* parent);

// Asks the page for its printable sections (div ids ending in "PAGE", any
// case), in document order; done gets them when the page answers.
void findPrintSections(QWebEnginePage& page, std::function<void(const QStringList& ids)> done);
// Asks the page for the inner HTML of the first div whose id equals id
// (without regard to case); done gets nothing when there is none.
void findSectionHtml(QWebEnginePage& page, const QString& id, std::function<void(const std::optional<QString>& html)> done);

}  // namespace tutorel
