// The snapshot of the test on show and what is made of it, without a window:
// the calculation's inputs, the report's content and the stored form.
#include <QtTest>
#include <algorithm>

#include "evaluation/evaluation.h"
#include "support/evaluationaccess.h"
#include "window/testsheet.h"

using namespace harvel;

namespace {

// A speed test of four steps as the panels would hold it.
TestSheet fourSteps() {
    // All values are texts, as the panels hold them. The sheet holds four steps and nothing else
    // is ticked.
    TestSheet t;
    t.name = "Blue Horizon Star";
    t.breed = "Standardbred";
    t.age = "5";
    t.sex = "Gelding";
    t.stable = "Solvalla";
    t.trainer = "Anna Berg";
    t.maxHeartRate = "220";
    t.disciplineCaption = "Trav";
    t.discipline = "Trav";
    // Each row is lactate, heart rate, pace and speed in m/s. The first three go into steps and
    // the fourth into speedsInMs.
    const char* steps[4][4] = {{"1.2", "152", "2.10", "7.9"}, {"2.4", "171", "1.55", "10.7"},
                               {"6.8", "193", "1.40", "11.9"}, {"9.1", "201", "1.35", "12.3"}};
    for (int i = 0; i < 4; ++i) {
        t.steps[static_cast<std::size_t>(i)] = {steps[i][0], steps[i][1], steps[i][2]};
        t.speedsInMs[static_cast<std::size_t>(i)] = steps[i][3];
    }
    t.comments = "FIRST LINE\nSECOND";
    t.probeSpeed = "8.05";
    // Only three style boxes are held. The calculation reads its lactate colour from Text44, while
    // the report reads Text34.
    t.styleTexts = {{"Text44", "5"}, {"Text34", "11"}, {"Text22", "3"}};
    return t;
}

}  // namespace

class TestSheetTest : public QObject {
    Q_OBJECT
private slots:
    void theCalculationReadsTheSheet() {
        TestSheet t = fourSteps();
        // Ticking heart-rate-only is what turns lactateShown off in the inputs.
        t.heartRateOnly = true;
        t.freezeValue = 1;
        t.shown.loadedDate = "2024-05-01";
        const evaluation::CalcInputs in = calcInputsOf(t);
        QCOMPARE(QString::fromStdString(in.steps[3].heartRate), QString("201"));
        QCOMPARE(QString::fromStdString(in.speedsInMs[2]), QString("11.9"));
        // The inputs have slots beyond the sheet's four steps, and those slots stay empty.
        QCOMPARE(QString::fromStdString(in.steps[5].lactate), QString());
        QVERIFY(!in.lactateShown);
        QCOMPARE(in.freezeValue, 1);
        QCOMPARE(QString::fromStdString(in.style.lactateColour), QString("5"));
        QCOMPARE(QString::fromStdString(in.style.curvePenWidth), QString("3"));
        // A style box the sheet does not hold comes through as an empty string, not as a form
        // default.
        QCOMPARE(QString::fromStdString(in.style.heartRateColour), QString());  // a box the sheet does not hold
        QCOMPARE(QString::fromStdString(in.loadedTestDate), QString("2024-05-01"));
    }

    void theReportTakesTheHistoryFromTheEvaluation() {
        const TestSheet t = fourSteps();
        evaluation::Evaluation ev;
        // The history is written straight into the evaluation, so the report can only have taken
        // these values from it.
        evaluation::HistoryTable& history = evaluation::EvaluationTestAccess{ev}.history();
        history.speedAt200[0] = "2:04";
        history.heartRateAt4Percent[1] = "-3";
        const report::ReportContent c = reportContentOf(t, ev);
        QCOMPARE(QString::fromStdString(c.history.speedAt200[0]), QString("2:04"));
        QCOMPARE(QString::fromStdString(c.history.heartRateAt4Percent[1]), QString("-3"));
        QCOMPARE(QString::fromStdString(c.identity.trainer), QString("Anna Berg"));
        QCOMPARE(QString::fromStdString(c.style.lactateColour), QString("11"));
        QCOMPARE(QString::fromStdString(c.probe.speed), QString("8.05"));
        // fourSteps sets no freeze value, so the report shows the box unticked.
        QVERIFY(!c.freezeTicked);
    }

    void theFormStoresTheCountedSteps_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stored");
        // Counts below three or above six store no steps, and three to six store exactly the count
        // given.
        QTest::newRow("no calculation") << 0 << 0;
        QTest::newRow("two steps") << 2 << 0;
        QTest::newRow("three steps") << 3 << 3;
        QTest::newRow("four steps") << 4 << 4;
        QTest::newRow("six steps") << 6 << 6;
        QTest::newRow("seven") << 7 << 0;
    }
    void theFormStoresTheCountedSteps() {
        QFETCH(int, count);
        QFETCH(int, stored);
        const records::StoredRow row = storedRowOf(fourSteps(), count, "2024-05-01 10:00:00", "2024-05-01");
        // A field's stored text; "<none>" for a field without a value.
        auto fieldText = [&row](records::Field f) {
            return QString::fromStdString(records::at(row, f).value_or("<none>"));
        };
        // The stored steps: three values each, joined by single blanks.
        const std::string data = records::at(row, records::Field::Steps).value_or("");
        // The Steps field exists only when steps are stored.
        QCOMPARE(records::at(row, records::Field::Steps).has_value(), stored >= 3);
        // n blanks part n + 1 fields and an empty text counts as none; three stored steps, for
        // example, give 9 fields and 8 blanks.
        QCOMPARE(data.empty() ? 0 : int(std::count(data.begin(), data.end(), ' ')) + 1, 3 * stored);
        const records::DecodedSteps steps = records::decodeData(data);
        if (stored >= 3) {
            // rows[2] is the third step of fourSteps, so its lactate and pace must come back from
            // decoding unchanged.
            QCOMPARE(QString::fromStdString(steps.rows[2].lactate), QString("6.8"));
            QCOMPARE(QString::fromStdString(steps.rows[2].speed), QString("1.40"));
        }
        QCOMPARE(fieldText(records::Field::Discipline), QString("Trav"));
        // The comments keep their line break when stored.
        QCOMPARE(fieldText(records::Field::Comments), QString("FIRST LINE\nSECOND"));
        QCOMPARE(fieldText(records::Field::TakenAt), QString("2024-05-01 10:00:00"));
        QCOMPARE(fieldText(records::Field::DateText), QString("2024-05-01"));
    }
};

QTEST_GUILESS_MAIN(TestSheetTest)
#include "test_sheet_test.moc"
