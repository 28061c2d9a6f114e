// Print to the PDF file written, for one test and for six frozen tests,
// against its floor: a bare function that draws the same page's texts, lines
// and circles with the same fonts and pens straight into a QPdfWriter (the
// page recorded once beforehand). The two run in turn, round by round, and
// the ratio of their medians, of their minimums and the median of the
// rounds' ratios are printed. The same page on the screen form of the
// drawing surface (an image of the chart's size) is timed alongside.
//   report_bench [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "median.h"
#include "chart/paper.h"
#include "chart/screen.h"
#include "chart/surface.h"
#include "report/print.h"
#include "support/pdfpage.h"
#include "support/reportsample.h"

namespace {

// One drawing call of the page as the paper form made it, in device units.
struct PageCall {
    enum Kind { Line, Ellipse, Text } kind;
    QPointF a, b;        // line ends; the ellipse's centre and radii; the text's baseline start
    QPen pen;
    QBrush brush;
    QFont font;
    QString words;
};

// The paper form of the surface that also notes every call it makes on its
// painter, with the painter's pen, brush and font as it drew.
class NotingPaper : public harvel::chart::PaperBackend {
public:
    NotingPaper(QPainter& painter, QSizeF area, double dpi) : PaperBackend(painter, area, dpi), painter_(painter) {}
    std::vector<PageCall> calls;

    void line(harvel::chart::DevicePoint a, harvel::chart::DevicePoint b, const harvel::chart::Pen& pen) override {
        PaperBackend::line(a, b, pen);
        if (pen.drawStyle == 5 || (a.x == b.x && a.y == b.y)) return;
        calls.push_back({PageCall::Line, {a.x, a.y}, {b.x, b.y}, painter_.pen(), {}, {}, {}});
    }
    void point(harvel::chart::DevicePoint p, const harvel::chart::Pen& pen) override {
        PaperBackend::point(p, pen);
        const double r = std::max(pen.width, 1) * dpiUnit() / 2.0;
        calls.push_back({PageCall::Ellipse, {p.x, p.y}, {r, r}, painter_.pen(), painter_.brush(), {}, {}});
    }
    void circle(harvel::chart::DevicePoint c, double rx, double ry, const harvel::chart::Pen& pen,
                const harvel::chart::Fill& fill) override {
        PaperBackend::circle(c, rx, ry, pen, fill);
        calls.push_back({PageCall::Ellipse, {c.x, c.y}, {rx, ry}, painter_.pen(), painter_.brush(), {}, {}});
    }
    void text(harvel::chart::DevicePoint topLeft, const std::string& words, harvel::chart::Colour colour,
              const harvel::chart::Font& font) override {
        PaperBackend::text(topLeft, words, colour, font);
        const QFontMetricsF metrics(painter_.font(), painter_.device());
        calls.push_back({PageCall::Text, {topLeft.x, topLeft.y + metrics.ascent()}, {}, painter_.pen(), {},
                         painter_.font(), QString::fromStdString(words)});
    }

private:
    double dpiUnit() const { return painter_.device()->logicalDpiX() / kPenDotsPerInch; }
    QPainter& painter_;
};

constexpr int kPdfResolution = 1200;  // a high-resolution printer's PDF

void setUpWriter(QPdfWriter& pdf) {
    pdf.setResolution(kPdfResolution);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// The page's calls as the report makes them, noted once.
std::vector<PageCall> notedPage(const harvel::report::ReportContent& content, const QString& scratch) {
    QPdfWriter pdf(scratch);
    setUpWriter(pdf);
    QPainter painter(&pdf);
    const QSizeF area = pdf.pageLayout().paintRectPixels(pdf.resolution()).size();
    NotingPaper paper(painter, area, pdf.resolution());
    harvel::chart::Surface page(paper);
    harvel::report::drawReport(page, content);
    painter.end();
    return paper.calls;
}

// The floor: the same calls drawn into a PDF by a bare program.
void drawFloor(const std::vector<PageCall>& calls, const QString& file) {
    QPdfWriter pdf(file);
    setUpWriter(pdf);
    QPainter painter(&pdf);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PageCall& c : calls) {
        painter.setPen(c.pen);
        switch (c.kind) {
        case PageCall::Line: painter.drawLine(c.a, c.b); break;
        case PageCall::Ellipse:
            painter.setBrush(c.brush);
            painter.drawEllipse(c.a, c.b.x(), c.b.y());
            break;
        case PageCall::Text:
            painter.setFont(c.font);
            painter.drawText(c.a, c.words);
            break;
        }
    }
    if (!painter.end()) std::exit(1);
}

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    QTemporaryDir dir;
    std::printf("rounds %d, print and floor in turn\n", rounds);

    for (int tests : {1, 6}) {
        const harvel::report::ReportContent content = harvel::test::sampleContent(tests);
        const QString pdf = dir.filePath(QString("report%1.pdf").arg(tests));
        const QString floorPdf = dir.filePath(QString("floor%1.pdf").arg(tests));
        const std::vector<PageCall> calls = notedPage(content, dir.filePath("noted.pdf"));
        std::vector<double> printed, floor, ratios, onScreen;
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer t;
            // Alternate which side goes first, so neither always meets a
            // cache the other left warm.
            for (int side = 0; side < 2; ++side) {
                t.start();
                if ((side + r) % 2 == 0) {
                    QPrinter printer(QPrinter::HighResolution);
                    harvel::test::setUpTestPrinter(printer, pdf);
                    if (!harvel::report::printReport(printer, content).printed) std::exit(1);
                    printed.push_back(ms(t));
                } else {
                    drawFloor(calls, floorPdf);
                    floor.push_back(ms(t));
                }
            }
            ratios.push_back(printed.back() / floor.back());
            t.start();
            harvel::chart::ScreenBackend screen;
            harvel::chart::Surface surface(screen);
            harvel::report::drawReport(surface, content);
            onScreen.push_back(ms(t));
        }
        std::printf("%d test(s), %zu drawing calls\n", tests, calls.size());
        std::printf("  Print to PDF file written   median %8.2f ms  min %8.2f ms\n", median(printed), fastest(printed));
        std::printf("  floor (bare QPdfWriter)     median %8.2f ms  min %8.2f ms\n", median(floor), fastest(floor));
        std::printf("  ratio: of medians %.2f, of minimums %.2f, median of rounds %.2f\n",
                    median(printed) / median(floor), fastest(printed) / fastest(floor), median(ratios));
        std::printf("  the page on the screen form median %8.2f ms  min %8.2f ms\n", median(onScreen), fastest(onScreen));
        // The same page both ways: files of about one size.
        std::printf("  files: printed %lld bytes, floor %lld bytes\n", static_cast<long long>(QFileInfo(pdf).size()),
                    static_cast<long long>(QFileInfo(floorPdf).size()));
    }
    return 0;
}
