// web_device.js - the browser side of the web backend (an Emscripten JS
// library): canvas, keys, speaker, console and sleeps for web_device.cpp.
//
// The page creates one module instance per run and passes, among Emscripten's
// own settings:
//   canvas        the <canvas> that shows the picture
//   console       an element that receives the console's text
//   adapter       the display adapter to detect (LESSONKIT_ADAPTER), or ''
//   language      the lesson's language ("en", "es", "fr", "de", "it", "pt"), given to
//                 the program as its locale (LC_ALL), or '' for the browser's
//   onLessonEnd   called with the exit code when the lesson has ended
//   onDisplay     called with true when the picture is shown, false when not
//   onFullscreen  called when the pupil asks for full screen (Alt+Enter)
//   onPicture     called with (x, y, w, h) when that part of the canvas has
//                 been drawn anew
//   keyTarget     the element that must hold the focus for keys to reach the
//                 lesson (the picture's frame); none: the whole page
//   soundOn       a function that tells whether tones are heard (the page's
//                 sound switch); a silenced tone keeps its length
// The functions marked async below sleep through Asyncify: they return to the
// browser and resume the program from a timer or an event.
//
// For the page around the canvas:
//   window.lessonkitSoundChanged()  the page's sound switch has changed:
//                                   a tone sounding now fades out (within
//                                   a few milliseconds) or is heard again
//   window.lessonkitPressKey(code)  types the key code (Enter 13, 'A' 65...)
//                                   as the on-screen keys do: taken, like a
//                                   tap on the picture, only while the lesson
//                                   waits for that key ('lessonkit:keys')
//   'lessonkit:say' on document     CustomEvent, detail {text}: words that
//                                   just appeared on the picture, for a
//                                   screen reader; text '' clears them (a
//                                   new page)
//   'lessonkit:score' on document   CustomEvent, detail {score, total,
//                                   rating}: the lesson's result, when its
//                                   score page shows it
//   'lessonkit:answer' on document  CustomEvent, detail {number, problem,
//                                   problemWords, firstKey, firstRight,
//                                   rightLetter, rightAnswer,
//                                   rightAnswerWords, tries, latencyMs,
//                                   elapsedMs}: one quiz question as it was
//                                   answered (device.h, AnswerRecord), once
//                                   its right letter has been typed
//   'lessonkit:keys' on document    CustomEvent, detail {codes}: the key
//                                   codes lessonkitPressKey takes now (the
//                                   lesson waits for them); none while it
//                                   is busy
// A pointer press on the canvas (mouse, pen or touch) is turned into the key
// of the tap area under it by the lesson itself (WebTap in web_device.cpp).

