// The history table: one row per calculated test (dates, labels, speeds at
// the thresholds, heart rates) and the per cents of each later test against
// the first. The frame also holds the search panel and the comments.
#pragma once

#include <QObject>
#include <array>

#include "window/controls.h"

namespace harvel {

namespace evaluation { struct HistoryTable; }

class HistoryPanel : public QObject {
    Q_OBJECT
public:
    explicit HistoryPanel(QWidget* client);

    Frame* tableFrame() const { return frame_; }
    void setHeader(const QString& caption);
    void show(const evaluation::HistoryTable& table);
    void clear();
    // The first row's date: the recording date of an imported test.
    QString firstDate() const;

private:
    template <std::size_t N> using Column = std::array<Label*, N>;
    Frame* frame_{};
    // Value columns (rows 1..6) and per-cent columns (beside rows 2..6).
    Column<6> dates_{}, speedAt200_{}, speedAt2_{}, speedAt4_{}, heartRateAt2_{}, heartRateAt4_{};
    Column<6> heartRateAt5_{}, heartRateAt10_{}, heartRateAt20_{};
    Column<5> speedAt200Percent_{}, speedAt2Percent_{}, speedAt4Percent_{}, heartRateAt2Percent_{};
    Column<5> heartRateAt4Percent_{}, heartRateAt5Percent_{}, heartRateAt10Percent_{}, heartRateAt20Percent_{};
};

}  // namespace harvel
