// touch.test.mjs - every lesson played from its title to its score by taps
// alone, on a phone and a tablet with touch emulation and no keyboard event
// at all: Level 8 by its on-screen keys, the others by taps on the picture
// (anywhere on a page that waits for Enter, on the choices in the quiz).
//
//   node --test web/test/
//
// Which choice is right is read from the words the page gives a screen
// reader (so these runs read the live region too). Each lesson is played
// twice: once with a wrong tap and then the right one at every question, once
// with the right tap first at some questions; on the picture, each question
// begins with a tap beside the choices that must be no try. The end page's
// score is the number of questions whose first tap was right.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  axe, canvasPicture, firstBand, footerSeer, inked, openLesson, pngPictures, rowInked, sameRows, settle,
  shownPicture, snapshots, startBrowser, state, waitForScreen,
} from '../testing.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
const TABLET = { viewport: { width: 1024, height: 768 }, hasTouch: true, isMobile: true };
const TAP_SHOWS_MS = 100;  // lesson time after a try until its echo is on the picture
const LETTERS = 'ABCD';

let run;
before(async () => { run = await startBrowser(); });
after(async () => { await run?.close(); });

// The four choices of a quiz question on the picture: the answer row is the
// lowest band of ink while the lesson waits for a try, and its four slots are
// the groups of ink along it, each a label and a value. Their centres, in
// canvas pixels.
function choices(p) {
  const [, headerBottom] = firstBand(p);
  let bottom = p.height;
  while (bottom > headerBottom && !rowInked(p, bottom - 1)) --bottom;
  let top = bottom;
  for (let y = bottom - 1, gap = 0; y >= headerBottom && gap <= 8; --y) {
    if (rowInked(p, y)) { top = y; gap = 0; } else ++gap;
  }
  const columnInked = (x) => { for (let y = top; y < bottom; ++y) if (inked(p, x, y)) return true; return false; };
  const groups = [];
  for (let x = 0, gap = Infinity; x < p.width; ++x) {
    if (!columnInked(x)) { ++gap; continue; }
    if (gap > p.width / 32) groups.push([x, x]); else groups[groups.length - 1][1] = x;
    gap = 0;
  }
  return groups.map(([left, right]) => ({ x: (left + right) / 2, y: (top + bottom) / 2 }));
}

// A tap on the canvas at a canvas pixel.
async function tapPicture(page, { x, y }) {
  const box = await page.locator('#screen').boundingBox();
  const size = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
  await page.touchscreen.tap(box.x + (x + 0.5) * box.width / size[0], box.y + (y + 0.5) * box.height / size[1]);
}

const tapKey = (page, name) => page.getByRole('group', { name: 'Lesson keys' }).getByRole('button', { name, exact: true }).tap();

// The four choices as the screen reader's words give them ("A: 2 and 1 over
// 3 B: 1 over 2 ..."), as [whole, numerator, denominator], A to D.
function spokenChoices(words) {
  const found = [...words.matchAll(/\b([ABCD]): (?:(\d+) and )?(\d+) over (\d+)/g)].slice(-4);
  assert.deepEqual(found.map((m) => m[1]), ['A', 'B', 'C', 'D'], `four choices in the words: ${words}`);
  return found.map((m) => [Number(m[2] || 0), Number(m[3]), Number(m[4])]);
}

// The right slot among four choices: the one from which the other three are
// made as the quiz makes its wrong choices (A a whole part 1 or 2 more, B a
// denominator 1 or 2 more, C numerator and denominator the same 1 or 2 more,
// D whole part and denominator each 1 or 2 more).
function rightSlot(values) {
  const step = (a, b) => b - a === 1 || b - a === 2;
  const made = [
    ([w, n, d], [w2, n2, d2]) => step(w, w2) && n2 === n && d2 === d,
    ([w, n, d], [w2, n2, d2]) => w2 === w && n2 === n && step(d, d2),
    ([w, n, d], [w2, n2, d2]) => w2 === w && step(n, n2) && d2 - d === n2 - n,
    ([w, n, d], [w2, n2, d2]) => step(w, w2) && n2 === n && step(d, d2),
  ];
  const slots = [0, 1, 2, 3].filter((k) => values.every((v, s) => s === k || made[s](values[k], v)));
  assert.equal(slots.length, 1, `one choice is right: ${JSON.stringify(values)}`);
  return slots[0];
}

