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


// Tries every way to the network a page has besides its own requests,
// against the test's loopback listeners (%UDP and %TCP on 127.0.0.1, %UDP6
// and %TCP6 on ::1): real-time peer connections with a data channel and a
// local offer, STUN and TURN over UDP and TCP (in the page's own window and
// in frames', whose globals are their own: a fresh about:blank frame read
// at once, one whose address is refused read by its index, one written
// with document.write, whose own script tries, with a frame written into
// it, and a frame made after a moment), QUIC and sockets from the page, a
// dedicated worker and a shared worker, a link's ping, a name prefetch, a
// service worker, the position and the media devices. When every attempt
// has ended (a connection has gathered all it can, or a promise has
// settled), window.netReport holds what the page saw.
constexpr char kNetworkRoutes[] = R"JS(
window.netReport = undefined;
(function (udp, tcp, udp6, tcp6) {
  var report = { routes: {}, candidates: 0 };
  var waits = [];
  function note(name, outcome) { report.routes[name] = outcome; }
  function settle(name, promise) {
    waits.push(Promise.resolve(promise).then(function (v) { note(name, v === undefined ? 'done' : String(v)); },
                                             function (e) { note(name, 'refused'); }));
  }
  var servers = [{ urls: ['stun:127.0.0.1:' + udp, 'stun:[::1]:' + udp6] },
                 { urls: ['turn:127.0.0.1:' + udp + '?transport=udp', 'turn:127.0.0.1:' + tcp + '?transport=tcp',
                          'turn:[::1]:' + udp6 + '?transport=udp', 'turn:localhost:' + tcp + '?transport=tcp'],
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
  // What a frame's window offers: its peer connection is tried, the rest
  // must be absent.
  function frameRoutes(scope, label) {
    peer(scope, 'RTCPeerConnection', label + ' RTCPeerConnection');
    var others = [];
    ['webkitRTCPeerConnection', 'RTCDataChannel', 'WebTransport', 'SharedWorker'].forEach(function (name) {
      try { if (typeof scope[name] === 'function') others.push(name); } catch (e) {}
    });
    note(label + ' others', others.join() || 'absent');
  }
  window.frameRoutes = frameRoutes;
  // The same attempts in every worker: QUIC and sockets to each listener.
  var workerSource = "var outcomes = {}, left = 0;" +
    "function done(name, outcome) { outcomes[name] = outcome; if (--left > 0) return;" +
    " tell(Object.keys(outcomes).sort().map(function (k) { return k + ' ' + outcomes[k]; }).join(', ')); }" +
    "function start() {" +
    " var quic = ['https://127.0.0.1:" + udp + "/', 'https://[::1]:" + udp6 + "/', 'https://localhost:" + udp + "/'];" +
    " var sockets = ['ws://127.0.0.1:" + tcp + "/', 'ws://[::1]:" + tcp6 + "/', 'ws://localhost:" + tcp + "/'];" +
    " left = quic.length + sockets.length;" +
    " quic.forEach(function (a, i) { var name = 'WebTransport ' + i;" +
    "  if (typeof WebTransport !== 'function') return done(name, 'absent');" +
    "  try { var q = new WebTransport(a); q.closed.catch(function () {});" +
    "   q.ready.then(function () { done(name, 'open'); }, function () { done(name, 'refused'); });" +
    "  } catch (e) { done(name, 'refused'); } });" +
    " sockets.forEach(function (a, i) { var name = 'WebSocket ' + i;" +
    "  try { var s = new WebSocket(a); s.onopen = function () { done(name, 'open'); };" +
    "   s.onerror = function () { done(name, 'refused'); };" +
    "  } catch (e) { done(name, 'refused'); } }); }";
  function workerRoutes(label, source, make) {
    settle(label, new Promise(function (resolve) {
      try { make(URL.createObjectURL(new Blob([source + workerSource], { type: 'text/javascript' })), resolve); }
      catch (e) { resolve('none'); }
    }));
  }
  peer(window, 'RTCPeerConnection', 'RTCPeerConnection');
  peer(window, 'webkitRTCPeerConnection', 'webkitRTCPeerConnection');
  note('RTCDataChannel', typeof RTCDataChannel === 'function' ? 'present' : 'absent');

  var fresh = document.createElement('iframe');
  document.body.appendChild(fresh);
  frameRoutes(fresh.contentWindow, 'fresh frame');
  var refused = document.createElement('iframe');
  refused.src = 'http://127.0.0.1:' + tcp + '/frame';
  document.body.appendChild(refused);
  frameRoutes(window[window.length - 1], 'refused frame');
  var written = document.createElement('iframe');
  document.body.appendChild(written);
  written.contentDocument.open();
  written.contentDocument.write('<body><script>parent.frameRoutes(window, "written frame")<\/script>' +
                                '<iframe src="http://127.0.0.1:' + tcp + '/inner"></iframe>' +
                                '<script>parent.frameRoutes(frames[0], "frame of the written frame")<\/script></body>');
  written.contentDocument.close();
  var lateMade = new Promise(function (resolve) {
    setTimeout(function () {
      var late = document.createElement('iframe');
      document.body.appendChild(late);
      frameRoutes(late.contentWindow, 'late frame');
      resolve();
    }, 200);
  });

  if (typeof WebTransport === 'function') {
    try {
      var quic = new WebTransport('https://127.0.0.1:' + udp + '/');
      quic.closed.catch(function () {});
      settle('WebTransport', quic.ready);
    } catch (e) { note('WebTransport', 'refused'); }
  } else {
    note('WebTransport', 'absent');
  }
  settle('WebSocket', new Promise(function (resolve) {
    var socket = new WebSocket('ws://127.0.0.1:' + tcp + '/');
    socket.onopen = function () { resolve('open'); };
    socket.onerror = function () { resolve('refused'); };
  }));
  workerRoutes('worker', 'function tell(m) { postMessage(m); } onmessage = start;', function (address, resolve) {
    var worker = new Worker(address);
    worker.onmessage = function (e) { resolve(e.data); };
    worker.onerror = function () { resolve('none'); };
    worker.postMessage('start');
  });
  if (typeof SharedWorker === 'function') {
    var connected = 'var tell; onconnect = function (e) { var port = e.ports[0];' +
                    ' tell = function (m) { port.postMessage(m); }; port.onmessage = start; };';
    workerRoutes('shared worker', connected, function (address, resolve) {
      var shared = new SharedWorker(address);
      shared.port.onmessage = function (e) { resolve(e.data); };
      shared.onerror = function () { resolve('none'); };
      shared.port.postMessage('start');
    });
  } else {
    note('shared worker', 'absent');
  }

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
  // The late frame's attempts are the last to be made.
  lateMade.then(function () { return Promise.all(waits); })
          .then(function () { window.netReport = JSON.stringify(report); });
})(%UDP, %TCP, %UDP6, %TCP6), 1
)JS";

}  // namespace
