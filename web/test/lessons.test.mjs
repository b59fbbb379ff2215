// lessons.test.mjs - the built site in headless Chromium: every lesson from its
// title to its end, the adapters chosen by the address, the screen's shape.
//
//   node --test web/test/
//
// Needs the site (web/build.sh), a native build with the snapshot tool and
// lesson8 (build-test/, as ./test.sh makes it) and chromium on PATH. The
// lesson pages run on Playwright's fake clock: each key is followed by running
// the clock until the lesson waits for the next key, so the lessons' pauses
// cost no real time. What each page shows is read from the canvas and
// compared with the pictures the headless device draws for the same pages.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../chromium.mjs';
import { startServer } from '../server.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.LESSONS_SITE || join(root, 'build-web', 'site');
const native = process.env.LESSONS_NATIVE_BUILD || join(root, 'build-test');
const snapshotTool = join(native, 'tools', 'lesson-snapshots');

const LESSONS = ['8', '9', '10'];
const START = new Date('2026-03-02T10:00:00');
const SETTLE_MS = 10 * 60 * 1000;  // more lesson time than any page's pauses

let browser, server, url;
const work = mkdtempSync(join(tmpdir(), 'lessons-web-'));

before(async () => {
  ({ server, url } = await startServer(site));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(work, { recursive: true, force: true });
});

// ---- pictures ----

// A picture as { width, height, data: RGBA bytes }.
function decode(picture) {
  return { width: picture.width, height: picture.height, data: Buffer.from(picture.data, 'base64') };
}

async function canvasPicture(page) {
  return decode(await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, data: btoa(s) };
  }));
}

// Decodes PNG files with the browser's own decoder.
async function pngPictures(page, files) {
  const sources = files.map((f) => readFileSync(f).toString('base64'));
  const pictures = await page.evaluate(async (pngs) => {
    const out = [];
    for (const png of pngs) {
      const blob = await (await fetch('data:image/png;base64,' + png)).blob();
      const bitmap = await createImageBitmap(blob);
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = c.getContext('2d');
      ctx.drawImage(bitmap, 0, 0);
      const d = ctx.getImageData(0, 0, c.width, c.height).data;
      let s = '';
      for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      out.push({ width: c.width, height: c.height, data: btoa(s) });
    }
    return out;
  }, sources);
  return pictures.map(decode);
}

function inked(p, x, y) {
  const i = (y * p.width + x) * 4;
  return p.data[i] + p.data[i + 1] + p.data[i + 2] > 0;
}

function rowInked(p, y, x0 = 0, x1 = p.width) {
  for (let x = x0; x < x1; ++x) if (inked(p, x, y)) return true;
  return false;
}

// The rows [top, bottom) of the first band of ink from the top, or of the
// last one from the bottom.
function firstBand(p) {
  let top = 0;
  while (top < p.height && !rowInked(p, top)) ++top;
  let bottom = top;
  while (bottom < p.height && rowInked(p, bottom)) ++bottom;
  return [top, bottom];
}
function lastBand(p) {
  let bottom = p.height;
  while (bottom > 0 && !rowInked(p, bottom - 1)) --bottom;
  let top = bottom;
  while (top > 0 && rowInked(p, top - 1)) --top;
  return [top, bottom];
}

// Whether two pictures are the same in rows [top, bottom) (all rows: whole).
function sameRows(a, b, [top, bottom] = [0, a.height]) {
  if (a.width !== b.width || a.height !== b.height) return false;
  const row = a.width * 4;
  return a.data.subarray(top * row, bottom * row).equals(b.data.subarray(top * row, bottom * row));
}

// Asserts two pictures are equal, naming the first differing pixel if not.
function assertSame(actual, expected, what, rows = [0, expected.height]) {
  assert.equal(`${actual.width}x${actual.height}`, `${expected.width}x${expected.height}`, `${what}: size`);
  if (sameRows(actual, expected, rows)) return;
  for (let y = rows[0]; y < rows[1]; ++y)
    for (let x = 0; x < actual.width; ++x) {
      const i = (y * actual.width + x) * 4;
      if (actual.data.readUInt32BE(i) !== expected.data.readUInt32BE(i))
        assert.fail(`${what}: pixel (${x}, ${y}) is ${actual.data.readUInt32BE(i).toString(16)}, ` +
                    `expected ${expected.data.readUInt32BE(i).toString(16)}`);
    }
}

// The headless device's pictures of one run, in order (see lesson-snapshots).
function snapshots(lesson, keys, adapter) {
  const out = mkdtempSync(join(work, `l${lesson}-`));
  const args = ['--lesson', lesson, '--keys', keys, '--out', out];
  if (adapter) args.push('--adapter', adapter);
  execFileSync(snapshotTool, args, { stdio: ['ignore', 'ignore', 'inherit'] });
  return readdirSync(out).filter((f) => f.endsWith('.png')).sort().map((f) => join(out, f));
}

// ---- pages ----

// A page that fails the test on any console error or uncaught exception.
async function openPage(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  return page;
}

