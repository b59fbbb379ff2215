// lms.js - a lesson page's reports to a learning platform (LMS) that has
// launched it as a SCORM package, in SCORM 2004 or SCORM 1.2: the page looks
// for the platform's API object where the standard says (its own window, then
// the parent and the opener chains: API_1484_11 for 2004, API for 1.2). On
// the lesson's start it initialises the session and marks the lesson
// incomplete; each answered question becomes an interaction; the score page
// records the score (out of 5 at the first try, passed from 3), the status and
// the session's time; leaving the page ends the session. Every report is
// committed as it is made, so a pupil who leaves mid-quiz leaves the answers
// given. Without an API nothing of this runs; an API that answers an error is
// noted on the console and the lesson goes on.
'use strict';

var LessonLms = (function () {
  var PASS = 3;  // right at the first try, of 5, for a pass

  // The two versions' names for the same things.
  var VERSIONS = {
    '2004': {
      object: 'API_1484_11', init: 'Initialize', get: 'GetValue', set: 'SetValue', commit: 'Commit',
      finish: 'Terminate', error: 'GetLastError', errorText: 'GetErrorString',
      language: 'cmi.learner_preference.language', exit: 'cmi.exit', sessionTime: 'cmi.session_time',
      score: 'cmi.score', response: 'learner_response', wrong: 'incorrect',
      time: function (ms) { return 'PT' + (Math.round(ms / 10) / 100) + 'S'; },
    },
    '1.2': {
      object: 'API', init: 'LMSInitialize', get: 'LMSGetValue', set: 'LMSSetValue', commit: 'LMSCommit',
      finish: 'LMSFinish', error: 'LMSGetLastError', errorText: 'LMSGetErrorString',
      language: 'cmi.student_preference.language', exit: 'cmi.core.exit', sessionTime: 'cmi.core.session_time',
      score: 'cmi.core.score', response: 'student_response', wrong: 'wrong',
      // HHHH:MM:SS.SS
      time: function (ms) {
        var centis = Math.round(ms / 10);
        var pad = function (n, width) { return String(n).padStart(width, '0'); };
        return pad(Math.floor(centis / 360000), 4) + ':' + pad(Math.floor(centis / 6000) % 60, 2) + ':' +
          pad(Math.floor(centis / 100) % 60, 2) + '.' + pad(centis % 100, 2);
      },
    },
  };

  var api = null, v = null;
  var started = 0;        // Date.now() at the session's start
  var interaction = 0;    // the index of the next interaction
  var run = 0;            // the lesson's runs in this session, from 1
  var done = false;       // the score has been recorded
  var open = false;

  // The API object named `name` in `win` or one of its parents, or null (a
  // window of another origin on the way is not looked into).
  function findFrom(win, name) {
    for (var depth = 0; win && depth < 10; ++depth) {
      try {
        if (win[name]) return win[name];
      } catch (e) { return null; }
      if (!win.parent || win.parent === win) break;
      win = win.parent;
    }
    return null;
  }

  function find(name) {
    var found = findFrom(window, name);
    if (!found && window.opener) found = findFrom(window.opener, name);
    return found;
  }

  // Calls the API's method with `args`; an error the API answers is noted on
  // the console. Gives back what the method returned.
  function call(method, args) {
    var result;
    try {
      result = api[v[method]].apply(api, args);
      var code = String(api[v.error]());
      if (code !== '0' && code !== '') {
        console.warn('Learning platform: ' + v[method] + '(' + args.join(', ') + ') answered error ' + code +
                     ': ' + api[v.errorText](code));
      }
    } catch (e) {
      console.warn('Learning platform: ' + v[method] + ' failed: ' + e);
    }
    return result;
  }
  function get(element) { return String(call('get', [element]) || ''); }
  function set(element, value) { call('set', [element, String(value)]); }
  function commit() { call('commit', ['']); }

  function pad2(n) { return String(n).padStart(2, '0'); }

  // Finds the platform and starts the session; true when there is one.
  function begin() {
    if (open) return true;
    for (var version in VERSIONS) {
      var found = find(VERSIONS[version].object);
      if (found) {
        api = found;
        v = VERSIONS[version];
        v.name = version;
        break;
      }
    }
    if (!api) return false;
    var ok = call('init', ['']);
    if (String(ok) !== 'true') {
      api = null;
      return false;
    }
    open = true;
    started = Date.now();
    interaction = Number(get('cmi.interactions._count')) || 0;
    if (v.name === '2004') {
      if (get('cmi.completion_status') !== 'completed') set('cmi.completion_status', 'incomplete');
    } else {
      var status = get('cmi.core.lesson_status');
      if (status === '' || status === 'not attempted') set('cmi.core.lesson_status', 'incomplete');
    }
    commit();
    return true;
  }

  // The language the platform knows the learner to prefer ('' for none).
  function language() { return open ? get(v.language) : ''; }

  // The learner's name as the platform knows it ('' for none; 1.2 writes
  // "Last, First").
  function learnerName() { return open ? get(v.name === '2004' ? 'cmi.learner_name' : 'cmi.core.student_name') : ''; }

  // A new run of the lesson begins (its answers are new interactions).
  function newRun() {
    run += 1;
    done = false;
  }

  // One answered question (the page's 'lessonkit:answer' event's detail).
  function answer(level, a) {
    if (!open) return;
    var n = 'cmi.interactions.' + interaction++ + '.';
    var id = 'lesson' + level + '-question' + a.number + (run > 1 ? '-run' + run : '');
    set(n + 'id', id);
    set(n + 'type', 'choice');
    var shown = new Date(Date.now() - a.elapsedMs);
    if (v.name === '2004') {
      set(n + 'description', a.problem);  // as written: "1 3/9 + 5/9 ="
      set(n + 'timestamp', shown.getFullYear() + '-' + pad2(shown.getMonth() + 1) + '-' + pad2(shown.getDate()) +
          'T' + pad2(shown.getHours()) + ':' + pad2(shown.getMinutes()) + ':' + pad2(shown.getSeconds()));
    } else {
      set(n + 'time', pad2(shown.getHours()) + ':' + pad2(shown.getMinutes()) + ':' + pad2(shown.getSeconds()));
    }
    set(n + 'correct_responses.0.pattern', a.rightLetter);
    // A key without a letter or digit is no response of the choice.
    if (/^[A-Za-z0-9]$/.test(a.firstKey)) set(n + v.response, a.firstKey);
    set(n + 'result', a.firstRight ? 'correct' : v.wrong);
    set(n + 'latency', v.time(a.latencyMs));
    commit();
  }

  // The lesson's result, once its score page shows it.
  function score(s) {
    if (!open) return;
    set(v.score + '.min', 0);
    set(v.score + '.max', s.total);
    set(v.score + '.raw', s.score);
    var passed = s.score >= PASS;
    if (v.name === '2004') {
      set('cmi.score.scaled', s.total ? s.score / s.total : 0);
      set('cmi.success_status', passed ? 'passed' : 'failed');
      set('cmi.completion_status', 'completed');
    } else {
      set('cmi.core.lesson_status', passed ? 'passed' : 'failed');
    }
    set(v.sessionTime, v.time(Date.now() - started));
    done = true;
    commit();
  }

  // The page is left: the session ends (suspended while the quiz was not
  // finished, so that the platform keeps the attempt open).
  function end() {
    if (!open) return;
    open = false;
    if (!done) set(v.sessionTime, v.time(Date.now() - started));
    set(v.exit, done ? (v.name === '2004' ? 'normal' : '') : 'suspend');
    commit();
    call('finish', ['']);
  }

  return {
    begin: begin, language: language, learnerName: learnerName, newRun: newRun, answer: answer, score: score, end: end,
    connected: function () { return open; },
  };
})();
