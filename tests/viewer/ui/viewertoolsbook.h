// The small packed book of the toolbar tests: three pages in two chapters, a
// toolbar with every kind, two bookmarks, printable sections, an About
// window and splash settings (kept apart: raw texts would confuse the
// meta-object compiler).
#pragma once

#include "browsertest.h"
#include "pictures.h"

namespace {

// The buttons' places in the toolbar file.
enum : int {
    First = 0, Prior = 1, Next = 2, Last = 3, PriorChapter = 5, NextChapter = 6, Back = 7, Forward = 8,
    Search = 9, FontSize = 10, Favourites = 11, Print = 12, Copy = 13, Refresh = 14, Home = 15, About = 16,
    Exit = 17,
};

inline QByteArray toolsPage(const char* title, const char* body) { return tutorel::test::bookPage(title, body); }

const tutorel::test::Files kToolsBook = {
    {"p1.htm", toolsPage("one", "<p>outside the section</p><div id=\"introPage\"><h1>Intro</h1>"
                                "<p><a id=\"toMeasure\" href=\"#measure\">How</a></p>"
                                "<p id=\"measure\">Lactate is measured after every step.</p></div>"
                                "<div id=\"summaryPAGE\">Summary</div><div id=\"PAGES\">no section</div>")},
    {"p2.htm", toolsPage("two", "<p class=\"lactate\">Heart rates only.</p>")},
    {"p3.htm", toolsPage("three", "<p>The <b>LACTATE</b> curve.</p>")},
    {"about.htm", toolsPage("about", "<p>About this book</p>")},
};

inline const char* const kToolButtonsXml = R"(<ToolBar>
  <Images>
    <Img Name="arrow" Path="pics\arrow.bmp"/>
    <Img Name="meta" Path="pics\drawing.wmf"/>
  </Images>
  <Buttons>
    <Btn Kind=3 Caption="First" Image="arrow"/>
    <Btn Kind=4 Caption="Prior" Image="arrow"/>
    <Btn Kind=5 Caption="Next" Image="arrow"/>
    <Btn Kind=6 Caption="Last" Image="meta"/>
    <Btn Kind=0/>
    <Btn Kind=7 Caption="Chapter back"/>
    <Btn Kind=8 Caption="Chapter on"/>
    <Btn Kind=1 Caption="Back"/>
    <Btn Kind=2 Caption="Forward"/>
    <Btn Kind=12 Caption="Search"/>
    <Btn Kind=11 Caption="Text size"/>
    <Btn Kind=13 Caption="Favourites">
      <Mark caption="The third page" url="mfs:\p3.htm"/>
      <Mark caption="Outside" url="https://example.org/" NewWindow=True/>
    </Btn>
    <Btn Kind=14 Caption="Print"/>
    <Btn Kind=15 Caption="Copy"/>
    <Btn Kind=16 Caption="Refresh"/>
    <Btn Kind=17 Caption="Home"/>
    <Btn Kind=9 Caption="About"/>
    <Btn Kind=10 Caption="Close"/>
  </Buttons>
</ToolBar>)";

// Bookmarks for the main browser that lead outside the book.
inline const char* const kOutsideBookmarksXml = R"(<ToolBar><Buttons><Btn Kind=13 Caption="Favourites">
  <Mark caption="web" url="https://example.org/"/>
  <Mark caption="mail" url="mailto:vet@example.org" NewWindow=False/>
  <Mark caption="file" url="file:///etc/passwd"/>
  <Mark caption="share" url="smb://example.org/share"/>
</Btn></Buttons></ToolBar>)";

inline const char* const kToolsSystemXml = R"(<System Forms="Forms.xml" ToolButtons="toolbar\ToolButtons.xml">
  <toolbar ToolbarImgW=16 ToolbarImgH=16 ToolbarBtnW=50 ToolbarBtnH=40/>
</System>)";

inline const char* const kSplashSystemXml = R"(<System Forms="Forms.xml" ToolButtons="toolbar\ToolButtons.xml">
  <toolbar ToolbarImgW=16 ToolbarImgH=16/>
  <splash SplashTypeS="vsSplash" SplashTypeE="vsPopUp" Interval=1 CloseOnClick=False PopUpTextE="Goodbye"/>
</System>)";

// A System.xml whose application title comes from a variable, with a
// pop-up at close.
inline const char* const kTitledSystemXml = R"(<System ToolButtons="toolbar\ToolButtons.xml" Variables="Variables.xml" ApplicationTitle="%{Name} viewer">
  <toolbar ToolbarImgW=16 ToolbarImgH=16/>
  <splash SplashTypeE="vsPopUp" PopUpTextE="Goodbye"/>
</System>)";