// Plays one lesson to its end page by taps: on a page that waits for Enter
// the on-screen Enter or a tap on the picture; in the quiz a choice's letter
// or a tap on the choice, the right one first at the questions `rightFirst`
// names, else a wrong one and then the right one.
async function playByTaps(lesson, options, byKeys, rightFirst) {
  const page = await openLesson(run, lesson, '', options);
  await page.evaluate(() => {
    window.keyEvents = 0;
    for (const type of ['keydown', 'keyup', 'keypress'])
      window.addEventListener(type, () => ++window.keyEvents, true);
  });
  const [title] = await pngPictures(page, snapshots(run.work, lesson, ''));
  const hasFooter = footerSeer(title);
  await waitForScreen(page);
  assert.ok(await page.locator('#keys').isVisible(), 'the on-screen keys are shown on a touch screen');
  const center = { x: title.width / 2, y: title.height / 2 };
  let question = 0;
  for (let turns = 0; (await state(page)) !== 'ended'; ++turns) {
    assert.ok(turns < 40, 'every page is left by a tap');
    const shown = await canvasPicture(page);
    if (hasFooter(shown)) {
      if (byKeys) await tapKey(page, 'Enter'); else await tapPicture(page, center);
      await settle(page);
      assert.ok((await state(page)) === 'ended' || !sameRows(await canvasPicture(page), shown), 'the tap turns the page');
      continue;
    }
    ++question;
    const words = await page.locator('#words').innerText();
    assert.ok(words.startsWith('Choose the correct answer.'), `question ${question}: the words begin with the quiz's header: ${words}`);
    const right = rightSlot(spokenChoices(words));
    const places = choices(shown);
    assert.equal(places.length, 4, `question ${question}: four choices on the picture`);
    if (!byKeys) {
      // Beside the choices, under the answer row: no try, so nothing is shown.
      await tapPicture(page, { x: shown.width * 0.75, y: shown.height - 8 });
      await page.clock.runFor(TAP_SHOWS_MS);
      assert.ok(sameRows(await canvasPicture(page), shown), `question ${question}: a tap beside the choices is no try`);
      await settle(page);
    }
    const taps = rightFirst.includes(question) ? [right] : [(right + 1) % 4, right];
    for (const slot of taps) {
      if (byKeys) await tapKey(page, LETTERS[slot]); else await tapPicture(page, places[slot]);
      await page.clock.runFor(TAP_SHOWS_MS);
      assert.ok(!sameRows(await canvasPicture(page), shown), `question ${question}: the tap on ${LETTERS[slot]} is a try`);
      await settle(page);
      const next = (await state(page)) === 'ended' || !sameRows(await canvasPicture(page), shown);
      assert.equal(next, slot === right, `question ${question}: ${LETTERS[slot]} is ${slot === right ? '' : 'not '}right`);
    }
  }
  assert.equal(question, 5, 'five questions');
  const score = rightFirst.length;
  assert.equal(await page.locator('#score').textContent(), `${score} out of 5 right at the first try`);
  const rating = score === 5 ? 'Excellent!!!' : score > 2 ? 'Pretty Good!' : 'Better Try Again.';
  assert.equal(await page.locator('#rating').textContent(), rating);
  assert.ok(await page.getByRole('button', { name: 'Start again' }).isVisible());
  assert.deepEqual(await page.locator('#words p').allTextContents(), ['The lesson has ended.', `${score} out of 5 right at the first try`, rating],
                   'the lesson\'s words make way for the end and the score');
  assert.equal(await page.evaluate(() => window.keyEvents), 0, 'no keyboard events');
  assert.deepEqual(await axe(page, { fakeClock: true }), [], 'axe-core on the end page');
  assert.deepEqual(page.errors, [], 'console errors');
  await page.context().close();
}

