#include "ui/externalscript.h"

#include "protocol/schemehandler.h"

namespace tutorel {

namespace {

constexpr char kScript[] = R"JS(
(function () {
  'use strict';
  var scheme = location.protocol;
  if (scheme !== 'mfs:' && scheme !== 'system:') return;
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
  function getter(object, name, member) {
    Object.defineProperty(object, name, { get: function () { return call(member, []); }, enumerable: true });
  }
  function property(object, name, member) {
    Object.defineProperty(object, name, {
      get: function () { return call(member, []); },
      set: function (value) { call(member, [value]); },
      enumerable: true
    });
  }
  function method(object, name, member) {
    object[name] = function () { return call(member, arguments); };
  }
  function browser(prefix) {
    var b = {};
    ['LocationURL', 'LocationName', 'ReadyState'].forEach(function (n) { getter(b, n, prefix + n); });
    ['Navigate', 'GoBack', 'GoForward', 'GoHome', 'Refresh', 'Stop'].forEach(function (n) { method(b, n, prefix + n); });
    return Object.freeze(b);
  }
  var story = {};
  ['Current', 'Bof', 'Eof'].forEach(function (n) { getter(story, n, 'Story.' + n); });
  ['First', 'Prior', 'Next', 'Last', 'PriorChapter', 'NextChapter'].forEach(function (n) { method(story, n, 'Story.' + n); });
  Object.freeze(story);
  var mainBrowser = browser('WebBrowser.');
  var userForm = {};
  ['Left', 'Top', 'Width', 'Height', 'Caption'].forEach(function (n) { property(userForm, n, 'UserForm.' + n); });
  method(userForm, 'Close', 'UserForm.Close');
  var userFormBrowser = browser('UserForm.WebBrowser.');
  Object.defineProperty(userForm, 'WebBrowser', { get: function () { call('UserForm', []); return userFormBrowser; } });
  Object.freeze(userForm);
  var external = {};
  Object.defineProperty(external, 'Story', { get: function () { return story; }, enumerable: true });
  Object.defineProperty(external, 'WebBrowser', { get: function () { return mainBrowser; }, enumerable: true });
  Object.defineProperty(external, 'UserForm', { get: function () { call('UserForm', []); return userForm; }, enumerable: true });
  method(external, 'ShowUserForm', 'ShowUserForm');
  method(external, 'Terminate', 'Terminate');
  Object.freeze(external);
  Object.defineProperty(window, 'external', { value: external, writable: false, configurable: false, enumerable: true });
})();
)JS";

}  // namespace

QWebEngineScript externalScript() {
    QString source = QString::fromLatin1(kScript);
    source.replace(QLatin1String("@CALL@"), QLatin1String(kExternalCallKey));
    source.replace(QLatin1String("@ARGUMENTS@"), QLatin1String(kExternalArgumentsKey));
    source.replace(QLatin1String("@HEADER@"), QLatin1String(kExternalCallHeader));
    QWebEngineScript script;
    script.setName(QStringLiteral("tutorel-external"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    return script;
}

}  // namespace tutorel
