// A report printed into a PDF file and read back with poppler: the words
// with their boxes (pdftotext -bbox) and the page as pixels (pdftoppm).
#pragma once

#include <QImage>
#include <QPointF>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "chart/surface.h"

namespace harvel::test {

struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the page's top left
    double height() const { return yMax - yMin; }
};

// The page geometry every test printer gets: A4 portrait, 10 mm margins.
constexpr double kA4WidthPt = 595.276, kA4HeightPt = 841.89, kMarginPt = 10 / 25.4 * 72;

inline void setUpTestPrinter(QPrinter& printer, const QString& pdfPath) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// Page points of a point of a user scale that spans the printable area.
inline QPointF pagePoint(double x, double y, double left, double top, double right, double bottom) {
    const double width = kA4WidthPt - 2 * kMarginPt, height = kA4HeightPt - 2 * kMarginPt;
    return {kMarginPt + (x - left) / (right - left) * width, kMarginPt + (y - top) / (bottom - top) * height};
}
inline QPointF textScalePoint(double x, double y) { return pagePoint(x, y, 4, 32, 16, -5); }
inline QPointF chartScalePoint(double x, double y) { return pagePoint(x, y, 2, 42, 17, -5); }

inline bool runTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    // A bound so that a broken tool cannot hang the test; never a measure.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline std::vector<PdfWord> pdfWords(const QString& pdf) {
    const QString html = pdf + ".html";
    std::vector<PdfWord> words;
    if (!runTool("pdftotext", {"-bbox", pdf, html})) return words;
    QFile f(html);
    if (!f.open(QIODevice::ReadOnly)) return words;
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString w = m.captured(5);
        w.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
        words.push_back({w.toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

// The page rendered without anti-aliasing, so that every pixel has exactly
// one of the colours drawn.
inline QImage pdfImage(const QString& pdf, int dpi) {
    const QString base = pdf + QString(".%1").arg(dpi);
    if (!runTool("pdftoppm", {"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-png", "-singlefile",
                              pdf, base}))
        return {};
    return QImage(base + ".png");
}

// A word with this text whose top-left corner lies at `at` (page points);
// `leadingBlank` allows for a blank printed before the word.
inline const PdfWord* wordAt(const std::vector<PdfWord>& words, const std::string& text, QPointF at,
                             bool leadingBlank = false, double tolerance = 2.5) {
    for (const PdfWord& w : words) {
        if (w.text != text) continue;
        const double dx = w.xMin - at.x();
        const bool xFits = leadingBlank ? dx > -tolerance && dx < tolerance + 4 : std::fabs(dx) < tolerance;
        if (xFits && std::fabs(w.yMin - at.y()) < tolerance) return &w;
    }
    return nullptr;
}

inline int wordCount(const std::vector<PdfWord>& words, const std::string& text) {
    int n = 0;
    for (const PdfWord& w : words) n += w.text == text;
    return n;
}

// Pixels of exactly colour `c` inside a rectangle given in page points.
inline int pixelsOf(const QImage& image, chart::Colour c, QPointF topLeft, QPointF bottomRight, int dpi) {
    const QRgb want = qRgb(chart::redOf(c), chart::greenOf(c), chart::blueOf(c));
    const double k = dpi / 72.0;
    int n = 0;
    for (int y = int(topLeft.y() * k); y <= int(bottomRight.y() * k); ++y)
        for (int x = int(topLeft.x() * k); x <= int(bottomRight.x() * k); ++x)
            if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++n;
    return n;
}

}  // namespace harvel::test