inline tutorel::test::Files toolsSystem() {
    return {
        {"System.xml", kToolsSystemXml},
        {"Story.xml", "<Book><A Page=\"\\p1.htm\" Pagename=\"Page one\"/>"
                      "<B Page=\"\\p2.htm\" Pagename=\"Page two\"><C Page=\"\\p3.htm\" Pagename=\"Page three\"/></B></Book>"},
        {"Forms.xml", "<Forms><Form Name=\"About\" Path=\"\\about.htm\" Width=300 Height=200 Caption=\"About the probe\"/></Forms>"},
        {"toolbar/ToolButtons.xml", kToolButtonsXml},
        {"toolbar/pics/arrow.bmp", QByteArray::fromStdString(tutorel::test::pictureFile(16, 16))},
        {"toolbar/pics/drawing.wmf", "\xD7\xCD\xC6\x9A not drawn"},
        {"SplashS.bmp", QByteArray::fromStdString(tutorel::test::pictureFile(64, 48))},
    };
}
const tutorel::test::Files kToolsSystem = toolsSystem();

// Twelve pages in a row, each of some 100 kB, so that clicks made one after
// another land while a page is still loading: the page of place n is
// "c<n>.htm", titled "page <n>". Beside them, outside the story, "long.htm"
// with a section of 3 MB ("longPage", mostly not displayed) and one whose
// script stops the document it is printed in ("stopPage").
inline constexpr int kClickPages = 12;
inline tutorel::test::Files clicksBook() {
    tutorel::test::Files book;
    QByteArray filler;
    while (filler.size() < 100 * 1024) filler += "<p>The lactate curve of a horse rises slowly at first.</p>\r\n";
    for (int n = 1; n <= kClickPages; ++n)
        book["c" + QString::number(n) + ".htm"] = toolsPage(("page " + QByteArray::number(n)).constData(), filler.constData());
    QByteArray hidden;
    while (hidden.size() < 3 * 1024 * 1024) hidden += filler;
    book["long.htm"] = toolsPage("long", ("<div id=\"longPage\"><p>Schwelle \xE4 begins.</p><div style=\"display:none\">" +
                                          hidden + "</div><p>The long section ends here.</p></div>"
                                          "<div id=\"stopPage\"><p>Stopped</p><script>"
                                          "if (!document.getElementById('stopPage')) window.stop();</script>"
                                          "<p>never printed</p></div>").constData());
    return book;
}
inline tutorel::test::Files clicksSystem() {
    tutorel::test::Files system = kToolsSystem;
    QByteArray story = "<Book>";
    for (int n = 1; n <= kClickPages; ++n) story += "<P Page=\"\\c" + QByteArray::number(n) + ".htm\"/>";
    system["Story.xml"] = story + "</Book>";
    return system;
}

// Pages whose names hold what a name may hold: a percent sign with two
// digits after it, a letter beyond ASCII, a blank, ";", "'", "&" and the
// characters URLs write escaped ("{", "}", "^", "`"). The
// story lists them after "names.htm", which links to each of them as a
// page's author writes the link; every page holds the word "lactate".
struct NamedPage {
    const char* name;   // as the book stores it (UTF-8 here, Windows-1252 in the image)
    const char* href;   // the link to it on names.htm
    const char* title;
};
inline const NamedPage kNamedPages[] = {
    {"t5%41.htm", "t5%2541.htm", "percent"},
    {"\xC3\x84rger.htm", "\xC4rger.htm", "umlaut"},
    {"My Page.htm", "My Page.htm", "blank"},
    {"a;b.htm", "a;b.htm", "semicolon"},
    {"o'clock.htm", "o'clock.htm", "quote"},
    {"R&D.htm", "R&amp;D.htm", "ampersand"},
    {"{x}^`.htm", "{x}^`.htm", "braces"},
};
inline tutorel::test::Files namesBook() {
    tutorel::test::Files book;
    QByteArray links;
    int n = 0;
    for (const NamedPage& page : kNamedPages) {
        book[QString::fromUtf8(page.name)] = toolsPage(page.title, "<p>lactate</p>");
        links += "<a id=\"l" + QByteArray::number(n++) + "\" href=\"" + page.href + "\">" + page.title + "</a> ";
    }
    book["names.htm"] = toolsPage("names", links.constData());
    return book;
}
inline tutorel::test::Files namesSystem() {
    tutorel::test::Files system = kToolsSystem;
    QByteArray story = "<Book><N Page=\"\\names.htm\" Pagename=\"names\"/>";
    for (const NamedPage& page : kNamedPages)
        story += QByteArray("<P Page=\"\\") + QString::fromUtf8(page.name).toLatin1() + "\" Pagename=\"" + page.title + "\"/>";
    system["Story.xml"] = story + "</Book>";
    return system;
}

}  // namespace