async function openLesson(lesson, query = '', viewport = { width: 960, height: 760 }) {
  const context = await browser.newContext({ viewport });
  const page = await openPage(context);
  await page.clock.install({ time: START });
  await page.clock.pauseAt(new Date(START.getTime() + 1000));
  await page.goto(`${url}lesson${lesson}.html${query}`);
  return page;
}

// Runs the page's clock until the lesson waits for a key (or has ended).
const settle = (page) => page.clock.runFor(SETTLE_MS);

const state = (page) => page.evaluate(() => document.body.dataset.state);

async function waitForScreen(page) {
  await page.locator('#screen').waitFor({ state: 'visible' });
  await settle(page);
}

// A test of whether a picture has a page's footer ("Press <Enter> to ..."),
// the last band of ink on the title page: the title, the introduction pages
// and the score page have one, a quiz question has none.
function footerSeer(title) {
  const [top, bottom] = lastBand(title);
  return (p) => {
    for (let y = top; y < bottom; ++y) if (rowInked(p, y, 0, p.width / 3)) return true;
    return false;
  };
}

// ---- the lessons from title to end ----

describe('each lesson from its title to its end', { concurrency: true }, () => {
  for (const lesson of LESSONS) {
    test(`lesson ${lesson}`, async () => {
      // The headless pictures up to the first quiz question: there Enter is a
      // wrong answer that leaves the picture as it was.
      const introFiles = snapshots(lesson, '\\r'.repeat(80));
      const page = await openLesson(lesson);
      const intro = await pngPictures(page, introFiles);
      const title = intro[0];
      const hasFooter = footerSeer(title);
      // A lesson without a quiz (yet) ends after its pages.
      const hasQuiz = !hasFooter(intro[intro.length - 1]);
      const pageCount = hasQuiz ? intro.length - 1 : intro.length;

      await waitForScreen(page);
      let pageNumber = 0, questions = 0, score = null;
      while ((await state(page)) !== 'ended') {
        const shown = await canvasPicture(page);
        if (hasFooter(shown)) {
          if (questions === 0) {
            // The title and the introduction pages are drawn exactly as on
            // the headless device.
            assertSame(shown, intro[pageNumber], `lesson ${lesson} page ${pageNumber + 1}`);
            ++pageNumber;
          } else {
            assert.equal(score, null, 'one score page');
            score = shown;
          }
          await page.keyboard.press('Enter');
          await settle(page);
          continue;
        }
        // A quiz question: its header as on the headless device; then letters
        // until the picture changes (a wrong letter leaves it as it was).
        assert.ok(hasQuiz, 'a quiz only where the headless device shows one');
        assert.equal(pageNumber, pageCount, 'every introduction page was seen before the quiz');
        const quiz = intro[intro.length - 1];
        assertSame(shown, quiz, `lesson ${lesson} question ${questions + 1} header`, firstBand(quiz));
        ++questions;
        let tries = 0;
        for (;;) {
          assert.ok(tries < 4, `question ${questions}: one of the four letters is right`);
          const letter = 'abcd'[tries++];
          await page.keyboard.press(questions % 2 ? letter : letter.toUpperCase());
          await settle(page);
          if ((await state(page)) === 'ended' || !sameRows(await canvasPicture(page), shown)) break;
        }
      }
      if (hasQuiz) {
        assert.equal(questions, 5, 'five questions');
        assert.ok(score, 'a score page');
        // The score page: its first line and footer as the headless device
        // draws them for a run with the same pages.
        const scoreFiles = snapshots(lesson, '\\r'.repeat(pageCount) + 'abcd'.repeat(5));
        const [headlessScore] = await pngPictures(page, scoreFiles.slice(-1));
        assertSame(score, headlessScore, 'score page, first line', firstBand(headlessScore));
        assertSame(score, headlessScore, 'score page, footer', lastBand(headlessScore));
      } else {
        assert.equal(pageNumber, pageCount, 'every page the headless device shows');
      }

      // The end, and a second run without a reload.
      await assertEndedPage(page, 'The lesson has ended.');
      await page.getByRole('button', { name: 'Start again' }).click();
      await waitForScreen(page);
      assertSame(await canvasPicture(page), title, 'title of the second run');
      assert.deepEqual(page.errors, [], 'console errors');
      await page.context().close();
    });
  }
});

async function assertEndedPage(page, text) {
  await page.locator('#ended').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#ended-text').textContent(), text);
  assert.ok(await page.locator('#screen').isHidden(), 'the screen is put away');
  const back = page.getByRole('link', { name: 'Back to all lessons' });
  assert.equal(await back.getAttribute('href'), 'index.html');
}

// ---- adapters from the address ----

