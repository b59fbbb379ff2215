// start.test.mjs - a lesson page before its module has arrived: the title
// page the page carries is on the canvas as the lesson itself draws it, in
// every language, the module takes over with the same picture, and a key or
// a click made meanwhile reaches the lesson.
//
//   node --test web/test/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  LESSONS, pauseClock, assertSame, canvasPicture, openPage, pngPictures, settle, snapshots, startBrowser,
} from '../testing.mjs';

const LANGUAGES = ['en', 'es', 'fr', 'de', 'it', 'pt'];

let run;
before(async () => { run = await startBrowser(); });
after(async () => { await run?.close(); });

// A lesson's page whose module is held back until release() is called, on
// the fake clock; resolves once the page shows its first picture.
async function openHeld(lesson, language, query = '', options = { viewport: { width: 960, height: 760 } }) {
  const context = await run.browser.newContext({ serviceWorkers: 'block', ...options });
  const page = await openPage(context);
  let release;
  const held = new Promise((ok) => { release = ok; });
  let asked = 0;
  await page.route('**/lessons.wasm', async (route) => {
    ++asked;
    await held;
    await route.continue();
  });
  await pauseClock(page);
  await page.goto(`${run.url}lesson${lesson}.html?lang=${language}${query}`);
  await page.locator('#screen').waitFor({ state: 'visible' });
  assert.ok(asked > 0, 'the module was asked for from the start');
  return { page, release: () => release() };
}

// Once the module has started: the lesson says its title's words (for a
// screen reader), and the clock runs until it waits for a key.
async function lessonRuns(page) {
  await page.locator('#words p').first().waitFor({ state: 'attached' });
  await settle(page);
}

test('before its module the page shows the lesson\'s own title page, pixel for pixel, and the lesson takes over with it', async () => {
  const cases = LESSONS.flatMap((lesson) => LANGUAGES.map((language) => [lesson, language, '']));
  cases.push([LESSONS[0], 'en', '&adapter=vga']);  // VGA named
  for (const [lesson, language, query] of cases) {
    const what = `lesson ${lesson} in ${language}${query}`;
    const { page, release } = await openHeld(lesson, language, query);
    const [title] = await pngPictures(page, snapshots(run.work, lesson, '', undefined, language));
    assertSame(await canvasPicture(page), title, `${what}, before the module`);
    release();
    await lessonRuns(page);
    assertSame(await canvasPicture(page), title, `${what}, drawn by the lesson`);
    assert.deepEqual(page.errors, [], `${what}: console errors`);
    await page.context().close();
  }
});

test('a key, a click or the on-screen Enter before the module is there turns the title once the lesson runs', async () => {
  const lesson = LESSONS[0];
  const tablet = { viewport: { width: 1024, height: 768 }, hasTouch: true };
  for (const [how, act, options] of [
    ['Enter', (page) => page.keyboard.press('Enter')],
    ['a click on the picture', (page) => page.locator('#screen').click()],
    ['the on-screen Enter', (page) => page.getByRole('button', { name: 'Enter' }).tap(), tablet],
  ]) {
    const { page, release } = await openHeld(lesson, 'en', '', options);
    const [title, next] = await pngPictures(page, snapshots(run.work, lesson, '\\r'));
    await act(page);
    await page.waitForTimeout(100);
    assertSame(await canvasPicture(page), title, `${how}: still the title without the module`);
    release();
    await lessonRuns(page);
    assertSame(await canvasPicture(page), next, `${how}: the next page once the lesson runs`);
    assert.deepEqual(page.errors, [], `${how}: console errors`);
    await page.context().close();
  }
});
