/*
 * A search dialog over the book. It keeps a history of queries in an editable combo box and fills
 * a two-column list with the pages searchStory reports for the current query. The hidden second
 * column carries each page's path, which showSelectedPage reads back to move the story there and
 * hand its address to the navigate callback. Errors thrown by the search go to the report
 * callback, so they never leave the dialog.
 */
#include "ui/searchwindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/booksearch.h"
#include "config/story.h"
#include "storage/errors.h"
#include "storage/text.h"

namespace tutorel {

SearchWindow::SearchWindow(Story& story, Mfs& book, Navigate show, ErrorReport report, QWidget* parent)
    : QDialog(parent), story_(story), book_(book), show_(std::move(show)), report_(std::move(report)) {
    setObjectName(QStringLiteral("TfrmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    setFixedSize(392, 216);

    query_ = new QComboBox(this);
    query_->setObjectName(QStringLiteral("cbSearchText"));
    query_->setEditable(true);
    // Enter never adds an entry by itself; search() adds the query, so the history holds one entry
    // per query.
    query_->setInsertPolicy(QComboBox::NoInsert);
    searchButton_ = new QPushButton(QStringLiteral("Search"), this);
    searchButton_->setObjectName(QStringLiteral("btnSearch"));
    searchButton_->setDefault(true);
    found_ = new QTreeWidget(this);
    found_->setObjectName(QStringLiteral("lvFoundPages"));
    found_->setColumnCount(2);
    found_->setHeaderLabels({QStringLiteral("Page title"), QStringLiteral("FileName")});
    found_->setRootIsDecorated(false);
    found_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    found_->setColumnHidden(1, true);
    showButton_ = new QPushButton(QStringLiteral("Show"), this);
    showButton_->setObjectName(QStringLiteral("btnShowPage"));
    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    closeButton_->setObjectName(QStringLiteral("btnClose"));

    auto* top = new QHBoxLayout;
    top->addWidget(query_, 1);
    top->addWidget(searchButton_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(showButton_);
    bottom->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(found_, 1);
    layout->addLayout(bottom);

    connect(searchButton_, &QPushButton::clicked, this, &SearchWindow::search);
    connect(showButton_, &QPushButton::clicked, this, &SearchWindow::showSelectedPage);
    connect(found_, &QTreeWidget::itemDoubleClicked, this, &SearchWindow::showSelectedPage);
    // Close (and Escape) end the window with the OK result.
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
}

void SearchWindow::search() {
    found_->clear();
    const QString query = query_->currentText();
    bool known = false;
    // Stops at the first entry sameName matches: with "Cell" in the history, the query "cell" adds
    // nothing and the text stays "cell".
    for (int i = 0; i < query_->count() && !known; ++i) known = sameName(query_->itemText(i), query);
    if (!known) {
        query_->addItem(query);
        // Selecting the new entry keeps the shown text equal to the query just added.
        query_->setCurrentIndex(query_->count() - 1);
    }
    try {
        // Each reported page becomes one row at the end of the list, in the order the search
        // reports them.
        searchStory(story_, book_, query, [this](const FoundPage& page) {
            auto* item = new QTreeWidgetItem(found_, {page.name, page.path});
            item->setToolTip(0, page.name);
        });
    } catch (const Error& e) {
        // Rows added before the error stay in the list.
        if (report_) report_(e.message());
    }
}

void SearchWindow::showSelectedPage() {
    const QTreeWidgetItem* item = found_->currentItem();
    if (!item) return;
    // Column 1 is the hidden path column filled in search().
    story_.goToPage(item->text(1));
    if (show_) show_(QStringLiteral("mfs:") + story_.page());
}

}  // namespace tutorel
