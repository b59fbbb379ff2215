// lessons.test.mjs - the built site in headless Chromium: every lesson from its
// title to its end, the adapters chosen by the address, the screen's shape.
//
//   node --test web/test/
//
// Needs the site (web/build.sh), a native build with the snapshot tool and
// lesson8 (build-test/, as ./test.sh makes it) and chromium on PATH. The
// lesson pages run on Playwright's fake clock (web/testing.mjs). What each
// page shows is read from the canvas and compared with the pictures the
// headless device draws for the same pages.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import {
  LESSONS, altEnterFullScreen, assertSame, openPage, canvasPicture, firstBand, footerSeer, lastBand, native,
  openLesson as openLessonIn, openQuiz, pngPictures, sameRows, settle, snapshots as snapshotsIn, startBrowser, state,
  textsIn, waitForScreen,
} from '../testing.mjs';

let run;
before(async () => { run = await startBrowser(); });
after(async () => { await run?.close(); });

const openLesson = (lesson, query = '', viewport = { width: 960, height: 760 }) =>
  openLessonIn(run, lesson, query, { viewport });
const snapshots = (lesson, keys, adapter, language) => snapshotsIn(run.work, lesson, keys, adapter, language);

// ---- the lessons from title to end ----

describe('each lesson from its title to its end', { concurrency: true }, () => {
  for (const lesson of LESSONS) test(`lesson ${lesson}`, () => playWhole(lesson, 'en'));
});

// One lesson in each of the other languages, asked for by the address; and
// Level 8, whose drawing is described in words, in each of them.
describe('a lesson in each language', { concurrency: true }, () => {
  const lessons = [...new Set([LESSONS.includes('9') ? '9' : LESSONS[0], ...LESSONS.filter((l) => l === '8')])];
  for (const lesson of lessons)
    for (const language of ['es', 'fr', 'de', 'it', 'pt'])
      test(`lesson ${lesson}?lang=${language}`, () => playWhole(lesson, language, `?lang=${language}`));
});

// What a screen reader hears of a lesson beyond the texts on its picture:
// phrases the live region gives as paragraphs of their own, and words within
// its paragraphs; in the lesson's language.
const SPOKEN = {
  8: (tr) => ({
    phrases: ['Expand', 'Rearrange', 'Add whole numbers', 'Add fractions', 'Reduce improper fraction',
              'Simplify fraction', 'Combine'].map((label) => tr(label)),
    within: [tr('Four squares, each one-third of a bar: three side by side, one whole bar, and one more apart.'),
             tr('The last square of the bar and the one apart are crossed out; two squares are left.')],
  }),
};

// Checks what the live region said at each page's footer (`heard`, its
// paragraphs page by page): the sample's answer on the last page before the
// quiz, and the lesson's words of SPOKEN.
function assertHeard(lesson, heard, pageCount, tr) {
  const all = heard.flat();
  const answer = new RegExp(tr('The answer is {key}.').replace(/[.*+?^$()|[\]\\]/g, '\\$&')
    .replace('{key}', '[A-D]'));
  assert.ok(heard[pageCount - 1].some((p) => answer.test(p)), `the sample's answer is said: ${heard[pageCount - 1].join(' | ')}`);
  const spoken = SPOKEN[lesson]?.(tr);
  if (!spoken) return;
  for (const phrase of spoken.phrases) assert.ok(all.includes(phrase), `"${phrase}" said as a phrase of its own`);
  for (const words of spoken.within) assert.ok(all.some((p) => p.includes(words)), `"${words}" said`);
}

