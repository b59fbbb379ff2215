// page.test.mjs - the lesson page around the picture: the keyboard goes to
// the lesson only while the picture has the focus and the browser keeps its
// own keys; the sound switch; the words for a screen reader; no violation
// that axe-core finds; and no sideways scrolling on a narrow phone.
//
//   node --test web/test/
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  LESSONS, altEnterFullScreen, axe, canvasPicture, openLesson, openPage, openQuiz as openQuizIn, sameRows, settle,
  startBrowser, waitForScreen,
} from '../testing.mjs';

const DESKTOP = { viewport: { width: 960, height: 760 } };
const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
const NARROW = { viewport: { width: 320, height: 640 }, hasTouch: true, isMobile: true };
const TRY_SHOWS_MS = 100;  // lesson time after a try until its echo is on the picture

let run;
before(async () => { run = await startBrowser(); });
after(async () => { await run?.close(); });

// Which of the page's controls has the focus.
async function focused(page) {
  const controls = {
    lesson: page.getByRole('application', { name: 'Lesson picture' }),
    'All lessons': page.getByRole('link', { name: 'All lessons' }),
    Sound: page.getByRole('switch', { name: 'Sound' }),
    'Full screen': page.getByRole('button', { name: 'Full screen' }),
  };
  for (const [name, control] of Object.entries(controls))
    if (await control.evaluate((e) => e === document.activeElement)) return name;
  return page.evaluate(() => document.activeElement.tagName);
}

const openQuiz = (lesson) => openQuizIn(run, lesson);

// Whether the key went to the lesson: in the quiz every key it takes is a
// try, whose echo shows at once.
async function takenAsTry(page, press) {
  const before = await canvasPicture(page);
  await press();
  await page.clock.runFor(TRY_SHOWS_MS);
  const taken = !sameRows(await canvasPicture(page), before);
  await settle(page);
  return taken;
}

