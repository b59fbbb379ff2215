// lms.test.mjs - the lessons' SCORM packages in a learning platform: each
// package unpacked alone (its manifest at the root listing every file it
// holds) and launched in a frame of a page that acts as the platform, with a
// real SCORM run-time (scorm-again's Scorm12API and Scorm2004API). The lesson
// is played with known answers and the values the platform holds are checked:
// status, score, each interaction with its responses and result. A second run
// leaves the page mid-quiz: the lesson is incomplete, its answers committed.
//
//   node --test web/test/
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  LESSONS, pauseClock, answerQuiz, canvasPicture, footerSeer, openPage, pngPictures, root, settle, snapshots,
} from '../testing.mjs';
import { launchChromium } from '../chromium.mjs';
import { startServer } from '../server.mjs';

const PACKAGES = join(root, 'build-web', 'lms');
const VERSIONS = ['scorm12', 'scorm2004'];
// The run-time's browser bundle (require: the one that sets window.Scorm12API and window.Scorm2004API).
const scormAgain = createRequire(import.meta.url).resolve('scorm-again');

// The platform's page: the run-time as the API object the standard names,
// every commit's data kept (window.commits), the package in a frame.
const PLATFORM = `<!doctype html>
<html><head><meta charset="utf-8"><title>Platform</title><link rel="icon" href="data:,">
<script src="scorm-again.js"></script>
<script>
var query = new URLSearchParams(location.search);
var version = query.get('version');
// "refusing": a platform whose run-time starts a session and refuses every
// value after that.
var api = version === 'scorm12' ? new Scorm12API({ logLevel: 5 })
  : version === 'refusing' ? {
    Initialize: function () { return 'true'; }, GetValue: function () { this.code = '403'; return ''; },
    SetValue: function () { this.code = '405'; return 'false'; }, Commit: function () { this.code = '391'; return 'false'; },
    Terminate: function () { this.code = '0'; return 'true'; }, GetLastError: function () { return this.code || '0'; },
    GetErrorString: function () { return 'refused'; }, GetDiagnostic: function () { return ''; },
    on: function () {}, loadFromJSON: function () {}, cmi: {}
  }
  : new Scorm2004API({ logLevel: 5 });
api.loadFromJSON(version === 'scorm12' ? { core: { student_name: 'Lovelace, Ada' } } : { learner_name: 'Ada Lovelace' });
if (query.get('language')) {
  api.loadFromJSON(version === 'scorm12' ? { student_preference: { language: query.get('language') } }
                                         : { learner_preference: { language: query.get('language') } });
}
window[version === 'scorm12' ? 'API' : 'API_1484_11'] = api;
window.commits = [];
api.on(version === 'scorm12' ? 'LMSCommit' : 'Commit', function () {
  window.commits.push(JSON.parse(JSON.stringify(api.cmi)));
});
</script></head>
<body><iframe id="sco" style="width: 960px; height: 760px" title="Lesson"></iframe>
<script>document.getElementById('sco').src = query.get('page');</script>
</body></html>
`;

