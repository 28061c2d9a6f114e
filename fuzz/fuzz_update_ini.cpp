// Any bytes as update.ini, and what the update does with its values: reading
// never fails; the marker's address is always the web root followed by
// "Update.txt"; the FTP address the transfer window builds from Host and
// RemoteFile, when there is one, is "ftp://", a host without user
// information, and a path that decodes back to the remote file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "update/ftpdownload.h"
#include "update/updatesettings.h"

namespace {

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Every escape is "%" and two upper-case hexadecimal digits.
        if (i + 2 >= text.size()) std::abort();
        int value = 0;
        for (const char digit : text.substr(i + 1, 2)) {
            const std::size_t at = std::string_view("0123456789ABCDEF").find(digit);
            if (at == std::string_view::npos) std::abort();
            value = value * 16 + int(at);
        }
        out += char(value);
        i += 2;
    }
    return out;
}

void checkFtpAddress(const harvel::update::UpdateSettings& settings) {
    // The transfer window's boxes, filled from the settings.
    const std::string remote = settings.remoteFile.trimmed().toStdString();
    const auto url = harvel::update::ftpUrlOfBoxes(settings.host.trimmed().toStdString(), remote);
    if (!url) return;
    if (url->rfind("ftp://", 0) != 0) std::abort();
    const std::size_t pathStart = url->find('/', 6);
    if (pathStart == std::string::npos || pathStart == 6) std::abort();
    for (const char c : url->substr(6, pathStart - 6))
        if (c == '@' || c == '%' || c == '?' || c == '#') std::abort();
    for (const unsigned char c : *url)
        if (c <= ' ' || c >= 0x7f) std::abort();
    if (percentDecoded(url->substr(pathStart + 1)) != remote) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // In memory where the system offers it: a file on disk per input is ten
    // times slower.
    static QTemporaryDir folder(QDir("/dev/shm").exists() ? "/dev/shm/fuzz_update_ini-XXXXXX"
                                                          : QDir::tempPath() + "/fuzz_update_ini-XXXXXX");
    const QString path = folder.filePath("update.ini");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const harvel::update::UpdateSettings settings = harvel::update::readUpdateSettings(path);
    if (!settings.markerUrl().startsWith(settings.webRoot) || !settings.markerUrl().endsWith("Update.txt")) std::abort();
    if (settings.complete()) checkFtpAddress(settings);
    return 0;
}
