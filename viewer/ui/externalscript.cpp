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
// old names), every one of QUIC with WebTransport; a page finds none.
constexpr char kClosedRoutesScript[] = R"JS(
(function () {
  'use strict';
  var names = Object.getOwnPropertyNames(window);
  for (var i = 0; i < names.length; i++) {
    if (/^(webkit)?RTC|^WebTransport/.test(names[i])) {
      try { delete window[names[i]]; } catch (e) {}
    }
  }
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
