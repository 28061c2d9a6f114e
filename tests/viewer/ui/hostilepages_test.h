// The book and system files of the hostile-page tests (kept apart: raw
// texts would confuse the meta-object compiler).
#pragma once

#include "browsertest.h"
#include "pictures.h"

namespace {

inline QByteArray hostilePage(const char* title, const char* body = "") {
    return QByteArray("<html><head><title>") + title + "</title></head><body style=\"margin:0\">" + body +
           "</body></html>";
}

// p1 holds a button over its top left corner whose click runs act(), which
// each case defines; two pages move to each other as soon as they load.
const tutorel::test::Files kHostileBook = {
    {"p1.htm", hostilePage("one", "<button id=\"act\" onclick=\"act()\" "
                                  "style=\"position:absolute;left:0;top:0;width:300px;height:120px\">act</button>")},
    {"sub/p2.htm", hostilePage("two")},
    {"p3.htm", hostilePage("three")},
    {"a.htm", hostilePage("a", "<script>window.onload = function () { location.href = 'b.htm'; };</script>")},
    {"b.htm", hostilePage("b", "<script>window.onload = function () { location.href = 'a.htm'; };</script>")},
    {"bare.htm", hostilePage("bare", "<a id=\"on\" href=\"bare2.htm\">on</a>")},
    {"bare2.htm", hostilePage("bare two")},
    {"dot.bmp", QByteArray::fromBase64("Qk06AAAAAAAAADYAAAAoAAAAAQAAAAEAAAABABgAAAAAAAQAAAATCwAAEwsAAAAAAAAAAAAAAAD/AA==")},
};

const tutorel::test::Files kHostileSystem = {
    {"System.xml", "<System Forms=\"Forms.xml\" ToolButtons=\"ToolButtons.xml\"/>"},
    {"Story.xml", "<Book><A Page=\"\\p1.htm\"/><B Page=\"\\sub\\p2.htm\"/><C Page=\"\\p3.htm\"/>"
                  "<D Page=\"\\a.htm\"/><E Page=\"\\b.htm\"/></Book>"},
    // A user window without a system menu: only its page can close it.
    {"Forms.xml", "<Forms><Form Name=\"Bare\" Path=\"\\bare.htm\" Width=300 Height=200/></Forms>"},
    {"ToolButtons.xml", "<ToolBar><Buttons><Btn Kind=5 Caption=\"Next\"/><Btn Kind=10 Caption=\"Close\"/>"
                        "</Buttons></ToolBar>"},
    {"secret.htm", hostilePage("secret")},
};

// A book whose system files hand the desktop addresses of every kind: its
// bookmarks for a new window, its logo's link, and the links of its page's
// printable section.
const tutorel::test::Files kDesktopBook = {
    {"p1.htm", hostilePage("one", "<div id=\"linksPage\">"
                                  "<a id=\"share\" href=\"smb://example.org/share\" style=\"position:absolute;left:0;"
                                  "top:0;width:300px;height:100px;display:block\">share</a>"
                                  "<a id=\"web\" href=\"https://example.org/printed\" style=\"position:absolute;left:0;"
                                  "top:150px;width:300px;height:100px;display:block\">web</a></div>")},
};

inline tutorel::test::Files desktopSystem() {
    return {
        {"System.xml", "<System ToolButtons=\"ToolButtons.xml\">"
                       "<toolbar LogoDisplay=True LogoLink=\"file:///etc/hostname\"/></System>"},
        {"Story.xml", "<Book><A Page=\"\\p1.htm\"/></Book>"},
        {"ToolButtons.xml", "<ToolBar><Buttons><Btn Kind=13 Caption=\"Favourites\">"
                            "<Mark caption=\"web\" url=\"https://example.org/marked\" NewWindow=True/>"
                            "<Mark caption=\"mail\" url=\"mailto:vet@example.org\" NewWindow=True/>"
                            "<Mark caption=\"file\" url=\"file:///etc/passwd\" NewWindow=True/>"
                            "<Mark caption=\"share\" url=\"smb://example.org/marked\" NewWindow=True/>"
                            "</Btn><Btn Kind=14 Caption=\"Print\"/></Buttons></ToolBar>"},
        {"Logo.bmp", QByteArray::fromStdString(tutorel::test::pictureFile(16, 16))},
    };
}

}  // namespace
