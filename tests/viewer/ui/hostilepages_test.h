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
    // A link, a picture and a line of text where a right click finds them.
    {"menu.htm", hostilePage("menu", "<a id=\"link\" href=\"p3.htm\" style=\"position:absolute;left:0;top:0;"
                                     "width:200px;height:60px;display:block\">three</a>"
                                     "<img src=\"dot.bmp\" style=\"position:absolute;left:0;top:80px;width:60px;"
                                     "height:60px\"><p id=\"text\" style=\"position:absolute;left:0;top:160px;"
                                     "margin:0;font-size:30px\">Plain words</p>")},
    {"dot.bmp", QByteArray::fromBase64("Qk06AAAAAAAAADYAAAAoAAAAAQAAAAEAAAABABgAAAAAAAQAAAATCwAAEwsAAAAAAAAAAAAAAAD/AA==")},
};

const tutorel::test::Files kHostileSystem = {
    {"System.xml", "<System Forms=\"Forms.xml\" ToolButtons=\"ToolButtons.xml\"/>"},
    {"Story.xml", "<Book><A Page=\"\\p1.htm\"/><B Page=\"\\sub\\p2.htm\"/><C Page=\"\\p3.htm\"/>"
                  "<D Page=\"\\a.htm\"/><E Page=\"\\b.htm\"/></Book>"},
    // A user window without a system menu: only its page can close it.
    {"Forms.xml", "<Forms><Form Name=\"Bare\" Path=\"\\bare.htm\" Width=300 Height=200/>"
                  "<Form Name=\"Menu\" Path=\"\\menu.htm\" Width=400 Height=300/>"
                  "<Form Name=\"Sized\" Path=\"\\bare.htm\" Sizable=True Width=300 Height=200/>"
                  "<Form Name=\"Far\" Path=\"\\bare.htm\" Left=2147483647 Top=2147483647 Width=300 Height=200/>"
                  "</Forms>"},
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


// Tries every way to the network a page has besides requests, against the
// test's loopback listeners (%UDP and %TCP): real-time peer connections
// with a data channel and a local offer (in the page's own window and in a
// fresh frame's, whose globals are its own), QUIC, a link's ping, a name
// prefetch, a service worker, a worker's QUIC, the position and the media
// devices. When every attempt has ended (a connection has gathered all it
// can, or a promise has settled), window.netReport holds what the page saw.
constexpr char kNetworkRoutes[] = R"JS(
window.netReport = undefined;
(function (udp, tcp) {
  var report = { routes: {}, candidates: 0 };
  var waits = [];
  function note(name, outcome) { report.routes[name] = outcome; }
  function settle(name, promise) {
    waits.push(Promise.resolve(promise).then(function (v) { note(name, v === undefined ? 'done' : String(v)); },
                                             function (e) { note(name, 'refused'); }));
  }
  var servers = [{ urls: 'stun:127.0.0.1:' + udp },
                 { urls: ['turn:127.0.0.1:' + udp + '?transport=udp', 'turn:127.0.0.1:' + tcp + '?transport=tcp'],
                   username: 'reader', credential: 'book' }];
  function peer(scope, name, label) {
    var Connection;
    try { Connection = scope[name]; } catch (e) {}
    if (typeof Connection !== 'function') { note(label, 'absent'); return; }
    settle(label, new Promise(function (resolve, reject) {
      var pc = new Connection({ iceServers: servers, iceCandidatePoolSize: 1 });
      pc.onicecandidate = function (e) { if (e.candidate) report.candidates++; };
      pc.onicegatheringstatechange = function () { if (pc.iceGatheringState === 'complete') resolve('gathered'); };
      pc.createDataChannel('d');
      pc.createOffer().then(function (o) { return pc.setLocalDescription(o); }).catch(reject);
    }));
  }
  peer(window, 'RTCPeerConnection', 'RTCPeerConnection');
  peer(window, 'webkitRTCPeerConnection', 'webkitRTCPeerConnection');
  var frame = document.createElement('iframe');
  document.body.appendChild(frame);
  peer(frame.contentWindow, 'RTCPeerConnection', 'frame RTCPeerConnection');
  note('RTCDataChannel', typeof RTCDataChannel === 'function' ? 'present' : 'absent');
  if (typeof WebTransport === 'function') {
    try {
      var quic = new WebTransport('https://127.0.0.1:' + udp + '/');
      quic.closed.catch(function () {});
      settle('WebTransport', quic.ready);
    } catch (e) { note('WebTransport', 'refused'); }
  } else {
    note('WebTransport', 'absent');
  }
  settle('worker', new Promise(function (resolve) {
    var source = "if (typeof WebTransport !== 'function') { postMessage('absent'); } else { try {" +
                 " var q = new WebTransport('https://127.0.0.1:" + udp + "/'); q.closed.catch(function () {});" +
                 " q.ready.then(function () { postMessage('open'); }, function () { postMessage('refused'); });" +
                 " } catch (e) { postMessage('refused'); } }";
    try {
      var worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
      worker.onmessage = function (e) { resolve('WebTransport ' + e.data); };
      worker.onerror = function () { resolve('none'); };
    } catch (e) { resolve('none'); }
  }));
  var a = document.createElement('a');
  a.href = '#pinged';
  a.ping = 'http://127.0.0.1:' + tcp + '/ping';
  document.body.appendChild(a);
  a.click();
  var l = document.createElement('link');
  l.rel = 'dns-prefetch';
  l.href = 'http://127.0.0.1:' + tcp + '/';
  document.head.appendChild(l);
  settle('serviceWorker', navigator.serviceWorker ? navigator.serviceWorker.register('sw.js') : 'absent');
  settle('geolocation', new Promise(function (resolve, reject) {
    navigator.geolocation.getCurrentPosition(function () { resolve('located'); }, reject);
  }));
  settle('getUserMedia', navigator.mediaDevices && navigator.mediaDevices.getUserMedia
                         ? navigator.mediaDevices.getUserMedia({ audio: true, video: true }) : 'absent');
  Promise.all(waits).then(function () { window.netReport = JSON.stringify(report); });
})(%UDP, %TCP), 1
)JS";

}  // namespace
