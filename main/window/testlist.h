// The test list: the tests a search found, as a list model sorted by entry
// text (name, a tab, date), and the view that shows it. Each row is its own
// record, so two entries with the same text still load and erase their own.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <cstdint>
#include <vector>

#include "records/record.h"
#include "window/controls.h"

namespace harvel {

class FoundTestsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The found tests, sorted by entry text; equal texts keep their found order.
    void setTests(std::vector<records::TestRecord> found);
    void clear();
    const records::TestRecord& test(int row) const { return tests_.at(order_.at(std::size_t(row))); }
    // Counts the changes of the list, clear() of an empty one as well: a
    // search that reads finds out whether the list is still the one it
    // cleared.
    std::uint64_t changes() const { return changes_; }

private:
    std::uint64_t changes_ = 0;
    std::vector<records::TestRecord> tests_;  // in the order found
    std::vector<std::size_t> order_;          // the list's rows: places in tests_
    std::vector<QString> texts_;              // the list's rows: their entries
};

class TestList : public QListView {
    Q_OBJECT
public:
    explicit TestList(QWidget* parent = nullptr);

    FoundTestsModel& tests() { return model_; }
    const FoundTestsModel& tests() const { return model_; }
    int count() const { return model_.rowCount(); }
    QString entryText(int row) const;
    int currentRow() const;
    void setCurrentRow(int row);
    bool isRowSelected(int row) const;
    void clear() { model_.clear(); }

    Handler onClick;

private:
    FoundTestsModel model_;
};

}  // namespace harvel
