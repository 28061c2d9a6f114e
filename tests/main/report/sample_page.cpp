// Prints the report of the sample test (three frozen tests) into a PDF file,
// for the rendered sample page kept in the repository (scripts/report-sample.sh).
//   report_sample_page <file.pdf>
#include <QApplication>
#include <QPrinter>
#include <cstdio>
#include <cstdlib>

#include "report/print.h"
#include "support/pdfpage.h"
#include "support/reportsample.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: report_sample_page <file.pdf>\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QPrinter printer(QPrinter::HighResolution);
    harvel::test::setUpTestPrinter(printer, QString::fromLocal8Bit(argv[1]));
    const harvel::report::PrintOutcome outcome = printReport(printer, harvel::test::sampleContent(3));
    if (!outcome.printed) {
        std::fprintf(stderr, "%s\n", outcome.failure.toUtf8().constData());
        return 1;
    }
    return 0;
}
