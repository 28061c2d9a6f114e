#include "report/printlibrary.h"

#include "core/programlibrary.h"
#include "dialogs/dialogs.h"

namespace harvel::report {

const PrintFunctions* loadPrintLibrary(const std::string& path) {
    return loadLibraryTable<PrintFunctions>(path, kPrintEntryName, [](const PrintFunctions& functions) {
        return functions.interfaceVersion == kPrintInterfaceVersion && functions.makePrinter &&
               functions.deletePrinter && functions.printReport && functions.printDialog && functions.abandonDocument;
    });
}

const PrintFunctions* printFunctions() {
    // Only the window's thread prints.
    static const PrintFunctions* const functions = [] {
        const std::string folder = programFolder();
        const PrintFunctions* loaded = folder.empty() ? nullptr : loadPrintLibrary(folder + kPrintLibraryName);
        if (loaded) setPrintDialogRunner(loaded->printDialog);
        return loaded;
    }();
    return functions;
}

}  // namespace harvel::report
