/*
 * Lists one row per sample of a shared recording, building each row's text only when the view asks
 * for it.
 */
#include "hrinput/samplelist.h"

namespace harvel::hrinput {

void SampleListModel::show(std::shared_ptr<const HrmRecording> recording) {
    // The reset brackets the swap, so views drop the old rows before the old recording may be
    // released.
    beginResetModel();
    recording_ = std::move(recording);
    endResetModel();
}

int SampleListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !recording_) return 0;
    return static_cast<int>(recording_->samples.size());
}

QString SampleListModel::line(int row) const {
    // An invalid row gives an empty text rather than reading past the samples.
    if (!recording_ || row < 0 || row >= rowCount()) return {};
    return QString::fromStdString(recording_->listLine(static_cast<std::size_t>(row)));
}

QVariant SampleListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return line(index.row());
}

}  // namespace harvel::hrinput