describe('the keyboard', { concurrency: true }, () => {
  test('Tab goes round the page\'s controls and back to the lesson, which takes no try from it', async () => {
    const page = await openQuiz('8');
    assert.equal(await focused(page), 'lesson', 'the lesson has the focus when the page opens');
    for (const key of ['Tab', 'Shift+Tab']) {
      const round = [];
      const taken = await takenAsTry(page, async () => {
        for (let i = 0; i < 8; ++i) {
          await page.keyboard.press(key);
          round.push(await focused(page));
          if (round[round.length - 1] === 'lesson') break;
        }
      });
      assert.equal(round[round.length - 1], 'lesson', `${key} comes back to the lesson: ${round}`);
      const controls = round.filter((c) => ['All lessons', 'Sound', 'Full screen'].includes(c));
      assert.deepEqual(controls, key === 'Tab' ? ['All lessons', 'Sound', 'Full screen'] : ['Full screen', 'Sound', 'All lessons'],
                       `${key} reaches every control in order: ${round}`);
      assert.ok(!taken, `${key} is no try`);
    }
    // Keys typed while a control has the focus are not the lesson's either.
    await page.getByRole('link', { name: 'All lessons' }).focus();
    assert.ok(!(await takenAsTry(page, () => page.keyboard.press('b'))), 'a letter typed on the link is no try');
    // A click on the picture gives the lesson the keyboard back.
    await page.locator('#screen').click({ position: { x: 5, y: 5 } });
    assert.equal(await focused(page), 'lesson');
    assert.ok(await takenAsTry(page, () => page.keyboard.press('x')), 'a letter typed on the picture is a try');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('the browser\'s own keys are left to it and are no try', async () => {
    const page = await openQuiz('9');
    await page.evaluate(() => {
      window.prevented = {};
      window.addEventListener('keydown', (e) => { window.prevented[e.key] = e.defaultPrevented; });
    });
    // Headless Chromium does not act on its own shortcuts (a reload, going
    // back), so what is checked is that the page leaves them to it.
    for (const [key, name] of [['F5', 'F5'], ['Control+r', 'r'], ['Alt+ArrowLeft', 'ArrowLeft'], ['F12', 'F12']]) {
      assert.ok(!(await takenAsTry(page, () => page.keyboard.press(key))), `${key} is no try`);
      assert.equal(await page.evaluate((k) => window.prevented[k], name), false, `${key} is left to the browser`);
    }
    // The answer letters with Ctrl are the lesson's, as on the desktop.
    assert.ok(await takenAsTry(page, () => page.keyboard.press('Control+a')), 'Ctrl+A is a try');
    assert.equal(await page.evaluate(() => window.prevented.a), true);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('Enter on a focused button does that button\'s job and turns no page; Alt+Enter works on any control', async () => {
    const page = await openLesson(run, '10');
    await waitForScreen(page);
    const title = await canvasPicture(page);
    const sound = page.getByRole('switch', { name: 'Sound' });
    await sound.focus();
    await page.keyboard.press('Enter');
    await settle(page);
    assert.equal(await sound.getAttribute('aria-checked'), 'false', 'Enter switched the sound off');
    await page.keyboard.press('Space');
    await settle(page);
    assert.equal(await sound.getAttribute('aria-checked'), 'true', 'Space switched it on again');
    await page.getByRole('button', { name: 'Full screen' }).focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await settle(page);
    assert.ok(sameRows(await canvasPicture(page), title), 'the title is still shown');
    assert.equal(await focused(page), 'lesson', 'in full screen the lesson has the keyboard');
    await altEnterFullScreen(page, false, title);
    await page.getByRole('link', { name: 'All lessons' }).focus();
    await altEnterFullScreen(page, true, title);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

test('the sound switch silences the tones, one sounding too, and is remembered for the next lesson', async () => {
  const page = await openQuiz('8');
  const sound = page.getByRole('switch', { name: 'Sound' });
  const gain = () => page.evaluate(() => globalThis.lessonkitSpeaker.gain.gain.value);
  assert.equal(await sound.getAttribute('aria-checked'), 'true', 'sound is on at first');
  // A wrong try's buzz, switched off while it sounds (the lesson's clock
  // stands still, so the buzz would go on): it fades out at once (its ramp
  // is silent within 20 ms; the audio clock is real, and the wait leaves room
  // for the audio's own latency).
  await page.keyboard.press('x');
  await page.clock.runFor(20);
  await page.waitForTimeout(150);
  assert.ok((await gain()) > 0.05, `the buzz sounds (${await gain()})`);
  await sound.click();
  await page.waitForTimeout(60);
  assert.ok((await gain()) < 0.001, `silent at once (${await gain()})`);
  await settle(page);
  assert.equal(await sound.getAttribute('aria-checked'), 'false');
  assert.equal(await focused(page), 'lesson', 'a click on the switch leaves the keyboard to the lesson');
  // A wrong try, read while its buzz would sound (the audio clock is real).
  await page.keyboard.press('x');
  await page.clock.runFor(20);
  await page.waitForTimeout(150);
  assert.ok((await gain()) < 0.001, `silent (${await gain()})`);
  await settle(page);
  // The next lesson in the same browser starts silent (the switch shows it
  // once the title is up).
  const next = await openPage(page.context());
  await next.goto(`${run.url}lesson9.html`);
  await waitForScreen(next);
  assert.equal(await next.getByRole('switch', { name: 'Sound' }).getAttribute('aria-checked'), 'false');
  assert.equal(await next.getByRole('switch', { name: 'Sound' }).textContent(), 'Sound off');
  assert.deepEqual([...page.errors, ...next.errors], []);
  await page.context().close();
});

describe('the pages for everyone', { concurrency: true }, () => {
  for (const [size, options] of [['desktop', DESKTOP], ['phone', PHONE]]) {
    test(`axe-core finds no violation on the index and the lessons' pages, ${size}`, async () => {
      const context = await run.browser.newContext(options);
      const page = await openPage(context);
      await page.goto(`${run.url}index.html`);
      assert.deepEqual(await axe(page), [], 'index');
      for (const lesson of LESSONS) {
        await page.goto(`${run.url}lesson${lesson}.html`);
        await page.locator('#screen').waitFor({ state: 'visible' });
        assert.deepEqual(await axe(page), [], `lesson ${lesson}`);
      }
      // In the other languages, whose texts (and lang) the pages set themselves.
      for (const language of ['es', 'fr', 'de']) {
        await page.goto(`${run.url}index.html?lang=${language}`);
        assert.deepEqual(await axe(page), [], `index, ${language}`);
        await page.goto(`${run.url}lesson${LESSONS[0]}.html?lang=${language}`);
        await page.locator('#screen').waitFor({ state: 'visible' });
        assert.equal(await page.evaluate(() => document.documentElement.lang), language);
        assert.deepEqual(await axe(page), [], `lesson ${LESSONS[0]}, ${language}`);
      }
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }

  test('on a screen with a mouse the keys come with the first touch, beside or under the picture, never over it', async () => {
    const page = await openLesson(run, '8');
    await waitForScreen(page);
    const keys = page.getByRole('group', { name: 'Lesson keys' });
    assert.ok(await keys.isHidden(), 'no on-screen keys at first');
    await page.dispatchEvent('#screen', 'pointerup', { pointerType: 'touch', isPrimary: true });
    await keys.waitFor({ state: 'visible' });
    for (const [viewport, beside] of [[{ width: 960, height: 760 }, true], [{ width: 700, height: 900 }, false]]) {
      await page.setViewportSize(viewport);
      await page.waitForTimeout(50);
      const picture = await page.locator('#area').boundingBox();
      const row = await keys.boundingBox();
      const what = `${viewport.width}x${viewport.height}`;
      if (beside) assert.ok(row.x >= picture.x + picture.width, `${what}: the keys beside the picture`);
      else assert.ok(row.y >= picture.y + picture.height, `${what}: the keys under the picture`);
      assert.ok(row.x + row.width <= viewport.width && row.y + row.height <= viewport.height, `${what}: the keys on the screen`);
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('when graphics cannot start, a phone shows the console\'s text and ends it by the on-screen Enter', async () => {
    const page = await openLesson(run, '8', '?adapter=bogus', PHONE);
    await page.locator('#console').waitFor({ state: 'visible' });
    await settle(page);
    const text = await page.locator('#console').boundingBox();
    const enter = page.getByRole('button', { name: 'Enter', exact: true });
    assert.ok((await enter.boundingBox()).y >= text.y + text.height, 'Enter under the text');
    assert.ok(await page.getByRole('button', { name: 'A', exact: true }).isHidden(), 'no letter keys');
    await enter.tap();
    await settle(page);
    await page.locator('#ended').waitFor({ state: 'visible' });
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('on phones of every width the index fits and the note keeps each piece of an address on one line, in every language', async () => {
    // "?adapter=" fell at a line's end on phones 360 to 412 pixels wide in
    // five of the six languages and was broken after its "?".
    const context = await run.browser.newContext(NARROW);
    const page = await openPage(context);
    for (const width of [320, 360, 390, 412, 430]) {
      await page.setViewportSize({ width, height: 800 });
      for (const language of ['en', 'es', 'fr', 'de', 'it', 'pt']) {
        await page.goto(`${run.url}index.html?lang=${language}`);
        const what = `${width} pixels, ${language}`;
        const wide = await page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(wide <= width, `${what}: ${wide} pixels wide`);
        const broken = await page.$$eval('.adapters code', (codes) =>
          codes.filter((code) => code.getClientRects().length > 1).map((code) => code.textContent));
        assert.deepEqual(broken, [], `${what}: broken across lines`);
      }
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('at 320 pixels the index and a lesson fit the width, the keys under the picture', async () => {
    const context = await run.browser.newContext(NARROW);
    const page = await openPage(context);
    const wide = () => page.evaluate(() => document.documentElement.scrollWidth);
    await page.goto(`${run.url}index.html`);
    assert.ok((await wide()) <= 320, `index: ${await wide()} pixels wide`);
    await page.goto(`${run.url}lesson8.html`);
    await page.locator('#screen').waitFor({ state: 'visible' });
    assert.ok((await wide()) <= 320, `lesson: ${await wide()} pixels wide`);
    const picture = await page.locator('#area').boundingBox();
    assert.ok(picture.width > 318, `the picture takes the full width (${picture.width})`);
    assert.ok(await page.getByText('Turn the phone').isVisible(), 'the note to turn the phone');
    for (const name of ['Enter', 'A', 'B', 'C', 'D']) {
      const key = await page.getByRole('button', { name, exact: true }).boundingBox();
      assert.ok(key.width >= 48 && key.height >= 48, `${name}: ${key.width}x${key.height}`);
      assert.ok(key.y >= picture.y + picture.height, `${name} is under the picture`);
      assert.ok(key.x >= 0 && key.x + key.width <= 320, `${name} is on the screen`);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