mergeInto(LibraryManager.library, {
  $LK__postset: 'LK.init();',
  $LK__deps: ['$ENV'],
  $LK: {
    wakeKey: null,      // resumes a ReadKey waiting for a key event
    wakeLine: null,     // resumes a console read waiting for Enter
    wakeFrame: null,    // resumes a PresentFrame waiting for its frame
    frameDue: false,    // a frame asked for by PresentFrame is still to come
    ended: false,
    ctx: null,          // the canvas's 2D context
    hertz: 0,           // the tone the lesson sounds now, 0 for none
    init: function () {
      if (Module['adapter']) {
        Module['preRun'] = [].concat(Module['preRun'] || [], function () {
          ENV['LESSONKIT_ADAPTER'] = Module['adapter'];
        });
      }
      if (Module['language']) {
        Module['preRun'] = [].concat(Module['preRun'] || [], function () {
          ENV['LC_ALL'] = Module['language'];
        });
      }
      LK.onKeyDown = function (e) { LK.keyDown(e); };
      window.addEventListener('keydown', LK.onKeyDown, true);
      LK.onPointerDown = function (e) { LK.pointerDown(e); };
      window['lessonkitPressKey'] = function (code) { LK.pressKey(code); };
      window['lessonkitSoundChanged'] = function () { LK.tone(LK.hertz); };
    },
    // Resumes a ReadKey that waits for a key.
    wake: function () {
      if (LK.wakeKey) {
        var wakeKey = LK.wakeKey;
        LK.wakeKey = null;
        wakeKey();
      }
    },
    // A key code from the page's on-screen keys.
    pressKey: function (code) {
      if (LK.ended || !runtimeInitialized) return;  // before then the page keeps it
      LK.startAudio();
      if (LK.wakeLine) {
        // The console reads a line: only Enter ends it.
        if (code === 13) LK.endLine();
        return;
      }
      if (Module['_WebPressKey'](code | 0)) LK.wake();
    },
    // Enter ends the console's line.
    endLine: function () {
      var wakeLine = LK.wakeLine;
      LK.wakeLine = null;
      LK.announce('lessonkit:keys', { codes: [] });
      wakeLine();
    },
    // A press on the canvas: the framebuffer pixel under it (the canvas holds
    // one pixel per framebuffer pixel and is scaled by the page) becomes the
    // key of the tap area there, if any.
    pointerDown: function (e) {
      if (LK.ended || !LK.ctx) return;
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      LK.startAudio();
      var canvas = Module['canvas'];
      var box = canvas.getBoundingClientRect();
      var w = canvas.clientWidth, h = canvas.clientHeight;
      if (!(w > 0 && h > 0)) return;
      var x = Math.floor((e.clientX - box.left - canvas.clientLeft) * canvas.width / w);
      var y = Math.floor((e.clientY - box.top - canvas.clientTop) * canvas.height / h);
      if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
      // A finger's size, 48 CSS pixels, in framebuffer pixels each way.
      var minW = Math.ceil(48 * canvas.width / w), minH = Math.ceil(48 * canvas.height / h);
      if (Module['_WebTap'](x, y, minW, minH)) LK.wake();
    },
    // Sends one of the page's events on document.
    announce: function (name, detail) {
      if (typeof document === 'undefined' || typeof CustomEvent === 'undefined') return;
      document.dispatchEvent(new CustomEvent(name, { detail: detail }));
    },
    // Hands a key event to the keyboard buffer (WebKeyDown in
    // web_device.cpp, which decides the codes with the other backends' key
    // mapping), then wakes a ReadKey that waits.
    keyDown: function (e) {
      if (LK.ended || !runtimeInitialized) return;  // before then the page keeps it
      // Keys typed into the page's links and buttons are theirs.
      var target = Module['keyTarget'];
      if (target && !target.contains(document.activeElement)) return;
      LK.startAudio();
      // The system's shortcuts stay the system's.
      if (e.metaKey) return;
      if (LK.wakeLine) {
        // The console reads a line: only Enter ends it.
        if (e.key === 'Enter') {
          e.preventDefault();
          LK.endLine();
        }
        return;
      }
      var names = Module['_WebKeyNames']();
      var used = stringToUTF8(e.code || '', names, 32);
      // The character the key types: KeyboardEvent.key when it is one.
      var text = e.key && e.key.length === 1 ? e.key : '';
      stringToUTF8(text, names + used + 1, 63 - used);
      var outcome = Module['_WebKeyDown'](e.shiftKey, e.ctrlKey, e.altKey,
                                          e.getModifierState && e.getModifierState('NumLock'), e.repeat);
      if (outcome === 2) {
        // The full-screen key: Alt+Enter switches here; F11 is left to the
        // browser, which switches the whole window.
        if (e.key === 'F11') return;
        e.preventDefault();
        if (Module['onFullscreen']) Module['onFullscreen']();
        return;
      }
      // The browser's own keys (Tab, F5, Ctrl+R, Alt+Left...) give no code
      // and are left to it.
      if (outcome === 0) return;
      e.preventDefault();
      LK.wake();
    },
    // The speaker: one square-wave oscillator through a gain that ramps, so
    // tones start and stop without clicks. The browser allows sound only after
    // a gesture, so it starts on the first key press; tones before then are
    // silent, with unchanged timing.
    startAudio: function () {
      var a = globalThis.lessonkitSpeaker;
      if (!a) {
        var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
        if (!Context) return;
        a = globalThis.lessonkitSpeaker = { context: new Context() };
        a.oscillator = a.context.createOscillator();
        a.oscillator.type = 'square';
        a.gain = a.context.createGain();
        a.gain.gain.value = 0;
        a.oscillator.connect(a.gain);
        a.gain.connect(a.context.destination);
        a.oscillator.start();
      }
      if (a.context.state === 'suspended') a.context.resume();
    },
    // Sounds `hertz` (0: silence), heard only while the page's switch is on;
    // a tone stops with a ramp of a 2 ms time constant, silent within 20 ms.
    tone: function (hertz) {
      LK.hertz = hertz;
      var a = globalThis.lessonkitSpeaker;
      if (!a) return;
      var t = a.context.currentTime;
      if (hertz > 0 && (!Module['soundOn'] || Module['soundOn']())) {
        var top = a.context.sampleRate / 2 - 1;
        a.oscillator.frequency.setValueAtTime(Math.min(hertz, top), t);
        a.gain.gain.setTargetAtTime(0.12, t, 0.002);
      } else {
        a.gain.gain.setTargetAtTime(0, t, 0.002);
      }
    },
    stop: function () {
      LK.ended = true;
      LK.announce('lessonkit:keys', { codes: [] });
      window.removeEventListener('keydown', LK.onKeyDown, true);
      var canvas = Module['canvas'];
      if (canvas) canvas.removeEventListener('pointerdown', LK.onPointerDown);
      LK.tone(0);
    }
  },

  lk_display_open__deps: ['$LK'],
  lk_display_open: function (width, height) {
    var canvas = Module['canvas'];
    canvas.width = width;
    canvas.height = height;
    LK.ctx = canvas.getContext('2d', { alpha: false });
    canvas.addEventListener('pointerdown', LK.onPointerDown);
    if (Module['onDisplay']) Module['onDisplay'](true);
  },

  lk_display_close__deps: ['$LK'],
  lk_display_close: function () {
    LK.ctx = null;
    var canvas = Module['canvas'];
    if (canvas) canvas.removeEventListener('pointerdown', LK.onPointerDown);
    if (Module['onDisplay']) Module['onDisplay'](false);
  },

  lk_display_show__deps: ['$LK'],
  lk_display_show: function (rgba, width, height, x, y, w, h) {
    if (!LK.ctx) return;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    LK.ctx.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
    if (Module['onPicture']) Module['onPicture'](x, y, w, h);
  },

  // async: until the next key event.
  lk_wait_key__deps: ['$LK'],
  lk_wait_key: function () {
    Asyncify.handleSleep(function (wakeUp) {
      LK.wakeKey = function () { wakeUp(); };
    });
  },

  // async while the frame asked for by the call before has not been shown:
  // until the browser's next animation frame. Asks for a frame that shows
  // what the program puts on the canvas next.
  lk_wait_frame__deps: ['$LK'],
  lk_wait_frame: function () {
    function ask() {
      LK.frameDue = true;
      requestAnimationFrame(function () {
        LK.frameDue = false;
        var wakeFrame = LK.wakeFrame;
        LK.wakeFrame = null;
        if (wakeFrame) wakeFrame();
      });
    }
    if (!LK.frameDue) {
      ask();
      return;
    }
    // Also called again when the program resumes: by then the new frame has
    // been asked for and is due, so this returns the sleep's end.
    Asyncify.handleSleep(function (wakeUp) {
      LK.wakeFrame = function () { ask(); wakeUp(); };
    });
  },

  // async: for `ms` milliseconds.
  lk_sleep: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      setTimeout(function () { wakeUp(); }, ms);
    });
  },

  // The page's local time of day, in milliseconds since midnight.
  lk_local_ms: function () {
    var d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
  },

  lk_sound__deps: ['$LK'],
  lk_sound: function (hertz) {
    LK.tone(hertz);
  },

  lk_console_write: function (text, length) {
    var out = Module['console'];
    if (out) out.textContent += UTF8ToString(text, length);
  },

  // async: until Enter is pressed.
  lk_console_read_line__deps: ['$LK'],
  lk_console_read_line: function () {
    Asyncify.handleSleep(function (wakeUp) {
      LK.wakeLine = function () { wakeUp(); };
      LK.announce('lessonkit:keys', { codes: [13] });
    });
  },

  lk_say__deps: ['$LK'],
  lk_say: function (text, length) {
    LK.announce('lessonkit:say', { text: UTF8ToString(text, length) });
  },

  lk_keys_live__deps: ['$LK'],
  lk_keys_live: function (codes, count) {
    LK.announce('lessonkit:keys', { codes: Array.from(HEAPU8.subarray(codes, codes + count)) });
  },

  lk_score__deps: ['$LK'],
  lk_score: function (score, total, rating, length) {
    LK.announce('lessonkit:score', { score: score, total: total, rating: UTF8ToString(rating, length) });
  },

  lk_answer__deps: ['$LK'],
  lk_answer: function (number, problem, problemWords, firstKey, firstRight, rightLetter, rightAnswer,
                       rightAnswerWords, tries, latency, elapsed) {
    LK.announce('lessonkit:answer', {
      number: number,
      problem: UTF8ToString(problem),
      problemWords: UTF8ToString(problemWords),
      firstKey: UTF8ToString(firstKey),
      firstRight: firstRight !== 0,
      rightLetter: UTF8ToString(rightLetter),
      rightAnswer: UTF8ToString(rightAnswer),
      rightAnswerWords: UTF8ToString(rightAnswerWords),
      tries: tries,
      latencyMs: latency * 10,
      elapsedMs: elapsed * 10
    });
  },

  // async, and never resumed: the program has ended.
  lk_exit__deps: ['$LK'],
  lk_exit: function (code) {
    LK.stop();
    Asyncify.handleSleep(function () {
      setTimeout(function () {
        if (Module['onLessonEnd']) Module['onLessonEnd'](code);
      }, 0);
    });
  }
});
