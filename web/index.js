// index.js - the index's language choice: the languages the lessons
// speak, the one in use picked (see language.js); a choice puts the index's
// own texts and its pictures of the title pages in that language, is remembered for the lesson pages and put into
// the lessons' addresses (?lang=).
'use strict';

(function () {
  var choice = document.getElementById('language');
  var links = document.querySelectorAll('ul.lessons a');
  var pictures = document.querySelectorAll('ul.lessons img');

  function use(code) {
    choice.value = code;
    LessonLanguage.translatePage(code);
    for (var i = 0; i < pictures.length; ++i) {
      var picture = pictures[i];
      // The title page as the lesson shows it in that language (web/build.sh).
      if (!picture.dataset.english) picture.dataset.english = picture.getAttribute('src');
      picture.src = code === 'en' ? picture.dataset.english : picture.dataset.english.replace(/\.png$/, '-' + code + '.png');
    }
    for (i = 0; i < links.length; ++i) {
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
