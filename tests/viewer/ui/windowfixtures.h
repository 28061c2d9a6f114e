// Stories, books and pages of the window tests (kept apart: raw texts would
// confuse the meta-object compiler).
#pragma once

#include <initializer_list>

#include "config/image.h"

namespace {

// The cover holds "lactate" but is marked searchable=False, so a search must skip it; the last
// page name holds markup.
const char* const kSearchStory = R"(<Book>
  <Cover page="\cover.htm" pagename="Cover" searchable=False/>
  <Page page="\steps.htm" pagename="Steps"/>
  <Page page="\zones.htm" pagename="Zones"/>
  <Page page="\curve.htm" pagename="<b>Curve</b>"/>
</Book>)";

// Only steps and curve hold the word as text: zones has it only inside a quoted attribute, which
// stripMarkup drops with the tag.
const std::initializer_list<tutorel::support::ImageFile> kSearchBook = {
    {"\\cover.htm", "<h1>Lactate</h1>"},
    {"\\steps.htm", "<p>Each step gives a <i>lactate</i> value.</p>"},
    {"\\zones.htm", "<p class=\"lactate\">Heart-rate zones</p>"},
    {"\\curve.htm", "<p>The LACTATE curve</p>"},
};

// Two sections share one id, "PAGES", the div without id and the span must not count, and
// "openPAGE" counts whatever its case.
const char* const kSectionsPage = R"(<html><body>
<div id="chapterPage"><h1>Lactate</h1><p>The first chapter</p></div>
<div id="chapterPage"><p>The second chapter</p></div>
<div id="PAGES">not a section</div>
<div>no id</div>
<span id="spanPage">not a div</span>
<div id="openPAGE">last</div>
</body></html>)";

}  // namespace
