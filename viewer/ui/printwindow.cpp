#include "ui/printwindow.h"

#include <QAction>
#include <QBuffer>
#include <QGuiApplication>
#include <QPageRanges>
#include <QPdfDocument>
#include <QSaveFile>
#include <memory>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "config/printsection.h"
#include "dialogs/dialogs.h"
#include "protocol/addresses.h"
#include "protocol/schemehandler.h"
#include "ui/applicationtitle.h"
#include "ui/hostbrowser.h"

namespace tutorel {

namespace {

// Every wait of the print window is bounded: a page that never answers
// leaves it with a failure, never hanging.
constexpr int kWaitMs = 30000;
// The engine answers every load, also one it gives up or loses with its
// render process; a section of megabytes can take it longer than kWaitMs on
// a busy machine. So a load waits for that answer, and this bound only
// guards against an engine that stops answering altogether.
constexpr int kLoadWaitMs = 10 * 60 * 1000;

// Writes bytes as the file path, whole or not at all.
bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString jsString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace

PrintWindow::PrintWindow(QWebEngineProfile* profile, ViewerSchemeHandler* documents, QWidget* parent)
    : QDialog(parent), documents_(documents) {
    setObjectName(QStringLiteral("TfrmPrint"));
    setWindowTitle(QStringLiteral("Print page"));
    resize(688, 446);

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("tbrPrint"));
    printAction_ = toolbar_->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Print"));
    printAction_->setObjectName(QStringLiteral("tbtnPrint"));
    printAction_->setToolTip(QStringLiteral("Print"));
    previewAction_ = toolbar_->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Preview"));
    previewAction_->setObjectName(QStringLiteral("tbtnPreview"));
    previewAction_->setToolTip(QStringLiteral("Preview"));

