// Any bytes as the viewer's Story.xml: reading it fails with one of the
// viewer's errors or gives a page sequence that every move walks without
// leaving it. Next goes on from the first element that carries the current
// page, so walking it from the first page ends at the end of the story or,
// when a page is listed twice, comes back to an element it has walked
// before; either way after at most one step per element.
#include <cstdlib>
#include <set>

#include "config/story.h"
#include "storage/errors.h"
#include "viewerimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tutorel;
    const auto image = imageWithFile(StoryLine::fileName, data, size);
    try {
        Story story(*image);
        story.first();
        std::set<const XmlNode*> walked;
        bool cameBack = false;  // a step went on from an earlier copy of its page
        while (!story.eof()) {
            const XmlNode* at = story.current();
            if (!StoryLine::isPage(at)) std::abort();
            if (!walked.insert(at).second) {
                // Only a page listed twice leads back.
                if (!cameBack) std::abort();
                break;
            }
            if (walked.size() > size) std::abort();  // more pages than bytes
            (void)story.page();
            (void)story.pageName();
            (void)story.searchable();
            const XmlNode* from = story.storyLine().findPage(story.page());
            if (from == nullptr) std::abort();
            cameBack = cameBack || from != at;
            story.next();
            const XmlNode* after = StoryLine::nextPage(from);
            // Past the last page the cursor stays on the element it went on from.
            if (story.current() != (after ? after : from) || story.eof() != (after == nullptr)) std::abort();
        }
        story.last();
        story.priorChapter(1);
        story.nextChapter(2);
        story.goToPage(story.page());
    } catch (const Error&) {
    }
    return 0;
}