let work, server, url, browser;
before(async () => {
  work = mkdtempSync(join(tmpdir(), 'lessons-lms-'));
  writeFileSync(join(work, 'platform.html'), PLATFORM);
  copyFileSync(scormAgain, join(work, 'scorm-again.js'));
  ({ server, url } = await startServer(work));
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// Unpacks a package into its own folder; checks that its manifest lists
// exactly the files it holds and launches a page of it. Gives back the
// folder's name under the platform.
function unpack(lesson, version, folder = `lesson${lesson}-${version}`) {
  const name = `lesson${lesson}-${version}`;
  const dir = join(work, folder);
  mkdirSync(dir);
  execFileSync('unzip', ['-q', join(PACKAGES, `${name}.zip`), '-d', dir]);
  const held = execFileSync('unzip', ['-Z1', join(PACKAGES, `${name}.zip`)], { encoding: 'utf8' })
    .split('\n').filter((f) => f && !f.endsWith('/') && f !== 'imsmanifest.xml').sort();
  const manifest = readFileSync(join(dir, 'imsmanifest.xml'), 'utf8');
  const listed = [...manifest.matchAll(/<file href="([^"]+)"/g)].map((m) => m[1]).sort();
  assert.deepEqual(listed, held, `${name}: the manifest lists every file`);
  assert.match(manifest, new RegExp(`adlcp:scorm[tT]ype="sco" href="lesson${lesson}.html"`));
  assert.match(manifest, version === 'scorm12' ? /<schemaversion>1\.2</ : /<schemaversion>2004 4th Edition</);
  assert.match(manifest, new RegExp(`<title>Fraction lessons: Level ${lesson}</title>`));
  assert.ok(held.some((f) => /licen[cs]e/i.test(f)) && held.some((f) => /copyright/i.test(f)), `${name}: licences`);
  return folder;
}

// The platform's page with the package's lesson in its frame, on the fake
// clock; every request the page makes must be answered (nothing outside the
// package is fetched).
async function launch(name, lesson, version, language = '', refusals = false) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
  const page = await openPage(context);
  page.on('response', (r) => { if (r.status() >= 400) page.errors.push(`${r.status()} ${r.url()}`); });
  page.on('requestfailed', (r) => page.errors.push(`failed ${r.url()}`));
  // The lesson notes on the console each call the platform refused.
  if (!refusals) page.on('console', (m) => { if (m.text().startsWith('Learning platform')) page.errors.push(m.text()); });
  await pauseClock(page);
  await page.goto(`${url}platform.html?version=${version}&page=${name}/lesson${lesson}.html` +
                  (language ? `&language=${language}` : ''));
  await page.waitForFunction(() => document.getElementById('sco').contentWindow?.LessonPage);
  const frame = page.frames().find((f) => f.url().includes(`/${name}/`));
  await frame.locator('#screen').waitFor({ state: 'visible' });
  await settle(page);
  await frame.locator('#area').focus();
  return { page, frame };
}

// Turns the pages up to the first quiz question.
async function toQuiz(page, frame, lesson, footered) {
  while (footered(await canvasPicture(frame))) {
    await page.keyboard.press('Enter');
    await settle(page);
  }
}

const cmiOf = (page) => page.evaluate(() => JSON.parse(JSON.stringify((window.API || window.API_1484_11).cmi)));
const order = (q) => (q % 2 ? 'DCBA' : 'BCDA');

describe('the packages in a learning platform', { concurrency: true }, () => {
  for (const lesson of LESSONS) {
    for (const version of VERSIONS) {
      test(`lesson ${lesson}, ${version}: a whole run, and a run left mid-quiz`, async () => {
        const name = unpack(lesson, version);
        const scratch = mkdtempSync(join(work, 'pictures-'));
        const { page, frame } = await launch(name, lesson, version);
        const [title] = await pngPictures(frame, snapshots(scratch, lesson, ''));
        const footered = footerSeer(title);
        const v12 = version === 'scorm12';
        // Initialised, the lesson incomplete.
        const first = await page.evaluate(() => window.commits[0]);
        assert.equal(v12 ? first.core.lesson_status : first.completion_status, 'incomplete');

        await toQuiz(page, frame, lesson, footered);
        const asked = await answerQuiz(page, order, frame);
        const right = asked.filter((q) => q.letters.length === 1).length;
        let cmi = await cmiOf(page);
        const score = v12 ? cmi.core.score : cmi.score;
        assert.deepEqual([score.raw, score.min, score.max].map(Number), [right, 0, 5]);
        if (v12) {
          assert.equal(cmi.core.lesson_status, right >= 3 ? 'passed' : 'failed');
          assert.match(cmi.core.session_time, /^\d{2,4}:\d\d:\d\d(\.\d\d?)?$/);
        } else {
          assert.equal(Number(cmi.score.scaled), right / 5);
          assert.equal(cmi.success_status, right >= 3 ? 'passed' : 'failed');
          assert.equal(cmi.completion_status, 'completed');
          assert.match(cmi.session_time, /^PT/);
        }
        const interactions = Object.values(cmi.interactions);
        assert.equal(interactions.length, 5, JSON.stringify(cmi.interactions).slice(0, 400));
        interactions.forEach((it, q) => {
          const { letters, words } = asked[q];
          const what = `question ${q + 1}: ${JSON.stringify(it)}`;
          assert.equal(it.id, `lesson${lesson}-question${q + 1}`, what);
          assert.equal(it.type, 'choice', what);
          assert.equal(Object.values(it.correct_responses)[0].pattern, letters[letters.length - 1], what);
          assert.equal(v12 ? it.student_response : it.learner_response, letters[0], what);
          assert.equal(it.result, letters.length === 1 ? 'correct' : v12 ? 'wrong' : 'incorrect', what);
          // Each key is pressed once the lesson has waited for it the
          // fake clock's ten minutes (testing.mjs, settle).
          const [, h, m, sec] = v12 ? it.latency.match(/^(\d{2,4}):(\d\d):(\d\d(?:\.\d\d?)?)$/)
            : it.latency.match(/^PT(?:(\d+)H)?(?:(\d+)M)?(\d+(?:\.\d+)?)S$/);
          const latency = Number(h || 0) * 3600 + Number(m || 0) * 60 + Number(sec);
          assert.ok(latency > 590 && latency <= 600, `${what}: latency ${latency} s`);
          if (v12) {
            assert.match(it.time, /^\d\d:\d\d:\d\d$/, what);
          } else {
            // The problem as written ("1 3/9 + 5/9 ="), its numbers those said
            // when it was asked.
            assert.match(it.description, /^\(?\d[^a-z]* =$/, what);
            assert.deepEqual(it.description.match(/\d+/g), words.split(' A: ')[0].match(/\d+/g), `${what} / ${words}`);
            assert.match(it.timestamp, /^2026-03-02T\d\d:\d\d:\d\d/, what);
          }
        });
        // The end page's record, with the learner's name from the platform.
        await page.keyboard.press('Enter');
        await settle(page);
        assert.equal(await frame.locator('#answers tbody tr').count(), 5);
        assert.equal(await frame.locator('#pupil').inputValue(), v12 ? 'Lovelace, Ada' : 'Ada Lovelace');
        // Leaving the page ends the session, as finished.
        await frame.goto('about:blank');
        assert.ok(await page.evaluate(() => (window.API || window.API_1484_11).isTerminated()), 'terminated');
        cmi = await cmiOf(page);
        assert.equal(v12 ? cmi.core.exit : cmi.exit, v12 ? '' : 'normal');
        assert.deepEqual(page.errors, []);
        await page.context().close();

        // A second run, in the language the platform prefers for the
        // learner, left after two questions.
        const second = await launch(name, lesson, version, 'de');
        assert.equal(await second.frame.evaluate(() => document.documentElement.lang), 'de');
        const [titleDe] = await pngPictures(second.frame, snapshots(scratch, lesson, '', undefined, 'de'));
        await toQuiz(second.page, second.frame, lesson, footerSeer(titleDe));
        const two = await answerQuiz(second.page, order, second.frame, 2);
        await second.frame.goto('about:blank');
        assert.ok(await second.page.evaluate(() => (window.API || window.API_1484_11).isTerminated()));
        const last = await second.page.evaluate(() => window.commits[window.commits.length - 1]);
        assert.equal(v12 ? last.core.lesson_status : last.completion_status, 'incomplete');
        assert.equal(v12 ? last.core.exit : last.exit, 'suspend');
        const kept = Object.values(last.interactions);
        assert.equal(kept.length, 2, 'the answers given are committed');
        assert.deepEqual(kept.map((it) => Object.values(it.correct_responses)[0].pattern),
                         two.map((q) => q.letters[q.letters.length - 1]));
        assert.deepEqual(second.page.errors, []);
        await second.page.context().close();
      });
    }
  }
});

test('a platform that refuses what the lesson reports: each refusal noted on the console, the lesson played to its end', async () => {
  const lesson = LESSONS[0];
  const name = unpack(lesson, 'scorm2004', `lesson${lesson}-refusing`);
  const { page, frame } = await launch(name, lesson, 'refusing', '', true);
  const warnings = [];
  page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
  const [title] = await pngPictures(frame, snapshots(mkdtempSync(join(work, 'pictures-')), lesson, ''));
  await toQuiz(page, frame, lesson, footerSeer(title));
  await answerQuiz(page, () => 'ABCD', frame);
  await page.keyboard.press('Enter');
  await settle(page);
  await frame.locator('#ended').waitFor({ state: 'visible' });
  assert.match(await frame.locator('#score').textContent(), /^\d out of 5 right at the first try$/);
  assert.equal(await frame.locator('#answers tbody tr').count(), 5);
  assert.ok(warnings.some((w) => /^Learning platform: SetValue\(cmi\.score\.raw, \d\) answered error 405/.test(w)),
            warnings.join('\n'));
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
