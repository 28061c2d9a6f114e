#include "ui/externalscript.h"

#include <QStringList>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>

#include "protocol/addresses.h"
#include "protocol/schemehandler.h"
#include "ui/hostbrowser.h"

namespace tutorel {

namespace {

constexpr char kScript[] = R"JS(
(function () {
  'use strict';
  var scheme = location.protocol;
  if (@SCHEMES@.indexOf(scheme.toLowerCase()) < 0) return;
  var say = console.info.bind(console);
  function call(member, args) {
    var request = new XMLHttpRequest();
    var answer;
    try {
      request.open('GET', scheme + '/?@CALL@=' + encodeURIComponent(member) +
                   '&@ARGUMENTS@=' + encodeURIComponent(JSON.stringify(Array.prototype.slice.call(args || []))), false);
      request.setRequestHeader('@HEADER@', '1');
      request.send();
      answer = JSON.parse(request.responseText);
    } catch (e) {
      answer = { ok: false, number: -2147418113, description: 'Catastrophic failure' };
    }
    if (!answer.ok) {
      var error = new Error(answer.description);
      error.number = answer.number;
      error.description = answer.description;
      throw error;
    }
    return answer.value;
  }
  // An object whose members are found without regard to case, as names
  // resolved through a type library are: members maps each name to
  // { get: function } and, for a property that can be set, { set: function }.
  // Nothing can be added to it, replaced or deleted.
  function caseless(members) {
    var byName = Object.create(null);
    Object.keys(members).forEach(function (n) { byName[n.toLowerCase()] = members[n]; });
    function find(name) { return typeof name === 'string' ? byName[name.toLowerCase()] : undefined; }
    var target = {};
    return new Proxy(target, {
      get: function (t, name) { var m = find(name); return m ? m.get() : Reflect.get(t, name); },
      set: function (t, name, value) { var m = find(name); if (m && m.set) { m.set(value); return true; } return false; },
      has: function (t, name) { return !!find(name) || Reflect.has(t, name); },
      ownKeys: function () { return Object.keys(members); },
      getOwnPropertyDescriptor: function (t, name) {
        var m = find(name);
        return m ? { get: m.get, set: m.set, enumerable: true, configurable: true } : undefined;
      },
      defineProperty: function () { return false; },
      deleteProperty: function () { return false; },
      setPrototypeOf: function () { return false; }
    });
  }
  function getter(members, name, member) { members[name] = { get: function () { return call(member, []); } }; }
  function property(members, name, member) {
    members[name] = { get: function () { return call(member, []); }, set: function (value) { call(member, [value]); } };
  }
  function method(members, name, member) {
    var f = function () { return call(member, arguments); };
    members[name] = { get: function () { return f; } };
  }
  function browser(prefix) {
    var b = {};
    ['LocationURL', 'LocationName', 'ReadyState'].forEach(function (n) { getter(b, n, prefix + n); });
    ['Navigate', 'GoBack', 'GoForward', 'GoHome', 'Refresh', 'Stop'].forEach(function (n) { method(b, n, prefix + n); });
    return caseless(b);
  }
  var storyMembers = {};
  ['Current', 'Bof', 'Eof'].forEach(function (n) { getter(storyMembers, n, 'Story.' + n); });
  ['First', 'Prior', 'Next', 'Last', 'PriorChapter', 'NextChapter'].forEach(function (n) { method(storyMembers, n, 'Story.' + n); });
  var story = caseless(storyMembers);
  var mainBrowser = browser('WebBrowser.');
  var userFormBrowser = browser('UserForm.WebBrowser.');
  var userFormMembers = {};
  ['Left', 'Top', 'Width', 'Height', 'Caption'].forEach(function (n) { property(userFormMembers, n, 'UserForm.' + n); });
  method(userFormMembers, 'Close', 'UserForm.Close');
  userFormMembers.WebBrowser = { get: function () { call('UserForm', []); return userFormBrowser; } };
  var userForm = caseless(userFormMembers);
  var externalMembers = {
    Story: { get: function () { return story; } },
    WebBrowser: { get: function () { return mainBrowser; } },
    UserForm: { get: function () { call('UserForm', []); return userForm; } }
  };
  method(externalMembers, 'ShowUserForm', 'ShowUserForm');
  method(externalMembers, 'Terminate', 'Terminate');
  Object.defineProperty(window, 'external', { value: caseless(externalMembers), writable: false, configurable: false, enumerable: true });
  // The engine lets a script close only a window that has shown one page;
  // the viewer closes the page's window after any number of moves.
  if (window.top === window) {
    window.close = function () { say('@CLOSE@'); };
  }
})();
)JS";

// Every interface of peer connections begins with RTC (webkitRTC for the
// old names), every one of QUIC with WebTransport; with SharedWorker a page
// finds none of them, in its own window or any frame's.
//
// A frame's window gets its globals when the frame is made, before a
// script of the viewer runs in it (a fresh about:blank frame has no
// document of its own to run one, a document written into a frame keeps
// the frame's window): so each window takes them away from every frame
// below the top (its window reached by index, whatever made it) whenever a
// frame can have come: an element put into a document (also in a shadow
// tree; the mutation event comes while the call that put it there still
// runs, and the observer before the parser runs the next script), an
// about:blank frame's load (which comes while the call runs), a frame's
// window or document asked for, a document opened (which drops the
// document's listeners) and each script of a written text (which runs
// before the writing call returns: the text is written up to each script's
// end tag in turn). Each window of a frame so reached does the same for the
// frames below it. The script holds the engine's functions it calls from
// before the page's own scripts run: a page that replaces them changes
// nothing of it.
constexpr char kClosedRoutesScript[] = R"JS(
(function () {
  'use strict';
  var apply = Reflect.apply, deleteProperty = Reflect.deleteProperty, getDescriptor = Object.getOwnPropertyDescriptor,
      defineProperty = Object.defineProperty, getNames = Object.getOwnPropertyNames,
      hasOwn = Object.prototype.hasOwnProperty, startsWith = String.prototype.startsWith,
      weakHas = WeakSet.prototype.has, weakAdd = WeakSet.prototype.add, listen = EventTarget.prototype.addEventListener,
      observe = MutationObserver.prototype.observe, indexOf = String.prototype.indexOf,
      toLowerCase = String.prototype.toLowerCase, slice = String.prototype.slice, toText = String;
  var top = window.top;
  var defaultView = getDescriptor(Document.prototype, 'defaultView').get;
  var lengthProperty = getDescriptor(window, 'length');
  var frameCount = lengthProperty && lengthProperty.get;
  var watched = new WeakSet();  // the node prototype of each window watched
  var constructors = ['RTCPeerConnection', 'webkitRTCPeerConnection', 'WebTransport', 'SharedWorker'];
  var prefixes = ['RTC', 'webkitRTC', 'WebTransport'];

  function closedName(name) {
    if (name === 'SharedWorker') return true;
    for (var i = 0; i < prefixes.length; i++) if (apply(startsWith, name, [prefixes[i]])) return true;
    return false;
  }
  // A window that still has one of the constructors gets none of them.
  function close(scope) {
    try {
      var open = false;
      for (var i = 0; i < constructors.length; i++) open = open || apply(hasOwn, scope, [constructors[i]]);
      if (!open) return;
      var names = getNames(scope);
      for (var n = 0; n < names.length; n++)
        if (closedName(names[n])) deleteProperty(scope, names[n]);
    } catch (e) {}
  }
  function sweep(scope) {
    var count;
    try { count = frameCount ? apply(frameCount, scope, []) : scope.length; } catch (e) { return; }
    for (var i = 0; i < count; i++) {
      var frame;
      try { frame = scope[i]; } catch (e) { continue; }
      if (!frame) continue;
      close(frame);
      watch(frame);
      sweep(frame);
    }
  }
  function sweepAll() { sweep(top); }
  function listenTo(scope) {
    try {
      apply(listen, scope.document, ['load', sweepAll, true]);
      apply(listen, scope, ['DOMNodeInserted', sweepAll, true]);
    } catch (e) {}
  }
  function wrapGetter(prototype, name) {
    var d = prototype && getDescriptor(prototype, name);
    if (!d || !d.get) return;
    var get = d.get;
    defineProperty(prototype, name, { __proto__: null, configurable: true, enumerable: d.enumerable,
      get: function () { sweepAll(); return apply(get, this, []); } });
  }
  function wrapMethod(prototype, name, replacement) {
    var d = prototype && getDescriptor(prototype, name);
    if (!d || typeof d.value !== 'function') return;
    var f = d.value;
    defineProperty(prototype, name, { __proto__: null, configurable: true, enumerable: d.enumerable, writable: true,
      value: function () { return replacement(f, this, arguments); } });
  }
  function writeInPieces(write, document, texts, end) {
    var text = '';
    for (var i = 0; i < texts.length; i++) text += toText(texts[i]);
    text += end;
    var lower = apply(toLowerCase, text, []);
    var from = 0, at;
    for (;;) {
      at = apply(indexOf, lower, ['</script', from + 1]);
      apply(write, document, [apply(slice, text, at < 0 ? [from] : [from, at])]);
      // Writing into a closed document opens it anew.
      listenTo(apply(defaultView, document, []));
      sweepAll();
      if (at < 0) return;
      from = at;
    }
  }
  function watch(scope) {
    var nodePrototype;
    try { nodePrototype = scope.Node.prototype; } catch (e) { return; }
    if (apply(weakHas, watched, [nodePrototype])) return;
    apply(weakAdd, watched, [nodePrototype]);
    try {
      var owners = ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement', 'HTMLEmbedElement'];
      for (var i = 0; i < owners.length; i++) {
        var owner = scope[owners[i]] && scope[owners[i]].prototype;
        wrapGetter(owner, 'contentWindow');
        wrapGetter(owner, 'contentDocument');
        wrapMethod(owner, 'getSVGDocument', function (f, self, args) { sweepAll(); return apply(f, self, args); });
      }
      var documentPrototype = scope.Document.prototype;
      wrapMethod(documentPrototype, 'open', function (f, self, args) {
        var opened = apply(f, self, args);
        listenTo(apply(defaultView, self, []) || scope);
        sweepAll();
        return opened;
      });
      var write = getDescriptor(documentPrototype, 'write').value;
      wrapMethod(documentPrototype, 'write', function (f, self, args) { writeInPieces(write, self, args, ''); });
      wrapMethod(documentPrototype, 'writeln', function (f, self, args) { writeInPieces(write, self, args, '\n'); });
    } catch (e) {}
    listenTo(scope);
    try {
      apply(observe, new MutationObserver(sweepAll), [scope.document, { __proto__: null, childList: true, subtree: true }]);
    } catch (e) {}
  }

  close(window);
  watch(window);
})();
)JS";

}  // namespace

