// lesson.js - one lesson's page: starts the lesson's module, keeps its canvas
// the largest sharp 4:3 box that fits, offers full screen, and says when the
// lesson has ended, with a new run on request (no reload: a fresh module
// instance from the same compiled code).
'use strict';

var LessonPage = (function () {
  var level = document.body.dataset.lesson;
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var consoleText = document.getElementById('console');
  var ended = document.getElementById('ended');
  var endedText = document.getElementById('ended-text');
  var adapter = new URLSearchParams(location.search).get('adapter') || '';
  var compiled = null;  // the lesson's WebAssembly.Module, compiled once

  function compile() {
    if (!compiled) {
      var url = 'lesson' + level + '.wasm';
      compiled = WebAssembly.compileStreaming
        ? WebAssembly.compileStreaming(fetch(url))
        : fetch(url).then(function (r) { return r.arrayBuffer(); }).then(WebAssembly.compile);
    }
    return compiled;
  }

  // The canvas as the largest 4:3 box inside the stage, in whole device
  // pixels, scaled without smoothing.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var w = Math.floor(stage.clientWidth * ratio);
    var h = Math.floor(stage.clientHeight * ratio);
    if (w * 3 > h * 4) w = Math.floor(h * 4 / 3); else h = Math.floor(w * 3 / 4);
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    }
  }

  function showDisplay(on) {
    canvas.hidden = !on;
    if (on) fit();
  }

  function onEnd(code) {
    canvas.hidden = true;
    endedText.textContent = code === 0
      ? 'The lesson has ended.'
      : 'The lesson has ended: it could not start its graphics.';
    ended.hidden = false;
    document.body.dataset.state = 'ended';
    document.getElementById('again').focus();
  }

  function start() {
    ended.hidden = true;
    consoleText.textContent = '';
    document.body.dataset.state = 'running';
    consoleText.hidden = true;
    document.activeElement && document.activeElement.blur && document.activeElement.blur();
    createLesson({
      canvas: canvas,
      console: consoleText,
      adapter: adapter,
      onDisplay: showDisplay,
      onFullscreen: toggleFullscreen,
      onLessonEnd: onEnd,
      instantiateWasm: function (imports, receive) {
        compile()
          .then(function (module) { return WebAssembly.instantiate(module, imports); })
          .then(function (instance) { receive(instance); });
        return {};
      }
    });
  }

  compile();
  // The console is shown only while it holds text.
  new MutationObserver(function () {
    consoleText.hidden = consoleText.textContent === '';
  }).observe(consoleText, { childList: true, characterData: true, subtree: true });
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  document.getElementById('fullscreen').addEventListener('click', function (e) {
    e.currentTarget.blur();
    toggleFullscreen();
  });
  document.getElementById('again').addEventListener('click', start);

  return { start: start };
})();