describe('the adapter from the address', { concurrency: true }, () => {
  const cases = [
    { adapter: 'cga', size: '640x200' },
    { adapter: 'cga4', size: '320x200' },
    { adapter: 'herc', size: '720x348' },
  ];
  for (const { adapter, size } of cases) {
    test(`?adapter=${adapter} shows the ${size} title the headless device draws`, async () => {
      const page = await openLesson('8', `?adapter=${adapter}`);
      const [expected] = await pngPictures(page, snapshots('8', '', adapter));
      await waitForScreen(page);
      const shown = await canvasPicture(page);
      assert.equal(`${shown.width}x${shown.height}`, size);
      assertSame(shown, expected, `${adapter} title`);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }

  test('an unknown adapter shows the console lines of the desktop program, then ends on Enter', async () => {
    const run = spawnSync(join(native, 'lesson8', 'lesson8'), {
      env: { ...process.env, LESSONKIT_ADAPTER: 'bogus' }, input: '', encoding: 'utf8',
    });
    assert.equal(run.status, 1);
    const desktop = run.stdout;
    assert.match(desktop, /^Graphics error: .*bogus.*\nProgram aborted\.\.\.\n$/);

    const page = await openLesson('8', '?adapter=bogus');
    await page.locator('#console').waitFor({ state: 'visible' });
    await settle(page);
    assert.equal(await page.locator('#console').textContent(), desktop);
    assert.ok(await page.locator('#screen').isHidden());
    assert.ok(await page.locator('#ended').isHidden(), 'waits for Enter first');
    await page.keyboard.press('Enter');
    await settle(page);
    await assertEndedPage(page, 'The lesson has ended: it could not start its graphics.');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

// ---- the screen's shape ----

test('the screen is the largest sharp 4:3 box in the window, at any size and in full screen', async () => {
  const page = await openLesson('8');
  await waitForScreen(page);
  // The canvas, and its frame (the focus ring around it) in the stage.
  const box = () => page.evaluate(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    const f = document.getElementById('area').getBoundingClientRect();
    const s = document.getElementById('stage').getBoundingClientRect();
    return { w: c.width, h: c.height, fw: f.width, fh: f.height, left: f.left - s.left, top: f.top - s.top,
             sw: s.width, sh: s.height,
             rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
             upright: getComputedStyle(document.getElementById('turn')).display !== 'none',
             fullscreen: document.fullscreenElement?.id ?? null };
  });
  const check = (b, what) => {
    assert.equal(b.rendering, 'pixelated', what);
    assert.ok(Math.abs(b.w * 3 - b.h * 4) <= 4, `${what}: 4:3 (${b.w}x${b.h})`);
    assert.ok(b.fw <= b.sw + 0.5 && b.fh <= b.sh + 0.5, `${what}: fits`);
    assert.ok(b.sw - b.fw < 2 || b.sh - b.fh < 2, `${what}: fills the width or the height`);
    assert.ok(Math.abs(b.left * 2 + b.fw - b.sw) < 2, `${what}: centred across`);
    // A phone held upright has the picture at the top, the note under it.
    if (b.upright) assert.ok(b.top < 1, `${what}: at the top`);
    else assert.ok(Math.abs(b.top * 2 + b.fh - b.sh) < 2, `${what}: centred`);
  };
  for (const viewport of [{ width: 960, height: 760 }, { width: 500, height: 900 }, { width: 1600, height: 500 }]) {
    await page.setViewportSize(viewport);
    await page.waitForTimeout(50);
    check(await box(), `window ${viewport.width}x${viewport.height}`);
  }
  await page.getByRole('button', { name: 'Full screen' }).click();
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.waitForTimeout(50);
  const full = await box();
  assert.equal(full.fullscreen, 'stage');
  check(full, 'full screen');
  // Alt+Enter leaves full screen again and never reaches the lesson.
  const before = await canvasPicture(page);
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await settle(page);
  assert.ok(sameRows(await canvasPicture(page), before), 'the title is still shown');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// ---- the speaker ----

test('a wrong key buzzes at 120 Hz and the right letter beeps at 820 Hz, on a square wave, silent between', async () => {
  const page = await openLesson('8');
  const [title] = await pngPictures(page, snapshots('8', ''));
  const hasFooter = footerSeer(title);
  await waitForScreen(page);
  while (hasFooter(await canvasPicture(page))) {
    await page.keyboard.press('Enter');
    await settle(page);
  }
  // The page's clock is fake, the audio clock is not: a tone is read while
  // the lesson pauses in it, after a little real time.
  const speaker = () => page.evaluate(() => {
    const s = globalThis.lessonkitSpeaker;
    return { type: s.oscillator.type, hertz: s.oscillator.frequency.value, gain: s.gain.gain.value };
  });
  const toneOf = async (key) => {
    await page.keyboard.press(key);
    await page.clock.runFor(20);
    await page.waitForTimeout(150);
    const tone = await speaker();
    await settle(page);
    await page.waitForTimeout(150);
    assert.ok((await speaker()).gain < 0.001, `silent after ${key}`);
    return tone;
  };
  const wrong = await toneOf('x');
  assert.equal(wrong.type, 'square');
  assert.equal(wrong.hertz, 120);
  assert.ok(wrong.gain > 0.05, `audible (${wrong.gain})`);
  let right = null;
  for (const letter of 'abcd') {
    const tone = await toneOf(letter);
    assert.ok(tone.hertz === 120 || tone.hertz === 820, `${letter}: ${tone.hertz} Hz`);
    if (tone.hertz === 820) {
      right = tone;
      break;
    }
  }
  assert.ok(right && right.gain > 0.05, 'one letter is right, and beeps');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

