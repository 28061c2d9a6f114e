// Any bytes as update.ini: reading the update settings never fails, and the
// marker's address is always the web root followed by "Update.txt".
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "update/updatesettings.h"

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
    return 0;
}
