// offline.js - the site without the network: registers the site's service
// worker (sw.js, written by web/service-worker.mjs), which keeps every file
// once the site has been visited. When a newer build takes over an open page
// (the next visit online after the site changed), the page is loaded again in
// the new build, unless the pupil has already pressed a key or tapped on it.
'use strict';

(function () {
  if (!('serviceWorker' in navigator)) return;
  var hadWorker = !!navigator.serviceWorker.controller;
  var used = false;
  ['keydown', 'pointerdown'].forEach(function (type) {
    window.addEventListener(type, function () { used = true; }, { capture: true, once: true });
  });
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    if (hadWorker && !used) location.reload();
  });
  // After the page's own loading, so that the worker's downloads do not
  // compete with it.
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('The lessons will not work offline: ' + e);
    });
  });
})();
