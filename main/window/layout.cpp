/*
 * Implements the layout helpers: factories that create a control, name it and place it from
 * designer twips through place(), plus helpers for tab order, deferred fonts and column headings.
 * headingsOf splits a caption at runs of three or more spaces, and drawHeadings centres each piece
 * over its column span. HeadingLabel uses both in its paint event, as do frames that paint their
 * own caption. The tab-order helpers walk the window's focus chain, backwards to find its last
 * stop and forwards to collect and move a panel's stops after a given widget.
 */
#include "window/layout.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace harvel::layout {

QFont fontOf(double points, bool bold) {
    // The style hint lets the platform pick another sans-serif family if the named one is not
    // installed.
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

namespace {

// A child of the watched widget, so it goes with the widget if it is never shown.
class FontOnShow : public QObject {
public:
    FontOnShow(QWidget* w, const QFont& font) : QObject(w), font_(font) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the first Show sets the font; the filter then deletes itself, and returning false
        // lets the event go on as usual.
        if (event->type() == QEvent::Show) {
            static_cast<QWidget*>(watched)->setFont(font_);
            deleteLater();
        }
        return false;
    }

private:
    QFont font_;
};

}  // namespace

void setFontWhenShown(QWidget* w, const QFont& font) {
    // An already visible widget gets the font at once, because no further Show event may come.
    if (w->isVisible()) {
        w->setFont(font);
        return;
    }
    new FontOnShow(w, font);
}

QWidget* lastTabStop(QWidget* window) {
    // The window's previous widget in the chain is the last one; stops without focus are skipped,
    // and the window itself comes back when there is no tab stop at all.
    QWidget* w = window->previousInFocusChain();
    while (w != window && w->focusPolicy() == Qt::NoFocus) w = w->previousInFocusChain();
    return w;
}

QList<QWidget*> tabStopsOf(QWidget* panel) {
    // The whole chain is walked: the panel itself need not stand just
    // before its controls (tab stops moved after it was made leave it behind).
    QList<QWidget*> stops;
    QWidget* window = panel->window();
    // Stops come in focus-chain order and include controls nested at any depth inside the panel.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus && panel->isAncestorOf(w)) stops << w;
    return stops;
}

void placeInTabOrder(QWidget* panel, QWidget* after) {
    // Does nothing for a null widget or the window itself, which is what lastTabStop returns when
    // the window has no stops yet.
    if (!after || after == panel->window()) return;
    for (QWidget* w : tabStopsOf(panel)) {
        // Each stop is chained after the previous one, so the panel keeps its own order right
        // after the given widget.
        QWidget::setTabOrder(after, w);
        after = w;
    }
}

// With no width, place() sizes the label to its caption; only an explicit width can be too narrow
// for it.
Label* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto* l = new Label(parent);
    l->setText(caption);
    place(l, name, left, top, width, height);
    // The platform's font may be wider than the designer's: never cut a caption.
    if (width > 0 && !caption.isEmpty() && l->sizeHint().width() > l->width()) l->resize(l->sizeHint().width(), l->height());
    return l;
}

Label* cell(QWidget* parent, const QString& name, int left, int top, int width, int height, const QColor& back,
            Qt::Alignment align) {
    // The caption is empty here, so the widening in label() never applies and the cell keeps
    // exactly the given size.
    auto* l = label(parent, name, QString(), left, top, width, height);
    l->setFrameShape(QFrame::Box);
    l->setBackColour(back);
    l->setAlignment(align);
    return l;
}

TextBox* box(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
             bool centred) {
    auto* t = new TextBox(parent);
    if (!text.isEmpty()) t->setText(text);  // a new box is empty
    if (centred) t->setAlignment(Qt::AlignCenter);
    return place(t, name, left, top, width, height);
}

Button* button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto* b = new Button(parent);
    b->setText(caption);
    return place(b, name, left, top, width, height);
}

Frame* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height,
             Frame* made) {
    // A supplied frame is used as is and keeps the parent it was made with.
    Frame* f = made ? made : new Frame(parent);
    f->setCaption(caption);
    // A frame hides what lies under it, as a panel opened over the window must.
    f->setAutoFillBackground(true);
    return place(f, name, left, top, width, height);
}

