// lesson.js - one lesson's page: starts the lesson's module and keeps its
// picture the largest sharp 4:3 box that fits beside the on-screen keys;
// hands the lesson the keyboard only while the picture has the focus, so that
// Tab, the links, the buttons and the browser's own keys work as on any page;
// offers full screen and a sound switch that the browser remembers; puts the
// lesson's words into a live region for a screen reader; and when the lesson
// has ended shows its score and the record of every answer (a table, the
// pupil's name, the record copied as text or printed), with a new run on
// request (no reload: a fresh module instance from the same compiled code).
// Launched by a learning platform, it reports to it (lms.js). The page's own
// texts are in the lesson's language (language.js).
//
// Before the module has started, the page shows the lesson's title page as
// the module will draw it (LessonTitles: a picture per language, carried by
// the page itself) on the same canvas, and keeps the keys, taps and presses
// of the on-screen keys made meanwhile, which the lesson then receives in
// order, as if the module had been there.
'use strict';

var LessonPage = (function () {
  function $(id) { return document.getElementById(id); }
  var level = document.body.dataset.lesson;
  var stage = $('stage');
  var play = $('play');        // the picture and the on-screen keys
  var area = $('area');        // the picture's focusable frame: keys go to the lesson while it has the focus
  var canvas = $('screen');    // the lesson's pixels, one for one; it takes the taps
  var view = $('view');        // the picture as shown (unless ?scale=nearest)
  var keys = $('keys');
  var turn = $('turn');        // the note on a phone held upright
  var words = $('words');      // the live region
  var consoleText = $('console');
  var ended = $('ended');
  var endedText = $('ended-text');
  var result = $('result');
  var soundSwitch = $('sound');
  var adapter = new URLSearchParams(location.search).get('adapter') || '';
  // ?scale=nearest shows each pixel of the lesson as a block of whole screen
  // pixels, some a pixel wider than others, as before the smoothed scaling.
  var sharp = new URLSearchParams(location.search).get('scale') !== 'nearest';
  var viewContext = null;
  var prescaleX = 0, prescaleY = 0;  // screen pixels per lesson pixel in the view
  var lms = LessonLms.begin();  // launched by a learning platform (lms.js)
  var language = LessonLanguage.pick(LessonLms.language());  // the lesson's texts (language.js)
  var tr = LessonLanguage.tr;
  LessonLanguage.translatePage(language);
  var compiled = null;  // the lessons' WebAssembly.Module, compiled once
  var moduleUp = false; // the module's runtime has started: it takes the keys itself
  var early = [];       // what was pressed before then, in order
  var titleShown = false;  // the page's own title picture is on the canvas, before the module's
  var score = null;     // this run's result, once its score page has shown it
  var answers = [];     // this run's answered questions, in order ('lessonkit:answer')
  var endedAt = null;   // when this run's score page showed
  var SOUND_SETTING = 'lessonkit.sound';

  // The module compiled as it downloads, begun by the page's head; fetched
  // whole and then compiled where that did not work (a browser without
  // streaming compilation, a server that does not call it application/wasm).
  function compile() {
    if (!compiled) {
      compiled = Promise.resolve(window.lessonModule).then(function (module) {
        if (module) return module;
        throw new Error('not compiled');
      }).catch(function () {
        return fetch('lessons.wasm')
          .then(function (r) { return r.arrayBuffer(); })
          .then(WebAssembly.compile);
      });
    }
    return compiled;
  }

  // ---- the picture's size ----

  function shown(element) { return element.getClientRects().length > 0; }

  // The lesson's pixels from (x, y), w by h, into the view: each repeated
  // prescaleX times across and prescaleY times down.
  function showPart(x, y, w, h) {
    if (viewContext) viewContext.drawImage(canvas, x, y, w, h, x * prescaleX, y * prescaleY, w * prescaleX, h * prescaleY);
  }

  // The "sharp bilinear" view of a picture shown `w` by `h` device pixels:
  // the lesson's pixels repeated the whole number of times that fits, and
  // the browser's smooth scaling for the rest, so that every pixel of the
  // picture comes out the same width (a fraction of a screen pixel blended
  // at its edges) where a plain scaling by a fraction makes some one screen
  // pixel wider than others.
  function prescale(w, h) {
    view.style.width = canvas.style.width;
    view.style.height = canvas.style.height;
    var across = Math.max(1, Math.floor(w / canvas.width));
    var down = Math.max(1, Math.floor(h / canvas.height));
    if (viewContext && across === prescaleX && down === prescaleY &&
        view.width === canvas.width * across && view.height === canvas.height * down) return;
    prescaleX = across;
    prescaleY = down;
    view.width = canvas.width * across;
    view.height = canvas.height * down;
    viewContext = view.getContext('2d', { alpha: false });
    viewContext.imageSmoothingEnabled = false;
    showPart(0, 0, canvas.width, canvas.height);
  }

  // The canvas as the largest 4:3 box inside the stage that leaves room for
  // the on-screen keys (under the picture, or beside it when the flow is a
  // row), the note and the focus ring, in whole device pixels; the view over
  // it the same size.
  function fit() {
    if (canvas.hidden) return;
    var playStyle = getComputedStyle(play);
    var ring = parseFloat(getComputedStyle(area).borderLeftWidth) || 0;
    var w = stage.clientWidth - 2 * ring;
    var h = stage.clientHeight - 2 * ring;
    if (shown(keys)) {
      if (playStyle.flexDirection === 'row') w -= keys.offsetWidth + (parseFloat(playStyle.columnGap) || 0);
      else h -= keys.offsetHeight + (parseFloat(playStyle.rowGap) || 0);
    }
    if (shown(turn)) h -= turn.offsetHeight + (parseFloat(getComputedStyle(stage).rowGap) || 0);
    var ratio = window.devicePixelRatio || 1;
    w = Math.max(0, Math.floor(w * ratio));
    h = Math.max(0, Math.floor(h * ratio));
    if (w * 3 > h * 4) w = Math.floor(h * 4 / 3); else h = Math.floor(w * 3 / 4);
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
    if (sharp) prescale(w, h);
  }

  // ---- focus, keys and full screen ----

  function focusLesson() {
    if (document.body.dataset.state === 'running') area.focus({ preventScroll: true });
  }

  // After a click with the mouse or a tap, the keyboard goes back to the
  // lesson; a button pressed from the keyboard keeps the focus.
  function byPointer(e) { return e.detail > 0; }

  // The whole page goes into full screen: with a mouse or a keyboard the bar
  // on top is put away (Escape, Alt+Enter or F11 leave it), on a touch screen
  // it stays, smaller, for Sound, All lessons and the way out.
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.body.requestFullscreen) {
      document.body.requestFullscreen().catch(function () {});
    }
  }

  function showFullscreen() {
    var button = $('fullscreen');
    // TRANSLATORS: The full-screen button while the page is in full screen
    button.textContent = document.fullscreenElement ? tr('Leave full screen') : tr('Full screen');
  }

  // The on-screen keys: shown from the start on a touch screen, else from
  // the first touch (once it has ended, so that the tap lands where it was
  // aimed before the picture makes room for them).
  function showKeys() {
    if (!keys.hidden) return;
    keys.hidden = false;
    document.body.classList.add('touch');
    fit();
  }

  // A key is live while the lesson waits for it (at a footer Enter, at a
  // question the letters, as a tap on the picture would type them); the
  // others are dimmed, and a press of one is no key at all.
  function showLiveKeys(codes) {
    keys.querySelectorAll('button[data-code]').forEach(function (key) {
      key.setAttribute('aria-disabled', String(codes.indexOf(Number(key.dataset.code)) < 0));
    });
  }

  function pressKey(key) {
    if (key.getAttribute('aria-disabled') === 'true') return;
    var code = Number(key.dataset.code);
    if (!moduleUp) early.push({ press: code });
    else if (window.lessonkitPressKey) window.lessonkitPressKey(code);
  }

  // ---- the title before the module ----

  // The title page in the lesson's language, drawn on the canvas as the
  // module draws it: one canvas pixel a picture pixel, at the picture's own
  // size, which is the module's on the default adapter, VGA (another
  // adapter's title waits for the module).
  function showTitle() {
    var titles = window.LessonTitles || {};
    var picture = (adapter === '' || adapter.toLowerCase() === 'vga') && titles[language];
    if (!picture) return;
    var image = new Image();
    // Drawn at its load, which comes sooner than a decode() promise would:
    // the drawing decodes it then.
    image.onload = function () {
      if (moduleUp) return;
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      canvas.getContext('2d', { alpha: false }).drawImage(image, 0, 0);
      canvas.hidden = false;
      titleShown = true;
      // The title waits for Enter: its on-screen key is live, as the lesson
      // will have it.
      showLiveKeys([13]);
      fit();
      area.focus({ preventScroll: true });
    };
    image.src = picture;
  }

  // Keys and taps for the lesson before its module has started.
  function keepKey(e) {
    if (moduleUp || e.defaultPrevented || !area.contains(document.activeElement)) return;
    if (e.metaKey || (e.key === 'Enter' && e.altKey)) return;  // the system's and the page's own
    early.push({ key: {
      key: e.key, code: e.code, shiftKey: e.shiftKey, ctrlKey: e.ctrlKey, altKey: e.altKey,
      repeat: e.repeat, modifierNumLock: e.getModifierState && e.getModifierState('NumLock'),
    } });
    if (e.key === 'Enter' || e.key === ' ' || /^[a-d]$/i.test(e.key)) e.preventDefault();
  }

  function keepTap(e) {
    if (moduleUp) return;
    early.push({ tap: { clientX: e.clientX, clientY: e.clientY, pointerType: e.pointerType, button: e.button,
                        isPrimary: e.isPrimary } });
  }

  // Hands the module what was kept, as the events it takes itself.
  function giveEarly() {
    var kept = early;
    early = [];
    kept.forEach(function (k) {
      if (k.press !== undefined) window.lessonkitPressKey(k.press);
      else if (k.key) window.dispatchEvent(new KeyboardEvent('keydown', k.key));
      else if (k.tap) canvas.dispatchEvent(new PointerEvent('pointerdown', k.tap));
    });
  }

  // ---- sound ----

  // The setting is read from the browser's storage when it is first needed:
  // the first tone, a press of the switch, or once the first picture is up.
  // The page's first reading of its storage waits on the browser, and the
  // lesson's start need not wait with it; until then the switch shows "on".
  var soundOn = null;
  function sound() {
    if (soundOn === null) {
      try { soundOn = localStorage.getItem(SOUND_SETTING) !== 'off'; } catch (e) { soundOn = true; }
    }
    return soundOn;
  }

  function showSound() {
    var on = soundOn !== false;
    soundSwitch.setAttribute('aria-checked', String(on));
    // TRANSLATORS: The sound switch's state, after "Sound"
    soundSwitch.querySelector('.state').textContent = on ? tr('on') : tr('off');
  }

  // A tone sounding at the switch's press fades out at once (or is heard).
  function toggleSound() {
    soundOn = !sound();
    try { localStorage.setItem(SOUND_SETTING, soundOn ? 'on' : 'off'); } catch (e) {}
    showSound();
    if (window.lessonkitSoundChanged) window.lessonkitSoundChanged();
  }

  // Once the frame that shows the first picture has been drawn.
  function afterFirstPicture(then) {
    requestAnimationFrame(function () { setTimeout(then, 0); });
  }

  // ---- words for a screen reader ----

  function say(text) {
    if (text === '') {
      words.textContent = '';
      return;
    }
    var line = document.createElement('p');
    line.textContent = text;
    words.appendChild(line);
  }

  // ---- the record of the answers ----

  // The first key of an answer as the record shows it.
  function firstKey(a) {
    return a.firstKey || tr('a key without a letter');
  }

  function firstTry(a) {
    // TRANSLATORS: The record's first try: the key tried, and whether it was right
    return a.firstRight ? tr('{key}, right', { key: firstKey(a) }) : tr('{key}, wrong', { key: firstKey(a) });
  }

  function rightAnswer(a) { return a.rightLetter + ': ' + a.rightAnswer; }

  // The record's table. On a narrow screen its rows stack (style.css), each
  // cell under its column's name, which the cell then shows itself; the
  // roles keep it a table for a screen reader whatever its display.
  function showRecord() {
    var table = $('answers');
    var body = table.tBodies[0];
    var names = [].map.call(table.tHead.rows[0].cells, function (th) { return th.textContent; });
    body.textContent = '';
    answers.forEach(function (a) {
      var row = body.insertRow();
      row.setAttribute('role', 'row');
      // Each cell's text, and for the problem and the right answer (written
      // "1 3/9 + 5/9 =", "C: 1 8/9") the words a screen reader says instead,
      // those the lesson said them in ("1 3/9" read as text is no fraction).
      [[String(a.number)], [a.problem, a.problemWords], [firstTry(a)],
       [rightAnswer(a), a.rightAnswerWords && a.rightLetter + ': ' + a.rightAnswerWords],
       [String(a.tries)]].forEach(function (texts, i) {
        var cell = i === 0 ? document.createElement('th') : row.insertCell();
        if (i === 0) { cell.scope = 'row'; row.appendChild(cell); }
        cell.setAttribute('role', i === 0 ? 'rowheader' : 'cell');
        var name = document.createElement('span');
        name.className = 'name';
        name.setAttribute('aria-hidden', 'true');
        name.textContent = names[i];
        var value = document.createElement('span');
        value.className = 'value';
        value.textContent = texts[0];
        cell.append(name, value);
        if (texts[1]) {
          value.classList.add('written');
          value.setAttribute('aria-hidden', 'true');
          var words = document.createElement('span');
          words.className = 'unseen';
          words.textContent = texts[1];
          cell.append(words);
        }
      });
      row.className = a.firstRight ? 'right' : 'wrong';
    });
    $('copied').textContent = '';
    // Launched by a learning platform, the name is the one it knows.
    if (!$('pupil').value) $('pupil').value = LessonLms.learnerName();
    $('record').hidden = answers.length === 0;
  }

  function dateText(d) {
    var pad = function (n) { return String(n).padStart(2, '0'); };
    return d.getFullYear() + '-' + pad(d.getMonth() + 1) + '-' + pad(d.getDate()) + ' ' +
      pad(d.getHours()) + ':' + pad(d.getMinutes());
  }

  // The record as text: a line of column names, then a line for each
  // question, its fields separated by tabs, each with the lesson, the date,
  // the name and the score, so that the records of a class pasted one under
  // another make one table.
  function recordText() {
    var clean = function (text) { return String(text).replace(/[\t\r\n]+/g, ' ').trim(); };
    var lesson = tr('Level {level}', { level: level });
    var name = $('pupil').value;
    var scoreText = score ? score.score + '/' + score.total : '';
    var lines = [[tr('Lesson'), tr('Date'), tr('Name'), tr('Score'), tr('Question'), tr('Problem'),
                  tr('First try'), tr('Right at the first try'), tr('Right answer'), tr('Tries')]];
    answers.forEach(function (a) {
      lines.push([lesson, dateText(endedAt || new Date()), name, scoreText, a.number, a.problem, firstKey(a),
                  a.firstRight ? tr('yes') : tr('no'), rightAnswer(a), a.tries]);
    });
    return lines.map(function (fields) { return fields.map(clean).join('\t'); }).join('\n') + '\n';
  }

  // Puts the record on the clipboard; where the browser refuses that (no
  // secure page, no permission), the text is selected in a field for the
  // pupil to copy.
  function copyRecord() {
    var text = recordText();
    var done = function () { $('copied').textContent = tr('The results are copied.'); };
    var fallback = function () {
      var field = document.createElement('textarea');
      field.value = text;
      field.setAttribute('readonly', '');
      field.className = 'unseen';
      document.body.appendChild(field);
      field.select();
      var ok = false;
      try { ok = document.execCommand('copy'); } catch (e) {}
      field.remove();
      $('copied').textContent = ok ? tr('The results are copied.') : tr('The results could not be copied.');
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).then(done, fallback);
    else fallback();
  }

  // ---- a run ----

  function showDisplay(on) {
    canvas.hidden = !on;
    view.hidden = !on || !sharp;
    if (!on) return;
    fit();
    if (early.length) setTimeout(giveEarly, 0);
    afterFirstPicture(function () {
      sound();
      showSound();
    });
  }

  // ---- the end page ----
  //
  // It keeps the score until the pupil asks for a new run with a press made
  // after it appeared: an Enter pressed twice or held on the score page's
  // footer must not start the lesson again and hide the score. So the score
  // and rating are said in the live region and the focus goes to them, not
  // to "Start again"; and that button takes no auto-repeat, no key that was
  // already down as the page appeared (until it is let go) and no tap or
  // click whose press began before it.
  var keysDown = {};     // KeyboardEvent.code -> true while that key is down
  var heldAtEnd = {};    // the keys that were down as the end page appeared
  var releasedHeld = false;  // the key just let go was one of those
  var pressOnEndPage = false;  // the pointer's last press began on the end page
  document.addEventListener('keydown', function (e) { keysDown[e.code] = true; }, true);
  document.addEventListener('keyup', function (e) {
    delete keysDown[e.code];
    releasedHeld = e.code in heldAtEnd;
    delete heldAtEnd[e.code];
  }, true);
  window.addEventListener('blur', function () { keysDown = {}; });
  document.addEventListener('pointerdown', function () {
    pressOnEndPage = document.body.dataset.state === 'ended';
  }, true);

  // Enter presses a button as it goes down, Space as it comes up.
  var again = $('again');
  again.addEventListener('keydown', function (e) {
    if ((e.key === 'Enter' || e.key === ' ') && (e.repeat || e.code in heldAtEnd)) e.preventDefault();
  });
  again.addEventListener('keyup', function (e) {
    if (e.key === ' ' && releasedHeld) e.preventDefault();
  });
  again.addEventListener('click', function (e) {
    if (e.detail > 0 && !pressOnEndPage) return;  // a tap begun before the page appeared
    start();
  });

  function showEnd() {
    heldAtEnd = Object.assign({}, keysDown);
    play.hidden = true;
    ended.hidden = false;
    document.body.dataset.state = 'ended';
    words.textContent = '';
    var shown = result.hidden ? endedText : $('score');
    say(endedText.textContent);
    if (!result.hidden) {
      say($('score').textContent);
      say($('rating').textContent);
    }
    shown.focus({ preventScroll: true });
    // The page opens at its top, the score in sight, even where the record
    // of the answers reaches below the screen's edge.
    stage.scrollTop = 0;
  }

  function onEnd(code) {
    canvas.hidden = true;
    view.hidden = true;
    endedText.textContent = code === 0
      ? tr('The lesson has ended.')
      : tr('The lesson has ended: it could not start its graphics.');
    result.hidden = !(code === 0 && score);
    if (score) {
      // TRANSLATORS: The end page's score: {score} questions of {total} answered right at the first try
      $('score').textContent = LessonLanguage.trn('{score} out of {total} right at the first try',
                                                  '{score} out of {total} right at the first try', score.score, score);
      $('rating').textContent = score.rating;
      showRecord();
    }
    showEnd();
  }

  function start() {
    moduleUp = false;
    delete document.body.dataset.module;
    ended.hidden = true;
    result.hidden = true;
    score = null;
    answers = [];
    endedAt = null;
    LessonLms.newRun();
    words.textContent = '';
    consoleText.textContent = '';
    consoleText.hidden = true;
    play.hidden = false;
    // The title picture, where the page drew it before its module, waits
    // for Enter as the lesson will.
    showLiveKeys(titleShown ? [13] : []);
    document.body.dataset.state = 'running';
    focusLesson();
    createLesson({
      canvas: canvas,
      console: consoleText,
      adapter: adapter,
      language: language,
      keyTarget: area,
      soundOn: sound,
      onDisplay: showDisplay,
      onPicture: showPart,
      onFullscreen: toggleFullscreen,
      onLessonEnd: onEnd,
      arguments: [String(level)],
      // The page's data-module says the module's runtime has started (and
      // the lesson has run up to its first wait).
      onRuntimeInitialized: function () {
        moduleUp = true;
        titleShown = false;
        document.body.dataset.module = 'running';
      },
      instantiateWasm: function (imports, receive) {
        compile()
          .then(function (module) { return WebAssembly.instantiate(module, imports); })
          .then(function (instance) { receive(instance); });
        return {};
      }
    });
  }

  compile();
  showTitle();
  window.addEventListener('keydown', keepKey, true);
  canvas.addEventListener('pointerdown', keepTap);
  showSound();
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showKeys();
  document.addEventListener('pointerup', function (e) {
    if (e.pointerType === 'touch' || e.pointerType === 'pen') showKeys();
  });

  // The console is shown only while it holds text.
  new MutationObserver(function () {
    consoleText.hidden = consoleText.textContent === '';
  }).observe(consoleText, { childList: true, characterData: true, subtree: true });
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', function () {
    showFullscreen();
    fit();
    // In full screen the keyboard goes to the lesson.
    if (document.fullscreenElement) focusLesson();
  });

  // Alt+Enter switches full screen wherever the focus is (in the picture the
  // lesson's own key handling does it).
  document.addEventListener('keydown', function (e) {
    if (e.defaultPrevented || e.key !== 'Enter' || !e.altKey || e.ctrlKey || e.metaKey || e.repeat) return;
    e.preventDefault();
    toggleFullscreen();
  });
  // A tap or click on the stage, outside its controls, gives the lesson the
  // keyboard again.
  stage.addEventListener('click', function (e) {
    if (!e.target.closest('button, a')) focusLesson();
  });
  $('fullscreen').addEventListener('click', function (e) {
    toggleFullscreen();
    if (byPointer(e)) focusLesson();
  });
  soundSwitch.addEventListener('click', function (e) {
    toggleSound();
    if (byPointer(e)) focusLesson();
  });
  keys.addEventListener('click', function (e) {
    var key = e.target.closest('button[data-code]');
    if (!key) return;
    pressKey(key);
    if (byPointer(e)) focusLesson();
  });
  document.addEventListener('lessonkit:say', function (e) { say(String(e.detail.text)); });
  document.addEventListener('lessonkit:score', function (e) {
    score = e.detail;
    endedAt = new Date();
    LessonLms.score(score);
  });
  document.addEventListener('lessonkit:answer', function (e) {
    answers.push(e.detail);
    LessonLms.answer(level, e.detail);
  });
  $('copy').addEventListener('click', copyRecord);
  $('print').addEventListener('click', function () { window.print(); });
  // Leaving the page ends the platform's session.
  if (lms) window.addEventListener('pagehide', LessonLms.end);
  document.addEventListener('lessonkit:keys', function (e) { showLiveKeys(e.detail.codes); });

  return { start: start };
})();
