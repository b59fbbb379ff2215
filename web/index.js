// index.js - the index's language choice: the four languages the lessons
// speak, the one in use picked (see language.js); a choice is remembered for
// the lesson pages and put into the lessons' addresses (?lang=).
'use strict';

(function () {
  var choice = document.getElementById('language');
  var links = document.querySelectorAll('ul.lessons a');

  function use(code) {
    choice.value = code;
    document.documentElement.lang = code;
    for (var i = 0; i < links.length; ++i) {
      var url = new URL(links[i].getAttribute('href'), location.href);
      url.searchParams.set('lang', code);
      links[i].setAttribute('href', url.pathname.split('/').pop() + url.search);
    }
  }

  Object.keys(LessonLanguage.NAMES).forEach(function (code) {
    var option = document.createElement('option');
    option.value = code;
    option.lang = code;
    option.textContent = LessonLanguage.NAMES[code];
    choice.appendChild(option);
  });
  choice.addEventListener('change', function () {
    LessonLanguage.choose(choice.value);
    use(choice.value);
  });
  use(LessonLanguage.pick());
})();
