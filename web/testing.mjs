// testing.mjs - what the browser tests share: the built site served and
// Chromium started, lesson pages on Playwright's fake clock, and pictures read
// from the canvas and from the headless device's PNG files.
//
// The lesson pages run on the fake clock: after each key or tap the test runs
// the clock until the lesson waits for the next one, so the lessons' pauses
// cost no real time.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readCatalogue } from './catalogue-texts.mjs';
import { launchChromium } from './chromium.mjs';
import { startServer } from './server.mjs';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..');
export const site = process.env.LESSONS_SITE || join(root, 'build-web', 'site');
export const native = process.env.LESSONS_NATIVE_BUILD || join(root, 'build-test');
const snapshotTool = join(native, 'tools', 'lesson-snapshots');

// The lessons of lessons.txt, as the site's build lists them.
export const LESSONS = JSON.parse(readFileSync(join(site, 'lessons.json'), 'utf8')).map((l) => String(l.number));
export const START = new Date('2026-03-02T10:00:00');
const SETTLE_MS = 10 * 60 * 1000;  // more lesson time than any page's pauses

// Puts the page's clock on the fake clock, paused one second after START.
// The clock runs from install() until pauseAt(), which cannot go back: it is
// installed an hour earlier, so that however long the machine takes between
// the two calls the pause lies ahead (the page's time is the same either way).
export async function pauseClock(page) {
  await page.clock.install({ time: new Date(START.getTime() - 60 * 60 * 1000) });
  await page.clock.pauseAt(new Date(START.getTime() + 1000));
}

// The site served, Chromium started and a folder for the headless device's
// pictures; close() ends them.
export async function startBrowser() {
  const { server, url } = await startServer(site);
  const browser = await launchChromium();
  const work = mkdtempSync(join(tmpdir(), 'lessons-web-'));
  return {
    browser, url, work,
    async close() {
      await browser.close();
      server.close();
      rmSync(work, { recursive: true, force: true });
    },
  };
}

// ---- pictures ----

// A picture as { width, height, data: RGBA bytes }.
export function decode(picture) {
  return { width: picture.width, height: picture.height, data: Buffer.from(picture.data, 'base64') };
}

export async function canvasPicture(page) {
  return decode(await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, data: btoa(s) };
  }));
}

