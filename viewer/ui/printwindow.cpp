#include "ui/printwindow.h"

#include <QAction>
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

namespace tutorel {

namespace {

// Every wait of the print window is bounded: a page that never answers
// leaves it with a failure, never hanging.
constexpr int kWaitMs = 30000;

QString jsString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace

PrintWindow::PrintWindow(QWebEngineProfile* profile, QWidget* parent) : QDialog(parent) {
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

    browser_ = new QWebEngineView(this);
    browser_->setObjectName(QStringLiteral("webPrint"));
    if (profile) browser_->setPage(new QWebEnginePage(profile, browser_));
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

bool PrintWindow::loadHtml(const QString& html, const QUrl& baseUrl) {
    QEventLoop loop;
    bool done = false;
    bool ok = false;
    auto connection = connect(browser_, &QWebEngineView::loadFinished, &loop, [&](bool success) {
        done = true;
        ok = success;
        loop.quit();
    });
    browser_->setHtml(html, baseUrl);
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    if (!done) loop.exec();
    disconnect(connection);
    return done && ok;
}

bool PrintWindow::printTo(QPrinter& printer) { return printView(*browser_, printer); }

bool printView(QWebEngineView& view, QPrinter& printer) {
    bool result = false;
    QEventLoop loop;
    bool done = false;
    QObject::connect(&view, &QWebEngineView::printFinished, &loop, [&](bool success) {
        result = success;
        done = true;
        loop.quit();
    });
    view.print(&printer);
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    if (!done) loop.exec();
    return done && result;
}

void showPrintPreview(QWebEngineView& view, QWidget* parent) {
    // The screen's resolution is enough to look at, and quick to draw.
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&view](QPrinter* target) { printView(view, *target); });
    dialog.exec();
}

void PrintWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    if (!harvel::dialogs().printDialog(this, printer)) return;
    printTo(printer);
}

void PrintWindow::preview() { showPrintPreview(*browser_, this); }

bool PrintWindow::printToPdf(const QString& path) {
    bool result = false;
    QEventLoop loop;
    bool done = false;
    connect(browser_, &QWebEngineView::pdfPrintingFinished, &loop, [&](const QString&, bool success) {
        result = success;
        done = true;
        loop.quit();
    });
    browser_->printToPdf(path);
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    if (!done) loop.exec();
    return done && result;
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