describe('each lesson by taps alone', { concurrency: true }, () => {
  const cases = [
    { lesson: '8', options: PHONE, byKeys: true, rightFirst: [], what: 'the on-screen keys on a phone' },
    { lesson: '8', options: TABLET, byKeys: true, rightFirst: [1, 2, 3, 4, 5], what: 'the on-screen keys on a tablet' },
    { lesson: '9', options: TABLET, byKeys: false, rightFirst: [], what: 'taps on the picture on a tablet' },
    { lesson: '9', options: PHONE, byKeys: false, rightFirst: [1, 3, 5], what: 'taps on the picture on a phone' },
    { lesson: '10', options: PHONE, byKeys: false, rightFirst: [], what: 'taps on the picture on a phone' },
    { lesson: '10', options: TABLET, byKeys: false, rightFirst: [2], what: 'taps on the picture on a tablet' },
  ];
  for (const { lesson, options, byKeys, rightFirst, what } of cases) {
    const how = rightFirst.length ? `right at first at questions ${rightFirst.join(', ')}` : 'a wrong tap first at every question';
    test(`lesson ${lesson} by ${what}, ${how}`, () => playByTaps(lesson, options, byKeys, rightFirst));
  }
});

// ---- on-screen keys count only while the lesson waits ----

// Takes Level 8 by its on-screen keys to its end page, pressing the wrong
// letter first at the questions `wrongFirst` names, and gives back what was
// shown at each wait (a page's picture; at a question what its words say of
// the tries: the problems themselves come from the clock, which the lesson
// reads a hundredth later on a busy machine) and the score. With `doubled`, every press is a double
// tap, and more taps come while the lesson is busy: while the next page is
// still being written after Enter, during the pause after every try; none of
// them may count, and the keys the lesson does not wait for show dimmed.
// Both runs let the lesson's clock run alike.
async function playByKeys(doubled, wrongFirst) {
  const page = await openLesson(run, '8', '', PHONE);
  const [title] = await pngPictures(page, snapshots(run.work, '8', ''));
  const hasFooter = footerSeer(title);
  await waitForScreen(page);
  const key = (name) => page.getByRole('group', { name: 'Lesson keys' }).getByRole('button', { name, exact: true });
  const dimmed = async () => {
    const out = [];
    for (const name of ['Enter', ...LETTERS]) if ((await key(name).getAttribute('aria-disabled')) === 'true') out.push(name);
    return out.join(' ');
  };
  // The second tap lands where the first did, whatever the page shows by then.
  const press = async (name) => {
    const box = await key(name).boundingBox();
    await key(name).tap({ force: true });
    await page.clock.runFor(30);
    if (doubled) await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  };
  // Taps while the lesson is busy, after `ms` of its time.
  const busyTaps = async (ms, names) => {
    await page.clock.runFor(ms);
    if (!doubled) return;
    assert.equal(await dimmed(), 'Enter A B C D', 'every key dimmed while the lesson is busy');
    for (const name of names) await key(name).tap({ force: true });
  };
  const seen = [];
  let question = 0;
  while ((await state(page)) !== 'ended') {
    assert.ok(seen.length < 40, 'every page is left by a key');
    const shown = await canvasPicture(page);
    if (hasFooter(shown)) {
      seen.push(shown.data.toString('base64'));
      assert.equal(await dimmed(), 'A B C D', 'at a footer only Enter is live');
      await press('Enter');
      // The next page is being written (or the lesson ends).
      if ((await state(page)) !== 'ended') await busyTaps(300, ['Enter', 'A']);
      await settle(page);
      continue;
    }
    ++question;
    assert.equal(await dimmed(), 'Enter', `question ${question}: the letters are live`);
    const words = await page.locator('#words').innerText();
    const right = rightSlot(spokenChoices(words));
    const tries = wrongFirst.includes(question) ? [(right + 1) % 4, right] : [right];
    for (const slot of tries) {
      // What the words say of this question's tries so far: as many wrong
      // ones, each its letter and the answer to it.
      const said = (await page.locator('#words').innerText()).slice(words.length).replace(/\s+/g, ' ').trim();
      seen.push(`question ${question}: ${said.replace(/\b[A-D] Sorry/g, 'letter Sorry')}`);
      await press(LETTERS[slot]);
      // The pause after the try: its feedback is up.
      await busyTaps(TAP_SHOWS_MS, [LETTERS[right], LETTERS[(right + 2) % 4], 'Enter']);
      await settle(page);
    }
  }
  const score = await page.locator('#score').textContent();
  assert.deepEqual(page.errors, [], 'console errors');
  await page.context().close();
  return { seen, score, questions: question };
}

