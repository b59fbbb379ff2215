// end-page.test.mjs - the end page keeps the score until the pupil asks for
// a new run: an Enter pressed twice or held as the score page ends, and a
// key already down when the page appeared, start nothing; a fresh Enter and
// a tap on "Start again" do. The score and rating are said for a screen
// reader and have the focus.
//
//   node --test web/test/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { LESSONS, answerQuiz, openLesson, openQuiz, settle, startBrowser, state } from '../testing.mjs';

let run;
before(async () => { run = await startBrowser(); });
after(async () => { await run?.close(); });

const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
const AUTO_REPEAT_MS = 33;  // a keyboard's auto-repeat, about 30 a second

// The end page is up with the score it showed first, which has the focus.
async function assertScoreKept(page, score, what) {
  assert.equal(await state(page), 'ended', `${what}: the lesson has not started again`);
  assert.ok(await page.locator('#ended').isVisible(), `${what}: the end page is shown`);
  assert.equal(await page.locator('#score').textContent(), score, `${what}: the score is kept`);
}

test('the end page keeps its score against a second Enter and a held one; a fresh Enter on "Start again" starts again', async () => {
  const page = await openQuiz(run, LESSONS[0]);
  await answerQuiz(page);
  // The score page's footer: Enter ends the lesson, and Enter again 150 ms later.
  await page.keyboard.press('Enter');
  await settle(page);
  assert.equal(await state(page), 'ended');
  const score = await page.locator('#score').textContent();
  const rating = await page.locator('#rating').textContent();
  assert.match(score, /^\d out of 5 right at the first try$/);
  assert.deepEqual(await page.locator('#words p').allTextContents(), ['The lesson has ended.', score, rating],
                   'the end, the score and the rating are said');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'score', 'the score has the focus');
  await page.clock.runFor(150);
  await page.keyboard.press('Enter');
  await settle(page);
  await assertScoreKept(page, score, 'Enter twice');

  // A key held down while the focus comes to "Start again" (its press began
  // before the end page): neither it nor its auto-repeats press the button,
  // and nor does Space let go that was down as the page appeared.
  await page.evaluate(() => document.getElementById('score').focus());
  for (const key of ['Enter', ' ']) {
    await page.keyboard.down(key);
    await page.evaluate(() => document.getElementById('again').focus());
    for (let i = 0; i < 10; ++i) {
      await page.keyboard.down(key);  // repeat: true, as a held key's
      await page.clock.runFor(AUTO_REPEAT_MS);
    }
    await page.keyboard.up(key);
    await settle(page);
    await assertScoreKept(page, score, `${key === ' ' ? 'Space' : 'Enter'} held`);
    await page.evaluate(() => document.getElementById('score').focus());
  }

  await page.evaluate(() => document.getElementById('again').focus());
  await page.keyboard.press('Enter');
  await settle(page);
  assert.equal(await state(page), 'running', 'a fresh Enter on "Start again" starts again');
  assert.ok(await page.locator('#ended').isHidden());
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('an Enter held through the score page\'s footer leaves the end page up; a tap on "Start again" starts again', async () => {
  const page = await openQuiz(run, LESSONS[0], PHONE);
  await answerQuiz(page);
  await page.keyboard.down('Enter');
  await settle(page);
  assert.equal(await state(page), 'ended');
  const score = await page.locator('#score').textContent();
  // Whatever has the focus, the held key's auto-repeats press nothing.
  await page.evaluate(() => document.getElementById('again').focus());
  for (let i = 0; i < 15; ++i) {
    await page.keyboard.down('Enter');
    await page.clock.runFor(AUTO_REPEAT_MS);
  }
  await page.keyboard.up('Enter');
  await settle(page);
  await assertScoreKept(page, score, 'Enter held as the lesson ended');

  await page.getByRole('button', { name: 'Start again' }).tap();
  await settle(page);
  assert.equal(await state(page), 'running', 'a tap on "Start again" starts again');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the end page of a lesson that could not start says so and has the focus; a fresh Enter starts again', async () => {
  const page = await openLesson(run, LESSONS[0], '?adapter=bogus');
  await page.locator('#console').waitFor({ state: 'visible' });
  await settle(page);
  await page.keyboard.press('Enter');
  await settle(page);
  assert.equal(await state(page), 'ended');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'ended-text');
  assert.deepEqual(await page.locator('#words p').allTextContents(),
                   ['The lesson has ended: it could not start its graphics.']);
  await page.getByRole('button', { name: 'Start again' }).focus();
  await page.keyboard.press('Enter');
  await page.locator('#console').waitFor({ state: 'visible' });
  assert.equal(await state(page), 'running');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
