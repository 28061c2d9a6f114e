/*
 * Turns a TestSheet into the calculation's inputs, the report's content and the row to store,
 * converting each text to UTF-8 with str. Style values are copied through two tables that pair a
 * member pointer with a box's objectName. A box the sheet does not hold gives an empty string.
 * Text32, Text36, Text37 and Text59 appear in both tables, so the calculation and the page read
 * the same sheet text for them.
 */
#include "window/testsheet.h"

#include <utility>
#include <vector>

#include "window/text.h"

namespace harvel {

namespace {

// The style boxes the calculation reads.
const std::pair<std::string evaluation::StyleValues::*, const char*> kCalculationStyle[] = {
    {&evaluation::StyleValues::curvePenWidth, "Text22"},
    {&evaluation::StyleValues::circleRadius, "Text23"},
    {&evaluation::StyleValues::circlePenWidth, "Text24"},
    {&evaluation::StyleValues::gridPenWidth, "Text25"},
    {&evaluation::StyleValues::backgroundColour, "Text42"},
    {&evaluation::StyleValues::lactateColour, "Text44"},
    {&evaluation::StyleValues::heartRateColour, "Text45"},
    {&evaluation::StyleValues::speedAxisColour, "Text59"},
    {&evaluation::StyleValues::laterLactateColour, "Text43"},
    {&evaluation::StyleValues::laterHeartRateColour, "Text46"},
    {&evaluation::StyleValues::markFillStyle, "Text32"},
    {&evaluation::StyleValues::heartRateMarkFill, "Text36"},
    {&evaluation::StyleValues::lactateMarkFill, "Text37"},
};

// The Printer panel's boxes the page reads.
const std::pair<std::string report::PrinterStyle::*, const char*> kPrinterStyle[] = {
    {&report::PrinterStyle::lactateCurveWidth, "Text40"},
    {&report::PrinterStyle::lactateColour, "Text34"},
    {&report::PrinterStyle::heartRateLineWidth, "Text26"},
    {&report::PrinterStyle::heartRateColour, "Text30"},
    {&report::PrinterStyle::markSize, "Text27"},
    {&report::PrinterStyle::markWidth, "Text28"},
    {&report::PrinterStyle::lactateMarkColour, "Text31"},
    {&report::PrinterStyle::lactateMarkFill, "Text37"},
    {&report::PrinterStyle::heartRateMarkColour, "Text35"},
    {&report::PrinterStyle::heartRateMarkFill, "Text36"},
    {&report::PrinterStyle::markFillStyle, "Text32"},
    {&report::PrinterStyle::guideLineWidth, "Text38"},
    {&report::PrinterStyle::guideLineColour, "Text39"},
    {&report::PrinterStyle::gridColour, "Text33"},
    {&report::PrinterStyle::recoveryTimeColour, "Text59"},
};

}  // namespace

// The key is built from the Latin-1 box name, and a name missing from styleTexts gives an empty
// QString.
QString TestSheet::style(const char* box) const {
    const auto it = styleTexts.find(QString::fromLatin1(box));
    return it == styleTexts.end() ? QString() : it->second;
}

evaluation::CalcInputs calcInputsOf(const TestSheet& sheet) {
    evaluation::CalcInputs in;
    in.steps = sheet.steps;
    in.speedsInMs = sheet.speedsInMs;
    // Lactate counts as shown exactly when the lactate boxes are not hidden.
    in.lactateShown = !sheet.heartRateOnly;
    in.recovery = sheet.recovery;
    in.freezeValue = sheet.freezeValue;
    // Each entry's member pointer selects the StyleValues field that receives that box's text, so
    // adding a style value means only adding a table row.
    for (const auto& [value, box] : kCalculationStyle) in.style.*value = str(sheet.style(box));
    in.importedTest = sheet.shown.imported;
    in.live = sheet.shown.live;
    in.liveAxis = sheet.shown.liveAxis;
    in.discipline = str(sheet.discipline);
    in.loadedTestDate = str(sheet.shown.loadedDate);
    return in;
}

report::ReportContent reportContentOf(const TestSheet& sheet, const evaluation::Evaluation& ev) {
    report::ReportContent c;
    c.identity = {str(sheet.name), str(sheet.breed), str(sheet.age), str(sheet.sex), str(sheet.stable),
                  str(sheet.trainer)};
    c.maxHeartRate = str(sheet.maxHeartRate);
    for (std::size_t z = 0; z < sheet.zones.size(); ++z) c.zones[z] = str(sheet.zones[z]);
    c.comments = str(sheet.comments);
    // Only a freezeValue of exactly 1 counts as ticked.
    c.freezeTicked = sheet.freezeValue == 1;
    c.steps = sheet.steps;
    c.speedHeading = str(sheet.speedHeading);
    c.recovery = sheet.recovery;
    c.probe = {str(sheet.probeLactate), str(sheet.probeHeartRate), str(sheet.probeSpeed), str(sheet.probePace)};
    c.history = ev.history();
    // This uses the same member-pointer copy as the calculation, but over the Printer table and
    // into PrinterStyle.
    for (const auto& [value, box] : kPrinterStyle) c.style.*value = str(sheet.style(box));
    c.chart = report::chartOf(ev);
    return c;
}

records::StoredRow storedRowOf(const TestSheet& sheet, int testStepCount, const std::optional<std::string>& datum,
                               const std::string& exDatum) {
    using records::Field;
    records::StoredRow row;
    // set writes the UTF-8 text into the row's field. orBlank turns an empty text into a single
    // space, so that field is stored with a value.
    auto set = [&row](Field f, const QString& v) { records::at(row, f) = str(v); };
    auto orBlank = [](const QString& v) { return v.isEmpty() ? QString(" ") : v; };
    set(Field::Name, sheet.name);
    // The optional is stored as it is, so nullopt leaves the field without a value.
    records::at(row, Field::TakenAt) = datum;
    set(Field::Breed, sheet.breed);
    set(Field::Age, sheet.age);
    set(Field::Sex, sheet.sex);
    // An empty caption skips the write, leaving the field as the new row has it.
    if (!sheet.disciplineCaption.isEmpty()) set(Field::Discipline, sheet.disciplineCaption);
    records::at(row, Field::Picture) = records::bitmapToStore(str(sheet.testPicture), str(sheet.droppedPicture));
    set(Field::MaxHeartRate, orBlank(sheet.maxHeartRate));
    set(Field::Stable, orBlank(sheet.stable));
    set(Field::Trainer, orBlank(sheet.trainer));
    records::at(row, Field::DateText) = exDatum;
    // Steps are stored only for 3 to 6 counted steps. For example, a count of 4 encodes steps[0]
    // to steps[3], while 2 or 7 leaves the field unset, which also keeps the slice inside the
    // six-step array.
    if (testStepCount >= 3 && testStepCount <= 6)
        records::at(row, Field::Steps) =
            records::encodeData(std::vector<TestStep>(sheet.steps.begin(), sheet.steps.begin() + testStepCount));
    set(Field::Comments, orBlank(sheet.comments));
    return row;
}

}  // namespace harvel
