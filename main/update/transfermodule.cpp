// The entry point of the transfer library (libharvel_transfer.so): the
// table of its functions, read by transferFunctions().
#include "update/transferlibrary.h"

extern "C" __attribute__((visibility("default"))) const harvel::update::TransferFunctions* harvelTransferFunctions() {
    static const harvel::update::TransferFunctions table{
        harvel::update::kTransferInterfaceVersion,
        &harvel::update::checkMarker,
        &harvel::update::runDownload,
        &harvel::update::verifyFile,
    };
    return &table;
}
