// Tutorel, the help-book viewer. For now it loads its two embedded images
// (the system files and the book) and ends: status 0 when both load, else the
// error's text on standard error and status 1.
#include <cstdio>

#include "storage/resources.h"

int main() {
    try {
        tutorel::Mfs systemImage;
        tutorel::Mfs bookImage;
        tutorel::loadSystemImage(systemImage);
        tutorel::loadBookImage(bookImage);
        return 0;
    } catch (const tutorel::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
