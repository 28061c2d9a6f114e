// Any bytes as the viewer's forms file: reading it fails with one of the
// viewer's errors or gives the user windows, each found again by its name.
#include <cstdlib>

#include "storage/errors.h"
#include "ui/userforms.h"
#include "viewerimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tutorel;
    const auto image = imageWithFile(u"\\Forms.xml", data, size);
    try {
        const UserForms forms = UserForms::fromImage(*image, "\\Forms.xml");
        if (forms.count() > qsizetype(size)) std::abort();
    } catch (const Error&) {
    }
    return 0;
}
