/*
 * FoundTestsModel keeps the found tests in their found order and gives each list row a place in
 * tests_ through order_, with texts_ holding the shown entry of that row. setTests fills all three
 * in one model reset. Every setTests and clear bumps changes_. TestList shows the model in a list
 * view with extended selection and passes each click to onClick.
 */
#include "window/testlist.h"

#include <QItemSelectionModel>
#include <algorithm>
#include <numeric>

#include "records/database.h"
#include "window/text.h"

namespace harvel {

int FoundTestsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(tests_.size()); }

QVariant FoundTestsModel::data(const QModelIndex& index, int role) const {
    // Only DisplayRole gives a value, and any row past texts_ gives an empty QVariant.
    if (!index.isValid() || index.row() >= int(texts_.size())) return {};
    if (role == Qt::DisplayRole) return texts_[std::size_t(index.row())];
    return {};
}

void FoundTestsModel::setTests(std::vector<records::TestRecord> found) {
    std::vector<std::string> entries;
    entries.reserve(found.size());
    for (const records::TestRecord& r : found) entries.push_back(r.entryText());
    // Sorted as the value list is, without regard to case and with å, ä, ö
    // after z; entries that collate equal keep the order they were found in.
    std::vector<std::size_t> order(found.size());
    // order starts as 0..n-1, one place per found test, before it is sorted by entry text.
    std::iota(order.begin(), order.end(), std::size_t(0));
    // A stable sort keeps two equal entries, such as the same name and date, in found order, so
    // each row still maps to its own record.
    std::stable_sort(order.begin(), order.end(),
                     [&entries](std::size_t a, std::size_t b) { return records::collate(entries[a], entries[b]) < 0; });
    // The count rises even when found is empty, before the model resets.
    ++changes_;
    beginResetModel();
    tests_ = std::move(found);
    texts_.clear();
    texts_.reserve(order.size());
    for (std::size_t n : order) texts_.push_back(qstr(entries[n]));
    order_ = std::move(order);
    endResetModel();
}

void FoundTestsModel::clear() {
    ++changes_;
    // Clearing an empty list still counts as a change but sends no reset to the view.
    if (tests_.empty()) return;
    beginResetModel();
    tests_.clear();
    order_.clear();
    texts_.clear();
    endResetModel();
}

TestList::TestList(QWidget* parent) : QListView(parent), model_(this) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    // onClick is checked on each click and may be left empty.
    connect(this, &QAbstractItemView::clicked, this, [this] { if (onClick) onClick(); });
}

QString TestList::entryText(int row) const { return model_.data(model_.index(row), Qt::DisplayRole).toString(); }

int TestList::currentRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TestList::setCurrentRow(int row) { setCurrentIndex(model_.index(row)); }

bool TestList::isRowSelected(int row) const { return selectionModel()->isRowSelected(row, QModelIndex()); }

}  // namespace harvel
