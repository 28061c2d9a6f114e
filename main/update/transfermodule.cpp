// The entry point of the transfer library (libharvel_transfer.so): the
// table of its functions, read by transferFunctions().
#include "update/transferlibrary.h"

namespace {

// The marker check as the update runs it, without the fuzzers' hook.
harvel::update::MarkerResult checkMarkerFor(const std::string& url, const harvel::update::MarkerLimits& limits,
                                            const std::atomic<bool>* cancelled) {
    return harvel::update::checkMarker(url, limits, cancelled);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const harvel::update::TransferFunctions* harvelTransferFunctions() {
    static const harvel::update::TransferFunctions table{
        harvel::update::kTransferInterfaceVersion,
        &checkMarkerFor,
        &harvel::update::runDownload,
        &harvel::update::verifyFile,
    };
    return &table;
}