QWidget* swatch(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* w = new QWidget(parent);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kDarkBlue);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    return place(w, name, left, top, width, height);
}

void setTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

QStringList headingsOf(const QString& caption) {
    // Headings are parted by runs of three or more spaces; one or two spaces
    // stay inside a heading.
    QStringList headings;
    QString heading;
    qsizetype spaces = 0;
    // The caption is trimmed first, so leading or trailing spaces never yield an empty heading; an
    // empty caption gives an empty list.
    for (const QChar c : caption.trimmed()) {
        if (c == ' ') {
            ++spaces;
            continue;
        }
        // A run of three or more spaces closes the heading so far; "Very light         Light"
        // gives "Very light" and "Light", while "2  -  6" keeps its spaces.
        if (spaces >= 3) {
            headings << heading;
            heading.clear();
        } else if (spaces > 0) {
            heading += QString(spaces, ' ');
        }
        spaces = 0;
        heading += c;
    }
    if (!heading.isEmpty()) headings << heading;
    return headings;
}

void drawHeadings(QPainter& painter, const QStringList& headings, const ColumnSpans& columns, int top, int height) {
    const QFontMetrics metrics = painter.fontMetrics();
    // Headings without a column and columns without a heading are left out.
    const qsizetype count = std::min<qsizetype>(headings.size(), qsizetype(columns.size()));
    for (qsizetype i = 0; i < count; ++i) {
        const auto [left, right] = columns[std::size_t(i)];
        const int width = metrics.horizontalAdvance(headings[i]);
        // A heading narrower than its column is centred, and a wider one starts at the column's
        // left edge and runs on to the right; for a column from 100 to 160, a heading 40 wide
        // starts at 110 and one 80 wide at 100.
        const int x = std::max(left, left + (right - left - width) / 2);
        painter.drawText(QRect(x, top, width + 1, height), Qt::AlignLeft | Qt::AlignVCenter, headings[i]);
    }
}

QStringList HeadingLabel::lines() const {
    const QFontMetrics metrics(font());
    QStringList out;
    for (const QString& word : text().split(' ', Qt::SkipEmptyParts)) {
        // Greedy wrapping: a word goes onto the current line while the line stays within the
        // contents width, and a word wider than that gets a line of its own, unbroken.
        if (!out.isEmpty() && metrics.horizontalAdvance(out.last() + ' ' + word) <= contentsRect().width())
            out.last() += ' ' + word;
        else
            out << word;
    }
    return out;
}

void HeadingLabel::paintEvent(QPaintEvent* e) {
    const bool fits = QFontMetrics(font()).horizontalAdvance(text()) <= contentsRect().width();
    // Without columns, QLabel paints the text when it fits on one line or when word wrap is off.
    if (columns_.empty() && (fits || !wordWrap())) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    if (!columns_.empty()) {
        ColumnSpans spans;
        // The column controls are siblings of the label, so their spans are shifted by the label's
        // own x into its coordinates.
        for (const QWidget* c : columns_) spans.emplace_back(c->x() - x(), c->x() + c->width() - x());
        drawHeadings(painter, headingsOf(text()), spans, 0, height());
        return;
    }
    const QStringList shown = lines();
    const int lineHeight = fontMetrics().lineSpacing();
    const int textHeight = lineHeight * int(shown.size());
    // The block of lines is placed by vertical alignment: for a height of 40 and two lines of 15,
    // centring puts the first line at 5 and bottom alignment at 10.
    int top = (alignment() & Qt::AlignBottom) ? height() - textHeight
              : (alignment() & Qt::AlignVCenter) ? (height() - textHeight) / 2 : 0;
    for (const QString& line : shown) {
        painter.drawText(QRect(0, top, width(), lineHeight), int(alignment() & Qt::AlignHorizontal_Mask), line);
        top += lineHeight;
    }
}

HeadingLabel* heading(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                      int height) {
    // Unlike label(), the size is always taken as given, with no widening for a long caption.
    auto* l = new HeadingLabel(parent);
    l->setText(caption);
    return place(l, name, left, top, width, height);
}

}  // namespace harvel::layout
