// language.js - the language the lessons speak in the browser, shared by the
// index and the lesson pages: the one the address asks for (?lang=), else the
// one a learning platform prefers for the learner, else the one chosen on
// the index (which the browser remembers), else the first of
// the browser's languages that the lessons speak, else English; and the
// pages' own texts in that language, from the lessons' message catalogues
// (texts.js, which web/build.sh writes from po/: LessonTexts[code][English]).
'use strict';

var LessonLanguage = (function () {
  // The lessons' languages, each with its own name.
  var NAMES = { en: 'English', es: 'Español', fr: 'Français', de: 'Deutsch', it: 'Italiano', pt: 'Português' };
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

  // The page's storage is read only when the address names no language: its
  // first reading waits on the browser. `preferred` is a language tag that
  // comes before the remembered one (a learning platform's preference for
  // the learner), if any.
  function pick(preferred) {
    var asked = known(new URLSearchParams(location.search).get('lang'));
    if (asked) return asked;
    if (known(preferred)) return known(preferred);
    var tags = [stored()].concat(navigator.languages || [navigator.language]);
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

  // ---- the pages' texts ----

  var texts = {};  // English -> this language, for the language in use
  var originals = new WeakMap();  // element -> its English inner HTML and attributes
  var missing = [];  // the marked texts the last translatePage found no translation of
  var translatedBefore = false;  // whether the page's texts have been put into any language

  var pluralOf = function (n) { return n === 1 ? 0 : 1; };  // the plural rule in use

  function use(code) {
    var all = window.LessonTexts || {};
    var rules = window.LessonPlurals || {};
    texts = Object.prototype.hasOwnProperty.call(all, code) ? all[code] : {};
    pluralOf = Object.prototype.hasOwnProperty.call(rules, code) ? rules[code] : function (n) { return n === 1 ? 0 : 1; };
  }

  // The text in the language in use (the English where the catalogue has
  // none), with each {name} replaced by values[name].
  // (asIs: `english` is already the text to show.)
  function tr(english, values, asIs) {
    var own = Object.prototype.hasOwnProperty.call(texts, english) ? texts[english] : null;
    var text = !asIs && typeof own === 'string' && own ? own : english;
    return text.replace(/\{(\w+)\}/g, function (whole, name) {
      return values && values[name] !== undefined ? String(values[name]) : whole;
    });
  }

  // A counted text (its English singular and plural) in the language in use:
  // the catalogue's form for the count n, by the catalogue's plural rule
  // (LessonPlurals[code], from its Plural-Forms), else English's own; each
  // {name} replaced as tr does.
  function trn(singular, plural, n, values) {
    var forms = Object.prototype.hasOwnProperty.call(texts, singular) ? texts[singular] : null;
    var form = forms && Array.isArray(forms) ? forms[pluralOf(n)] : null;
    return tr(form || (n === 1 ? singular : plural), values, true);
  }

  function squeeze(text) { return text.replace(/\s+/g, ' ').trim(); }

  // Puts the page's marked texts into the language `code` and sets the
  // page's lang: an element marked data-tr (its text, or the message its
  // data-tr value names, {level} being the lesson's number), data-tr-html
  // (its inner HTML), and the attributes data-tr-attrs names (each one's
  // message in data-tr-NAME, else its English value). As
  // scripts/web-messages.pl reads them for the catalogues' template.
  // English puts back what the page was written with.
  function translatePage(code) {
    use(code);
    // The app's name and shortcuts in the same language (web/app-manifest.mjs).
    var manifest = document.querySelector('link[rel="manifest"]');
    var manifestFile = code === 'en' ? 'manifest.webmanifest' : 'manifest-' + code + '.webmanifest';
    if (manifest && manifest.getAttribute('href') !== manifestFile) manifest.setAttribute('href', manifestFile);
    missing = [];
    if (document.documentElement.lang !== code) document.documentElement.lang = code;
    // A page still as it was written is already in English.
    if (code === 'en' && !translatedBefore) return;
    translatedBefore = true;
    var translated = function (id) {
      if (code !== 'en' && !texts[id]) missing.push(id);
      return code !== 'en' && texts[id];
    };
    var marked = document.querySelectorAll('[data-tr], [data-tr-html], [data-tr-attrs]');
    for (var i = 0; i < marked.length; ++i) {
      var element = marked[i];
      var holder = element.closest('[data-lesson]') || document.body;
      var values = { level: holder.dataset.lesson };
      var original = originals.get(element);
      if (!original) {
        original = { html: element.innerHTML, attrs: {} };
        (element.dataset.trAttrs || '').split(/\s+/).filter(Boolean).forEach(function (name) {
          original.attrs[name] = element.getAttribute(name);
        });
        originals.set(element, original);
      }
      var html = element.hasAttribute('data-tr-html');
      if (html || element.hasAttribute('data-tr')) {
        var id = element.getAttribute('data-tr') || squeeze(original.html);
        if (!translated(id)) element.innerHTML = original.html;
        else if (html) element.innerHTML = tr(id, values);
        else element.textContent = tr(id, values);
      }
      for (var name in original.attrs) {
        var message = element.getAttribute('data-tr-' + name) || original.attrs[name];
        element.setAttribute(name, translated(message) ? tr(message, values) : original.attrs[name]);
      }
    }
  }

  return {
    NAMES: NAMES, known: known, pick: pick, choose: choose, tr: tr, trn: trn, translatePage: translatePage,
    untranslated: function () { return missing.slice(); },
  };
})();
