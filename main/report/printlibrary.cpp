/*
 * Finds and checks the print library's function table. Both loaders give isThisBuilds as the
 * acceptance test, so a table is used only when its version matches this build and all five
 * function pointers are set. printFunctions loads from the program folder once and keeps the
 * outcome, a null one included.
 */
#include "report/printlibrary.h"

#include "core/programlibrary.h"
#include "dialogs/dialogs.h"

namespace harvel::report {

namespace {

bool isThisBuilds(const PrintFunctions& functions) {
    return functions.interfaceVersion == kPrintInterfaceVersion && functions.makePrinter && functions.deletePrinter &&
           functions.printReport && functions.printDialog && functions.abandonDocument;
}

}  // namespace

const PrintFunctions* loadPrintLibrary(const std::string& path) {
    return loadLibraryTable<PrintFunctions>(path, kPrintEntryName, isThisBuilds);
}

const PrintFunctions* printFunctions() {
    // The static holds the first load's outcome, so a missing library is looked for once, and the
    // dialog runner is replaced at most once.
    static const PrintFunctions* const functions = [] {
        const PrintFunctions* loaded =
            loadProgramFolderTable<PrintFunctions>(kPrintLibraryName, kPrintEntryName, isThisBuilds);
        if (loaded) setPrintDialogRunner(loaded->printDialog);
        return loaded;
    }();
    return functions;
}

}  // namespace harvel::report