test('a double tap, or a tap while the lesson is busy, counts as one tap: the same pages and score', async () => {
  const wrongFirst = [2, 4];
  const [single, doubled] = await Promise.all([playByKeys(false, wrongFirst), playByKeys(true, wrongFirst)]);
  assert.equal(single.questions, 5);
  assert.equal(single.score, '3 out of 5 right at the first try');
  assert.equal(doubled.score, single.score, 'the score of single taps');
  assert.equal(doubled.seen.length, single.seen.length, 'as many pages, questions and tries as single taps');
  doubled.seen.forEach((shown, i) =>
    assert.ok(shown === single.seen[i], `wait ${i + 1} shows what single taps show: ${shown.slice(0, 60)}`));
});

// ---- full screen on a touch screen ----

test('full screen on a tablet keeps a bar for Sound, All lessons and the way out; a tapped control keeps no highlight', async () => {
  const page = await openLesson(run, '9', '', TABLET);
  await waitForScreen(page);
  const title = await canvasPicture(page);
  const sound = page.getByRole('switch', { name: 'Sound' });
  const look = (control) => control.evaluate((e) => {
    const s = getComputedStyle(e);
    return `${s.backgroundColor} ${s.borderColor} ${s.outlineStyle}`;
  });
  const resting = await look(sound);
  await page.getByRole('button', { name: 'Full screen' }).tap();
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await settle(page);
  assert.ok(sameRows(await canvasPicture(page), title), 'the title is still shown');
  const leave = page.getByRole('button', { name: 'Leave full screen' });
  await leave.waitFor();
  for (const control of [sound, page.getByRole('link', { name: 'All lessons' })])
    assert.ok(await control.isVisible(), `${await control.textContent()} in full screen`);
  await sound.tap();
  assert.equal(await sound.getAttribute('aria-checked'), 'false', 'the switch works in full screen');
  assert.equal(await look(sound), resting, 'no highlight left on the tapped switch');
  assert.equal(await look(leave), resting, 'nor on the tapped full-screen button');
  await leave.tap();
  await page.waitForFunction(() => document.fullscreenElement === null);
  await page.getByRole('button', { name: 'Full screen', exact: true }).waitFor();
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// ---- targets a finger reaches ----

const SIZES = [
  ['tablet', TABLET],
  ['tablet upright', { ...TABLET, viewport: { width: 768, height: 1024 } }],
  ['phone', PHONE],
  ['phone on its side', { ...PHONE, viewport: { width: 844, height: 390 } }],
  ['small phone on its side', { ...PHONE, viewport: { width: 568, height: 320 } }],
  ['board', { viewport: { width: 1920, height: 1080 }, hasTouch: true }],
];

// Every control the page shows now (links set in running prose aside, as
// for any text), its box in CSS pixels.
const controlBoxes = (page) => page.evaluate(() => [...document.querySelectorAll('a, button, select, input')]
  .filter((e) => e.getClientRects().length > 0 && !e.closest('p:not(.again):not(.keep):not(.pupil):not(.language)'))
  .map((e) => {
    const r = e.getBoundingClientRect();
    // Where it stands in its scrolled page (or box).
    let y = r.y + window.scrollY;
    for (let p = e.parentElement; p; p = p.parentElement) y += p.scrollTop;
    return { name: (e.textContent || e.id || e.tagName).trim().replace(/\s+/g, ' '), x: r.x, y, w: r.width, h: r.height };
  }));

// The faults of the controls' boxes: under 48x48, closer than 8 pixels to
// another (or over it), off the screen (across; up and down too on a page
// that does not scroll, the lesson's).
function targetFaults(boxes, viewport, where, scrolls = false) {
  const faults = [];
  for (const b of boxes) {
    if (b.w < 48 || b.h < 48) faults.push(`${where}: "${b.name}" is ${b.w}x${b.h}`);
    if (b.x < 0 || b.x + b.w > viewport.width + 0.5 || (!scrolls && (b.y < 0 || b.y + b.h > viewport.height + 0.5)))
      faults.push(`${where}: "${b.name}" leaves the screen`);
  }
  for (let i = 0; i < boxes.length; ++i)
    for (let j = i + 1; j < boxes.length; ++j) {
      const a = boxes[i], b = boxes[j];
      const apart = Math.max(b.x - (a.x + a.w), a.x - (b.x + b.w), b.y - (a.y + a.h), a.y - (b.y + b.h));
      if (apart < 8 - 0.5) faults.push(`${where}: "${a.name}" and "${b.name}" ${apart < 0 ? 'overlap' : `${apart} apart`}`);
    }
  return faults;
}

describe('every control at least 48 pixels each way and 8 apart, at every size', { concurrency: true }, () => {
  for (const [size, options] of SIZES) {
    test(size, async () => {
      const faults = [];
      const page = await openLesson(run, '8', '', options);
      const { viewport } = options;
      const [title] = await pngPictures(page, snapshots(run.work, '8', ''));
      const hasFooter = footerSeer(title);
      await waitForScreen(page);
      faults.push(...targetFaults(await controlBoxes(page), viewport, 'lesson'));
      await page.getByRole('button', { name: 'Full screen' }).tap();
      await page.getByRole('button', { name: 'Leave full screen' }).waitFor();
      faults.push(...targetFaults(await controlBoxes(page), viewport, 'full screen'));
      await page.getByRole('button', { name: 'Leave full screen' }).tap();
      await page.getByRole('button', { name: 'Full screen' }).waitFor();
      // To the first question, where a choice takes taps a finger's height
      // round it: 22 pixels above and below its middle (one of the wrong
      // choices, so that the question stays).
      while (hasFooter(await canvasPicture(page))) {
        await tapKey(page, 'Enter');
        await settle(page);
      }
      const shown = await canvasPicture(page);
      const right = rightSlot(spokenChoices(await page.locator('#words').innerText()));
      const box = await page.locator('#screen').boundingBox();
      for (const [slot, place] of choices(shown).entries()) {
        if (slot === right) continue;
        const x = box.x + (place.x + 0.5) * box.width / shown.width;
        const y = box.y + (place.y + 0.5) * box.height / shown.height;
        for (const dy of [-22, 22]) {
          const before = await canvasPicture(page);
          await page.touchscreen.tap(x, y + dy);
          await page.clock.runFor(TAP_SHOWS_MS);
          if (sameRows(await canvasPicture(page), before)) faults.push(`choice ${LETTERS[slot]}: no try ${dy} pixels from its middle`);
          await settle(page);
        }
      }
      // The end page, reached by the keyboard.
      for (let turns = 0; (await state(page)) !== 'ended' && turns < 60; ++turns) {
        await page.locator('#area').focus();
        await page.keyboard.press(hasFooter(await canvasPicture(page)) ? 'Enter' : LETTERS[turns % 4]);
        await settle(page);
      }
      await page.locator('#ended').waitFor({ state: 'visible' });
      faults.push(...targetFaults(await controlBoxes(page), viewport, 'end page', true));
      await page.goto(`${run.url}index.html`);
      faults.push(...targetFaults(await controlBoxes(page), viewport, 'index', true));
      assert.deepEqual(faults, []);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }
});

// ---- even pixels ----

const rgb = (p, x, y) => { const i = (y * p.width + x) * 4; return [p.data[i], p.data[i + 1], p.data[i + 2]]; };
const sameColor = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// How wide the screen draws each lone pixel of the picture `fb` (one of a
// colour between two of another on each side, in its row and the rows above
// and below: a stroke one pixel wide) in the screen's picture `shot`, in
// screen pixels: along the screen row through the pixel's middle, how much
// of its colour each screen pixel around it carries, summed.
function loneWidths(fb, shot) {
  const sx = shot.width / fb.width, sy = shot.height / fb.height;
  const widths = [];
  for (let y = 1; y + 1 < fb.height; ++y)
    for (let x = 2; x + 2 < fb.width; ++x) {
      const c = rgb(fb, x, y), bg = rgb(fb, x - 1, y);
      let lone = !sameColor(c, bg);
      for (let dy = -1; dy <= 1 && lone; ++dy)
        for (let dx = -2; dx <= 2 && lone; ++dx) lone = sameColor(rgb(fb, x + dx, y + dy), dx === 0 ? c : bg);
      if (!lone) continue;
      const row = Math.floor((y + 0.5) * sy);
      const d = c.map((v, i) => v - bg[i]);
      const dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      let width = 0;
      for (let X = Math.floor((x - 1) * sx); X < Math.min(Math.ceil((x + 2) * sx), shot.width); ++X) {
        const p = rgb(shot, X, row);
        width += ((p[0] - bg[0]) * d[0] + (p[1] - bg[1]) * d[1] + (p[2] - bg[2]) * d[2]) / dd;
      }
      widths.push(width);
    }
  return widths;
}

describe('every pixel of the picture drawn the same width in a row', { concurrency: true }, () => {
  const sizes = [
    ['tablet', { ...TABLET, deviceScaleFactor: 2 }],
    ['phone', { ...PHONE, deviceScaleFactor: 3 }],
    ['phone on its side', { ...PHONE, viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 }],
    ['board', SIZES.find(([name]) => name === 'board')[1]],
  ];
  for (const [size, options] of sizes) {
    for (const query of ['', '?scale=nearest']) {
      test(`${size}${query}`, async () => {
        const page = await openLesson(run, '8', query, options);
        await waitForScreen(page);
        // Level 8's third page: strokes one pixel wide in its digits and signs.
        for (let i = 0; i < 3; ++i) {
          await page.keyboard.press('Enter');
          await settle(page);
        }
        const fb = await canvasPicture(page);
        const shot = await shownPicture(page);
        const widths = loneWidths(fb, shot);
        assert.ok(widths.length > 20, `lone pixels to measure: ${widths.length}`);
        const [least, most] = [Math.min(...widths), Math.max(...widths)];
        const what = `${shot.width / fb.width} screen pixels a pixel: from ${least.toFixed(2)} to ${most.toFixed(2)} wide`;
        if (query) {
          // As before: whole screen pixels, some one wider than others.
          assert.ok(widths.every((w) => Math.abs(w - Math.round(w)) < 0.05) && most - least >= 1, what);
        } else {
          assert.ok(most - least < 0.35, what);
          assert.ok(Math.abs((least + most) / 2 - shot.width / fb.width) < 0.2, `${what}: the picture's own scale`);
        }
        assert.deepEqual(page.errors, []);
        await page.context().close();
      });
    }
  }
});
