// language.js - the language the lessons speak in the browser, shared by the
// index and the lesson pages: the one the address asks for (?lang=), else the
// one chosen on the index (which the browser remembers), else the first of
// the browser's languages that the lessons speak, else English.
'use strict';

var LessonLanguage = (function () {
  // The lessons' languages, each with its own name.
  var NAMES = { en: 'English', es: 'Español', fr: 'Français', de: 'Deutsch' };
  var SETTING = 'lessonkit.language';

  // The lessons' code for a language tag ("de-AT" -> "de"), or null.
  function known(tag) {
    if (!tag) return null;
    var code = String(tag).toLowerCase().split(/[-_]/)[0];
    return Object.prototype.hasOwnProperty.call(NAMES, code) ? code : null;
  }

  function stored() {
    try { return window.localStorage.getItem(SETTING); } catch (e) { return null; }
  }

  function pick() {
    var asked = new URLSearchParams(location.search).get('lang');
    var tags = [asked, stored()].concat(navigator.languages || [navigator.language]);
    for (var i = 0; i < tags.length; ++i) {
      var code = known(tags[i]);
      if (code) return code;
    }
    return 'en';
  }

  // Remembers the index's choice for the lesson pages.
  function choose(code) {
    try { window.localStorage.setItem(SETTING, code); } catch (e) { /* not kept: the address still says it */ }
  }

  return { NAMES: NAMES, known: known, pick: pick, choose: choose };
})();