// Decodes PNG files (or PNG data in Buffers) with the browser's own decoder.
export async function pngPictures(page, files) {
  const sources = files.map((f) => (Buffer.isBuffer(f) ? f : readFileSync(f)).toString('base64'));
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

// What the screen shows of the picture, in screen pixels: a screenshot of
// the canvas's box.
export async function shownPicture(page) {
  const box = await page.locator('#screen').boundingBox();
  const [shot] = await pngPictures(page, [await page.screenshot({ clip: box })]);
  return shot;
}

export function inked(p, x, y) {
  const i = (y * p.width + x) * 4;
  return p.data[i] + p.data[i + 1] + p.data[i + 2] > 0;
}

export function rowInked(p, y, x0 = 0, x1 = p.width) {
  for (let x = x0; x < x1; ++x) if (inked(p, x, y)) return true;
  return false;
}

// The rows [top, bottom) of the first band of ink from the top, or of the
// last one from the bottom.
export function firstBand(p) {
  let top = 0;
  while (top < p.height && !rowInked(p, top)) ++top;
  let bottom = top;
  while (bottom < p.height && rowInked(p, bottom)) ++bottom;
  return [top, bottom];
}
export function lastBand(p) {
  let bottom = p.height;
  while (bottom > 0 && !rowInked(p, bottom - 1)) --bottom;
  let top = bottom;
  while (top > 0 && rowInked(p, top - 1)) --top;
  return [top, bottom];
}

// Whether two pictures are the same in rows [top, bottom) (all rows: whole).
export function sameRows(a, b, [top, bottom] = [0, a.height]) {
  if (a.width !== b.width || a.height !== b.height) return false;
  const row = a.width * 4;
  return a.data.subarray(top * row, bottom * row).equals(b.data.subarray(top * row, bottom * row));
}

// Asserts two pictures are equal, naming the first differing pixel if not.
export function assertSame(actual, expected, what, rows = [0, expected.height]) {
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

// The headless device's pictures of one run, in order (see lesson-snapshots),
// written into a new folder under `work`.
export function snapshots(work, lesson, keys, adapter, language = 'en') {
  const out = mkdtempSync(join(work, `l${lesson}-`));
  const args = ['--lesson', lesson, '--keys', keys, '--out', out];
  if (adapter) args.push('--adapter', adapter);
  // The tool's lesson takes its language from the locale, as a desktop does.
  const env = { ...process.env, LC_ALL: language === 'en' ? 'C' : language, LANGUAGE: '' };
  execFileSync(snapshotTool, args, { stdio: ['ignore', 'ignore', 'inherit'], env });
  return readdirSync(out).filter((f) => f.endsWith('.png')).sort().map((f) => join(out, f));
}

// ---- the pages' texts ----

// The texts of a language as its catalogue holds them (po/LANG.po compiled by
// msgfmt into a folder under `work`), as a function of the English text and
// the values of its {names}: the English where the catalogue has no
// translation (every text in English).
export function textsIn(work, language) {
  let messages = {};
  let pluralOf = (n) => (n === 1 ? 0 : 1);
  if (language !== 'en') {
    const mo = join(mkdtempSync(join(work, `po-${language}-`)), `${language}.mo`);
    execFileSync('msgfmt', ['-o', mo, join(root, 'po', `${language}.po`)]);
    const catalogue = readCatalogue(mo);
    messages = catalogue.messages;
    pluralOf = new Function(`return ${catalogue.plural};`)();
  }
  const fill = (text, values) => text.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
  const tr = (english, values = {}) => fill(typeof messages[english] === 'string' && messages[english] || english, values);
  // A counted message (one whose English singular and plural are alike) in
  // the form for n.
  tr.n = (english, n, values = {}) => fill(Array.isArray(messages[english]) ? messages[english][pluralOf(n)] : english, values);
  return tr;
}

// ---- pages ----

// A page that fails the test on any console error or uncaught exception.
export async function openPage(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  return page;
}

// A lesson's page in a new browser context (Playwright's context options:
// viewport, hasTouch, isMobile...), on the fake clock. The site's service
// worker is left out (the offline test has it), so that each page loads from
// the server as a first visit does.
export async function openLesson({ browser, url }, lesson, query = '', options = { viewport: { width: 960, height: 760 } }) {
  const context = await browser.newContext({ serviceWorkers: 'block', ...options });
  const page = await openPage(context);
  await pauseClock(page);
  await page.goto(`${url}lesson${lesson}.html${query}`);
  return page;
}

// A lesson's page on its first quiz question, reached by Enter at every
// page before it (every picture with the title's footer band), in
// `language` (?lang=) if one is given.
export async function openQuiz(run, lesson, options, language) {
  const page = await openLesson(run, lesson, language ? `?lang=${language}` : '', options);
  const [title] = await pngPictures(page, snapshots(run.work, lesson, '', undefined, language));
  const hasFooter = footerSeer(title);
  await waitForScreen(page);
  while (hasFooter(await canvasPicture(page))) {
    await page.keyboard.press('Enter');
    await settle(page);
  }
  return page;
}

// Alt+Enter, the browser's key for full screen: the page goes into full
// screen (`full`) or out of it, and the key never reaches the lesson, whose
// picture stays `picture`.
export async function altEnterFullScreen(page, full, picture) {
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction((f) => (document.fullscreenElement !== null) === f, full);
  await settle(page);
  assert.ok(sameRows(await canvasPicture(page), picture), 'Alt+Enter left the picture as it was');
}

// Runs the page's clock until the lesson waits for a key (or has ended).
export const settle = (page) => page.clock.runFor(SETTLE_MS);

export const state = (page) => page.evaluate(() => document.body.dataset.state);

// The picture is shown and the lesson's module runs: the page shows its own
// title picture before the module has arrived, and a clock run before the
// module starts would leave the lesson's time (and so its problems) to how
// long the download took.
export async function waitForScreen(page) {
  await page.locator('#screen').waitFor({ state: 'visible' });
  await page.locator('body[data-module="running"]').waitFor({ state: 'attached' });
  await settle(page);
}

// A test of whether a picture has a page's footer ("Press <Enter> to ..."),
// the last band of ink on the title page: the title, the introduction pages
// and the score page have one, a quiz question has none.
export function footerSeer(title) {
  const [top, bottom] = lastBand(title);
  return (p) => {
    for (let y = top; y < bottom; ++y) if (rowInked(p, y, 0, p.width / 3)) return true;
    return false;
  };
}

// What axe-core finds wrong on the page as it is now, one line a violation.
// axe-core waits on timers: a page on the fake clock runs on the real one from
// here on.
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
export async function axe(page, { fakeClock = false } = {}) {
  if (fakeClock) await page.clock.resume();
  await page.addScriptTag({ path: axePath });
  return (await page.evaluate(() => globalThis.axe.run())).violations
    .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
}

// Answers the first `count` questions of the quiz shown in `frame` (the page,
// or a frame of it that holds the lesson): for question q (from 0) the letters of
// order(q) are tried in turn until the picture changes (a wrong letter leaves
// it as it was). Gives back, for each question, the letters tried and the
// words said for a screen reader when it was asked.
export async function answerQuiz(page, order = () => 'ABCD', frame = page, count = 5) {
  const questions = [];
  for (let q = 0; q < count; ++q) {
    const shown = await canvasPicture(frame);
    const words = await frame.locator('#words').textContent();
    const letters = [];
    for (const letter of order(q)) {
      letters.push(letter);
      await page.keyboard.press(letter);
      await settle(page);
      if ((await state(frame)) === 'ended' || !sameRows(await canvasPicture(frame), shown)) break;
    }
    questions.push({ letters, words });
  }
  return questions;
}
