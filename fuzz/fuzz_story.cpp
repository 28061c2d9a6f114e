// Any bytes as the viewer's Story.xml: reading it fails with one of the
// viewer's errors or gives a page sequence that every move walks without
// leaving it, and that ends after at most one step per element.
#include <cstdlib>

#include "config/story.h"
#include "storage/errors.h"
#include "viewerimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tutorel;
    const auto image = imageWithFile(StoryLine::fileName, data, size);
    try {
        Story story(*image);
        story.first();
        for (std::size_t steps = 0; !story.eof(); ++steps) {
            if (steps > size) std::abort();  // more pages than bytes
            (void)story.page();
            (void)story.pageName();
            (void)story.searchable();
            story.next();
        }
        story.last();
        story.priorChapter(1);
        story.nextChapter(2);
        story.goToPage(story.page());
    } catch (const Error&) {
    }
    return 0;
}
