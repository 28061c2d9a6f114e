// The search window: a query with its history, the searchable pages of the
// book that hold it, and "Show", which brings a found page into the main
// browser. Pages are read from the book image, not from the browser.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace tutorel {

class Mfs;
class Story;

class SearchWindow : public QDialog {
    Q_OBJECT
public:
    // show(address) navigates the main browser; report(text) shows an error
    // (a page of the story missing from the book).
    using Navigate = std::function<void(const QString& address)>;
    using ErrorReport = std::function<void(const QString& text)>;

    SearchWindow(Story& story, Mfs& book, Navigate show, ErrorReport report, QWidget* parent = nullptr);

    // btnSearchClick: the query joins the history (unless an entry equals it
    // without regard to case), the list is refilled. The story's cursor is
    // left after its last page.
    void search();
    // btnShowPageClick: the selected page becomes the story's current page
    // and is shown; the window stays open.
    void showSelectedPage();

    // Escape acts as Close.
    void reject() override { accept(); }

private:
    Story& story_;
    Mfs& book_;
    Navigate show_;
    ErrorReport report_;
    QComboBox* query_;        // cbSearchText
    QTreeWidget* found_;      // lvFoundPages: "Page title", "FileName" (hidden)
    QPushButton* searchButton_;
    QPushButton* showButton_;
    QPushButton* closeButton_;
};

}  // namespace tutorel