    // The viewer's browser, so a link in the section meets the same rule as
    // one on the page.
    browser_ = new HostBrowser(profile ? profile : QWebEngineProfile::defaultProfile(), this);
    browser_->setObjectName(QStringLiteral("webPrint"));
    // No context menu over the document.
    browser_->setContextMenuPolicy(Qt::NoContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(browser_, 1);

    connect(printAction_, &QAction::triggered, this, &PrintWindow::print);
    connect(previewAction_, &QAction::triggered, this, &PrintWindow::preview);
}

QWebEngineView* PrintWindow::browser() const { return browser_; }

PrintWindow::~PrintWindow() {
    if (documents_ && !document_.isEmpty()) documents_->withdrawDocument(document_);
}

bool PrintWindow::loadHtml(const QString& html, const QUrl& baseUrl) {
    if (documents_ && !document_.isEmpty()) documents_->withdrawDocument(document_);
    document_.clear();
    const bool served = documents_ && isViewerScheme(baseUrl.scheme());
    if (served) {
        document_ = documents_->offerDocument(*browser_->page(), baseUrl.scheme(), html.toUtf8());
    } else if (html.toUtf8().size() > kMaxDirectHtmlBytes) {
        return false;
    }
    QEventLoop loop;
    bool done = false;
    bool ok = false;
    auto connection = connect(browser_, &QWebEngineView::loadFinished, &loop, [&](bool success) {
        done = true;
        ok = success;
        loop.quit();
    });
    auto lost = connect(browser_->page(), &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    browser_->hostPage()->setDocumentBase(served ? baseUrl : QUrl());
    if (served) browser_->setUrl(document_);
    else browser_->setHtml(html, baseUrl);
    QTimer::singleShot(kLoadWaitMs, &loop, &QEventLoop::quit);
    if (!done) loop.exec();
    QGuiApplication::restoreOverrideCursor();
    disconnect(connection);
    disconnect(lost);
    return done && ok;
}

bool PrintWindow::printTo(QPrinter& printer) { return printView(*browser_, printer); }

std::optional<QByteArray> documentAsPdf(QWebEnginePage& page, const QPageLayout& layout, const QPageRanges& ranges) {
    // The answer lands in a state the callback shares: when the wait gives
    // up, a late answer fills a state nobody reads any more.
    struct Answer {
        std::optional<QByteArray> pdf;
        QEventLoop* loop = nullptr;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    page.printToPdf(
        [answer](const QByteArray& pdf) {
            answer->pdf = pdf;
            if (answer->loop) answer->loop->quit();
        },
        layout, ranges);
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    if (!answer->pdf) loop.exec();
    answer->loop = nullptr;
    if (!answer->pdf || answer->pdf->isEmpty()) return std::nullopt;
    return answer->pdf;
}

bool drawPdfPages(const QByteArray& pdf, QPrinter& printer) {
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() == QPdfDocument::Status::Loading) {
        QEventLoop loop;
        QObject::connect(&document, &QPdfDocument::statusChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) return false;

    // The engine's pages are whole sheets with the layout's margins inside.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect sheet(QPoint(0, 0), printer.paperRect(QPrinter::DevicePixel).size().toSize());
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        // The engine leaves the sheet around its content transparent: the
        // picture is the page on white paper, without an alpha channel.
        const QImage rendered = document.render(page, sheet.size());
        if (rendered.isNull()) {
            painter.end();
            return false;
        }
        QImage picture(rendered.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).drawImage(0, 0, rendered);
        painter.drawImage(sheet, picture);
    }
    return painter.end();
}

bool printView(QWebEngineView& view, QPrinter& printer) {
    const std::optional<QByteArray> pdf = documentAsPdf(*view.page(), printer.pageLayout(), printer.pageRanges());
    if (!pdf) return false;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writeWholeFile(printer.outputFileName(), *pdf);
    return drawPdfPages(*pdf, printer);
}

bool showPrintPreview(QWebEngineView& view, QWidget* parent) {
    QPrinter printer;
    printer.setResolution(kPrintResolutionDpi);
    // The document in the printer's layout, made again only when the
    // dialog's page setup changes it.
    std::optional<QByteArray> pdf = documentAsPdf(*view.page(), printer.pageLayout());
    if (!pdf) return false;
    QPageLayout laidOut = printer.pageLayout();
    bool drawn = true;
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        if (!target->pageLayout().isEquivalentTo(laidOut) || target->pageRanges() != QPageRanges()) {
            pdf = documentAsPdf(*view.page(), target->pageLayout(), target->pageRanges());
            laidOut = target->pageLayout();
        }
        if (!pdf || !drawPdfPages(*pdf, *target)) drawn = false;
    });
    dialog.exec();
    return drawn;
}

void PrintWindow::print() {
    QPrinter printer;
    printer.setResolution(kPrintResolutionDpi);
    if (!harvel::dialogs().printDialog(this, printer)) return;
    if (!printTo(printer))
        showError(this, QLatin1String(kPrintFailed));
}

void PrintWindow::preview() {
    if (!showPrintPreview(*browser_, this))
        showError(this, QLatin1String(kPrintFailed));
}

bool PrintWindow::printToPdf(const QString& path) {
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const std::optional<QByteArray> pdf = documentAsPdf(*browser_->page(), a4);
    return pdf && writeWholeFile(path, *pdf);
}

void findPrintSections(QWebEnginePage& page, std::function<void(const QStringList& ids)> done) {
    // Every div's id in document order ("" when it cannot be read).
    static const QString script = QStringLiteral(
        "(function(){var ids=[];var all=document.all||document.getElementsByTagName('*');"
        "for(var i=0;i<all.length;i++){var e=all[i];var tag='';try{tag=String(e.tagName).toUpperCase();}catch(x){continue;}"
        "if(tag!=='DIV')continue;var id='';try{id=String(e.id||'');}catch(x){}ids.push(id);}return ids;})()");
    page.runJavaScript(script, [done = std::move(done)](const QVariant& value) {
        QStringList sections;
        for (const QString& id : value.toStringList())
            if (isPrintSectionId(id)) sections.append(id);
        done(sections);
    });
}

void findSectionHtml(QWebEnginePage& page, const QString& id,
                     std::function<void(const std::optional<QString>& html)> done) {
    const QString script = QStringLiteral(
        "(function(w){w=w.toUpperCase();var all=document.getElementsByTagName('*');"
        "for(var i=0;i<all.length;i++){var e=all[i];if(String(e.tagName).toUpperCase()!=='DIV')continue;"
        "if(String(e.id||'').toUpperCase()===w)return [e.innerHTML];}return [];})(%1)")
                               .arg(jsString(id));
    page.runJavaScript(script, [done = std::move(done)](const QVariant& value) {
        const QVariantList found = value.toList();
        if (found.isEmpty()) return done(std::nullopt);
        done(found.first().toString());
    });
}

}  // namespace tutorel