// Plays the lesson from its title to its end, every page compared with the
// headless device's in the same language; the page's own texts around the
// picture, and its end page, in that language as its catalogue says them.
async function playWhole(lesson, language, query = '') {
  const tr = textsIn(run.work, language);
  // The headless pictures up to the first quiz question: there Enter is a
  // wrong answer that leaves the picture as it was.
  const introFiles = snapshots(lesson, '\\r'.repeat(80), undefined, language);
  const page = await openLesson(lesson, query);
  const intro = await pngPictures(page, introFiles);
  const title = intro[0];
  const hasFooter = footerSeer(title);
  // A lesson without a quiz (yet) ends after its pages.
  const hasQuiz = !hasFooter(intro[intro.length - 1]);
  const pageCount = hasQuiz ? intro.length - 1 : intro.length;

  await waitForScreen(page);
  await assertPageTexts(page, lesson, language, tr);
  let pageNumber = 0, questions = 0, rightFirst = 0, score = null;
  const heard = [];  // the live region's paragraphs at each introduction page's footer
  while ((await state(page)) !== 'ended') {
    const shown = await canvasPicture(page);
    if (hasFooter(shown)) {
      if (questions === 0) {
        heard.push(await page.locator('#words p').allTextContents());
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
    if (tries === 1) ++rightFirst;
  }
  if (hasQuiz) {
    assert.equal(questions, 5, 'five questions');
    assert.ok(score, 'a score page');
    // The score page: its first line and footer as the headless device
    // draws them for a run with the same pages.
    const scoreFiles = snapshots(lesson, '\\r'.repeat(pageCount) + 'abcd'.repeat(5), undefined, language);
    const [headlessScore] = await pngPictures(page, scoreFiles.slice(-1));
    assertSame(score, headlessScore, 'score page, first line', firstBand(headlessScore));
    assertSame(score, headlessScore, 'score page, footer', lastBand(headlessScore));
  } else {
    assert.equal(pageNumber, pageCount, 'every page the headless device shows');
  }

  if (hasQuiz) assertHeard(lesson, heard, pageCount, tr);

  // The end, and a second run without a reload.
  await assertEndedPage(page, tr('The lesson has ended.'), tr);
  if (hasQuiz) {
    assert.equal(await page.locator('#score').textContent(),
                 tr.n('{score} out of {total} right at the first try', rightFirst, { score: rightFirst, total: 5 }));
    // The live region says the score and the rating.
    const said = await page.locator('#words p').allTextContents();
    for (const id of ['score', 'rating'])
      assert.ok(said.includes(await page.locator(`#${id}`).textContent()), `the ${id} is said: ${said.join(' | ')}`);
  }
  await page.getByRole('button', { name: tr('Start again'), exact: true }).click();
  await waitForScreen(page);
  assertSame(await canvasPicture(page), title, 'title of the second run');
  assert.equal(await page.evaluate(() => document.documentElement.lang), language);
  assert.deepEqual(page.errors, [], 'console errors');
  await page.context().close();
}

// The page's controls, heading and title in the lesson's language; in a
// language other than English none of them is left in English.
async function assertPageTexts(page, lesson, language, tr) {
  const controls = [
    ['link', 'All lessons'], ['switch', 'Sound'], ['button', 'Full screen'], ['application', 'Lesson picture'],
  ];
  for (const [role, english] of controls) {
    const name = tr(english);
    if (language !== 'en') assert.notEqual(name, english, `${language}: "${english}" is translated`);
    assert.equal(await page.getByRole(role, { name, exact: true }).count(), 1, `${language}: the ${role} "${name}"`);
  }
  assert.equal(await page.locator('#sound').textContent(), `${tr('Sound')} ${tr('on')}`);
  assert.equal(await page.locator('h1').textContent(), tr('Level {level}', { level: lesson }));
  assert.equal(await page.title(), tr('Fraction lessons: Level {level}', { level: lesson }));
  assert.equal(await page.evaluate(() => document.documentElement.lang), language);
  assert.deepEqual(await page.evaluate(() => LessonLanguage.untranslated()), [], 'every marked text translated');
}

async function assertEndedPage(page, text, tr = (english) => english) {
  await page.locator('#ended').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#ended-text').textContent(), text);
  assert.ok(await page.locator('#screen').isHidden(), 'the screen is put away');
  const back = page.getByRole('link', { name: tr('Back to all lessons'), exact: true });
  assert.equal(await back.getAttribute('href'), 'index.html');
}

// ---- the language chosen on the index ----

test('the index offers the six languages, and the lesson pages keep the choice', async () => {
  const context = await run.browser.newContext({ viewport: { width: 960, height: 760 }, locale: 'fr-FR' });
  const index = await openPage(context);
  await index.goto(`${run.url}index.html`);
  // The index's own texts in a language, its first lesson's line among them.
  const indexTexts = async (language) => {
    const tr = textsIn(run.work, language);
    assert.equal(await index.evaluate(() => document.documentElement.lang), language);
    assert.deepEqual(await index.evaluate(() => LessonLanguage.untranslated()), [], 'every marked text translated');
    assert.equal(await index.title(), tr('Fraction lessons'));
    assert.equal(await index.locator('h1').textContent(), tr('Fraction lessons'));
    const level = tr('Level {level}', { level: LESSONS[0] });
    assert.equal(await index.locator('ul.lessons strong').first().textContent(), level);
    // A lesson's link is named once, by its level and what it teaches: its
    // picture is only a picture.
    assert.equal(await index.locator('ul.lessons img').first().getAttribute('alt'), '');
    const about = await index.locator('ul.lessons span').first().textContent();
    assert.ok(await index.getByRole('link', { name: `${level} ${about}`, exact: true }).isVisible(),
              `the first link is named "${level} ${about}"`);
    // The title page as the lesson shows it in that language.
    const picture = `img/lesson${LESSONS[0]}${language === 'en' ? '' : `-${language}`}.png`;
    assert.equal(await index.locator('ul.lessons img').first().getAttribute('src'), picture);
    await index.waitForFunction(() => {
      const shown = document.querySelector('ul.lessons img');
      return shown.complete && shown.naturalWidth > 0;
    });
    return index.getByLabel(tr('Language of the lessons'), { exact: true });
  };
  // The browser's language, where the lessons speak it.
  const choice = await indexTexts('fr');
  const offered = await choice.locator('option').evaluateAll((options) => options.map((o) => [o.value, o.textContent]));
  assert.deepEqual(offered, [['en', 'English'], ['es', 'Español'], ['fr', 'Français'], ['de', 'Deutsch'],
                              ['it', 'Italiano'], ['pt', 'Português']]);
  assert.equal(await choice.inputValue(), 'fr');
  await choice.selectOption('de');
  const german = await indexTexts('de');
  const first = index.locator('ul.lessons a').first();
  assert.match(await first.getAttribute('href'), /^lesson\d+\.html\?lang=de$/);
  // Back to English: the texts the page was written with.
  await german.selectOption('en');
  const english = await indexTexts('en');
  assert.match(await index.locator('ul.lessons a').first().textContent(), /^\s*Level \d+ [a-z]/, 'as written');
  await english.selectOption('de');
  // A lesson page opened without ?lang= speaks the language chosen.
  const lesson = await openPage(context);
  await lesson.goto(`${run.url}lesson${LESSONS[0]}.html`);
  assert.equal(await lesson.evaluate(() => document.documentElement.lang), 'de');
  // The address wins over the choice.
  await lesson.goto(`${run.url}lesson${LESSONS[0]}.html?lang=es`);
  assert.equal(await lesson.evaluate(() => document.documentElement.lang), 'es');
  assert.deepEqual(index.errors, []);
  await context.close();
});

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
      // No display: started without a terminal, it would also say so in a
      // message box on one.
      env: { ...process.env, LESSONKIT_ADAPTER: 'bogus', DISPLAY: '', WAYLAND_DISPLAY: '' }, input: '', encoding: 'utf8',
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
    const v = document.getElementById('view').getBoundingClientRect();
    return { w: c.width, h: c.height, view: `${v.width}x${v.height} at ${v.x},${v.y}`, canvas: `${c.width}x${c.height} at ${c.x},${c.y}`, fw: f.width, fh: f.height, left: f.left - s.left, top: f.top - s.top,
             sw: s.width, sh: s.height,
             rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
             upright: getComputedStyle(document.getElementById('turn')).display !== 'none',
             fullscreen: document.fullscreenElement?.tagName ?? null,
             bar: document.querySelector('header').getClientRects().length > 0 };
  });
  const check = (b, what) => {
    assert.equal(b.rendering, 'pixelated', what);
    assert.equal(b.view, b.canvas, `${what}: the smoothed view over the canvas`);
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
  assert.equal(full.fullscreen, 'BODY');
  assert.ok(!full.bar, 'with a mouse, full screen puts the bar away');
  check(full, 'full screen');
  // Alt+Enter leaves full screen again and never reaches the lesson.
  await altEnterFullScreen(page, false, await canvasPicture(page));
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// ---- the speaker ----

test('a wrong key buzzes at 120 Hz and the right letter beeps at 820 Hz, on a square wave, silent between', async () => {
  const page = await openQuiz(run, '8');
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

