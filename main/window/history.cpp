/*
 * Builds the history table inside its frame: a grid of bordered cells laid out column by column
 * from a fixed list of designer positions. Value columns have six rows and per-cent columns have
 * five, starting one row lower. A private frame subclass paints the frame's caption so that each
 * heading stands over the top cell of its column. show() copies the evaluation's history texts
 * into the cells and clear() empties them, while each date cell narrows its font whenever its text
 * changes.
 */
#include "window/history.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <map>

#include "core/disciplines.h"
#include "evaluation/evaluation.h"
#include "window/layout.h"
#include "window/text.h"

namespace harvel {

using namespace layout;

namespace {

// The history frame: its caption heads the table, each heading over its
// column, whatever the width of the font.
class HistoryFrame : public Frame {
public:
    using Frame::Frame;
    // Filled by the constructor with one top cell per column, in the order of the column list; the
    // caption is matched to these by index, so the first heading goes over the date column.
    std::vector<QWidget*> columns;  // the top cell of each column, left to right

protected:
    // The caption's headings stand over their columns.
    void paintCaption(QPainter& painter, QStyleOptionGroupBox& option) override {
        // Only the label band's vertical extent is used; the horizontal place of each heading
        // comes from its column, not from the style's label rectangle.
        const QRect band = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        // A caption colour that was never set is invalid, so the palette's text colour is used
        // instead.
        painter.setPen(captionColour().isValid() ? captionColour() : palette().color(QPalette::WindowText));
        ColumnSpans spans;
        // The cells are children of this frame, so their x and width are already in the painter's
        // coordinates and follow any later move.
        for (const QWidget* c : columns) spans.emplace_back(c->x(), c->x() + c->width());
        drawHeadings(painter, headingsOf(title()), spans, band.top(), band.height());
    }
};

// A date with its time of day is wider than its cell in most fonts: the
// cell narrows its font until the whole text fits.
void fitDate(Label* cell) {
    // Starts from the parent's font on every call, so repeated changes never compound the
    // narrowing.
    QFont f = cell->parentWidget()->font();
    // Two pixels are kept free inside the cell's contents.
    const int room = cell->contentsRect().width() - 2;
    // Condensed stretch comes first, then the size drops by a quarter point while the text is
    // still too wide; from 9 points it goes 8.75, 8.5 and so on, and never goes below 5.
    if (QFontMetrics(f).horizontalAdvance(cell->text()) > room) f.setStretch(QFont::Condensed);
    while (f.pointSizeF() > 5 && QFontMetrics(f).horizontalAdvance(cell->text()) > room)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    cell->setFont(f);
}

}  // namespace

HistoryPanel::HistoryPanel(QWidget* c) : QObject(c) {
    auto* table = new HistoryFrame(c);
    // The HistoryFrame is handed in as the frame to place, so frame_ and table are the same widget
    // and the cells below are its children.
    frame_ = layout::frame(c, "Frame4", kRecoveryHeader, 5340, 30, 9645, 4695, table);
    frame_->setCaptionColour(kRed);
    // left is the column's left edge in twips; percent picks five rows, the per-cent colour and
    // the lower first row.
    struct Column { const char* name; int left; bool percent; };
    const Column columns[] = {
        {"datex", 60, false},  {"labelx", 1230, false}, {"V200P", 1770, true}, {"Vla2", 2280, false},
        {"Vla2P", 2820, true}, {"VLA4", 3330, false},   {"Vla4P", 3870, true}, {"Hr2x", 4380, false},
        {"Hr2P", 4920, true},  {"Hr4x", 5430, false},   {"Hf4P", 5970, true},  {"Hr5", 6480, false},
        {"H5p", 7020, true},   {"Hr10", 7530, false},   {"H10p", 8070, true},  {"Hr20", 8580, false},
        {"H20p", 9120, true},
    };
    // Each name maps to the first element of its member array, so [k] writes row k; at() throws
    // for a name missing from this map.
    const std::map<QString, Label**> cellsOf = {
        {"datex", dates_.data()},
        {"labelx", speedAt200_.data()},
        {"Vla2", speedAt2_.data()},
        {"VLA4", speedAt4_.data()},
        {"Hr2x", heartRateAt2_.data()},
        {"Hr4x", heartRateAt4_.data()},
        {"Hr5", heartRateAt5_.data()},
        {"Hr10", heartRateAt10_.data()},
        {"Hr20", heartRateAt20_.data()},
        {"V200P", speedAt200Percent_.data()},
        {"Vla2P", speedAt2Percent_.data()},
        {"Vla4P", speedAt4Percent_.data()},
        {"Hr2P", heartRateAt2Percent_.data()},
        {"Hf4P", heartRateAt4Percent_.data()},
        {"H5p", heartRateAt5Percent_.data()},
        {"H10p", heartRateAt10Percent_.data()},
        {"H20p", heartRateAt20Percent_.data()},
    };
    for (const auto& col : columns) {
        const int count = col.percent ? 5 : 6;
        const QString name = col.name;
        for (int k = 0; k < count; ++k) {
            // Per-cent rows start 300 twips lower, so per-cent row k sits beside value row k+1:
            // per-cent row 0 at 540 equals value row 1 at 240 + 300.
            const int top = (col.percent ? 540 : 240) + 300 * k;
            const int width = name == "datex" ? 1155 : (col.percent ? 495 : 525);
            // Dates are always left-aligned, and the Hf4P and H5p cells are left-aligned from
            // their second row on; every other cell is centred.
            const bool left = name == "datex" || ((name == "Hf4P" || name == "H5p") && k >= 1);
            // Object names take the form name(k), for instance "Vla2(3)".
            cellsOf.at(name)[k] = cell(frame_, QStringLiteral("%1(%2)").arg(name).arg(k), col.left, top, width, 255,
                                       col.percent ? kCellPercent : kWhite,
                                       left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        }
        table->columns.push_back(cellsOf.at(name)[0]);
    }
    // Every later change of a date's text refits its font.
    for (Label* date : dates_) date->onChange = [date] { fitDate(date); };
}

void HistoryPanel::setHeader(const QString& caption) { frame_->setCaption(caption); }

// Each list in the history table is indexed up to the column's length, six entries for value
// columns and five for per-cent columns.
void HistoryPanel::show(const evaluation::HistoryTable& h) {
    auto fill = [](const auto& cells, const auto& texts) {
        for (std::size_t k = 0; k < cells.size(); ++k) cells[k]->setCaption(qstr(texts[k]));
    };
    fill(dates_, h.dates);
    fill(speedAt200_, h.speedAt200);
    fill(speedAt2_, h.speedAt2);
    fill(speedAt4_, h.speedAt4);
    fill(heartRateAt2_, h.heartRateAt2);
    fill(heartRateAt4_, h.heartRateAt4);
    fill(heartRateAt5_, h.heartRateAt5);
    fill(heartRateAt10_, h.heartRateAt10);
    fill(heartRateAt20_, h.heartRateAt20);
    fill(speedAt200Percent_, h.speedAt200Percent);
    fill(speedAt2Percent_, h.speedAt2Percent);
    fill(speedAt4Percent_, h.speedAt4Percent);
    fill(heartRateAt2Percent_, h.heartRateAt2Percent);
    fill(heartRateAt4Percent_, h.heartRateAt4Percent);
    fill(heartRateAt5Percent_, h.heartRateAt5Percent);
    fill(heartRateAt10Percent_, h.heartRateAt10Percent);
    fill(heartRateAt20Percent_, h.heartRateAt20Percent);
}

// Six rows for the value columns, then five for the per-cent columns.
void HistoryPanel::clear() {
    for (int k = 0; k < 6; ++k)
        for (Label* l : {speedAt200_[k], dates_[k], speedAt4_[k], speedAt2_[k], heartRateAt2_[k], heartRateAt4_[k],
                         heartRateAt5_[k], heartRateAt10_[k], heartRateAt20_[k]})
            l->setCaption("");
    for (int k = 0; k < 5; ++k)
        for (Label* l : {speedAt200Percent_[k], speedAt4Percent_[k], speedAt2Percent_[k], heartRateAt2Percent_[k],
                         heartRateAt4Percent_[k], heartRateAt5Percent_[k], heartRateAt10Percent_[k],
                         heartRateAt20Percent_[k]})
            l->setCaption("");
}

// Empty once clear() has run.
QString HistoryPanel::firstDate() const { return dates_[0]->caption(); }

}  // namespace harvel
