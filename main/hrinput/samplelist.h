// The import window's sample list: one line per sample of the shown
// recording, made when the view asks for it, so a day-long recording costs
// one row each and no widget items.
#pragma once

#include <QAbstractListModel>
#include <memory>

#include "hrinput/hrm.h"

namespace harvel::hrinput {

class SampleListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows the samples of `recording` (nullptr: an empty list).
    void show(std::shared_ptr<const HrmRecording> recording);
    void clear() { show(nullptr); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The list line of row `row`.
    QString line(int row) const;

private:
    std::shared_ptr<const HrmRecording> recording_;
};

}  // namespace harvel::hrinput