QWebEngineScript externalScript() {
    QString source = QString::fromLatin1(kScript);
    source.replace(QLatin1String("@CALL@"), QLatin1String(kExternalCallKey));
    source.replace(QLatin1String("@ARGUMENTS@"), QLatin1String(kExternalArgumentsKey));
    source.replace(QLatin1String("@HEADER@"), QLatin1String(kExternalCallHeader));
    QStringList schemes;  // as location.protocol writes them
    for (const char* name : kViewerSchemes) schemes << QStringLiteral("'%1:'").arg(QLatin1String(name));
    source.replace(QLatin1String("@SCHEMES@"), u'[' + schemes.join(u',') + u']');
    source.replace(QLatin1String("@CLOSE@"), HostPage::closeRequestLine());
    QWebEngineScript script;
    script.setName(QStringLiteral("tutorel-external"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    return script;
}

QList<QWebEngineScript> closedRoutesScripts() {
    QList<QWebEngineScript> scripts;
    for (const auto world :
         {QWebEngineScript::MainWorld, QWebEngineScript::ApplicationWorld, QWebEngineScript::UserWorld}) {
        QWebEngineScript script;
        script.setName(QStringLiteral("tutorel-closed-routes"));
        script.setSourceCode(QString::fromLatin1(kClosedRoutesScript));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(world);
        script.setRunsOnSubFrames(true);
        scripts << script;
    }
    return scripts;
}

void addToProfile(QWebEngineProfile& profile, const QList<QWebEngineScript>& scripts) {
    QWebEngineScriptCollection* held = profile.scripts();
    for (const QWebEngineScript& script : scripts)
        if (!held->contains(script)) held->insert(script);
}

}  // namespace tutorel
