// Any bytes as the web server's answer to the request for "Update.txt",
// from a socket on 127.0.0.1 that answers on the check's thread: it ends within
// its time limit with one of its three verdicts, and says available only
// for an answer whose status line is a well-formed 2xx.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "main/update/answeringsocket.h"
#include "update/marker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel::update;
    static harvel::test::AnsweringSocket server;
    const MarkerResult r = checkMarker(server.url(), {1000, 2000}, nullptr,
                                       [&] { server.answer(reinterpret_cast<const char*>(data), size); });
    const std::string answer(reinterpret_cast<const char*>(data), size);
    const int status = statusOfLine(answer.substr(0, answer.find('\n')));
    if (r.status == MarkerStatus::Available && !(status >= 200 && status < 300)) std::abort();
    return 0;
}
