// record.test.mjs - the end page's record of the answers: its table against
// the answers given, the pupil's name, the record copied as text and read
// back from the clipboard, and the page printed to PDF on one sheet.
//
//   node --test web/test/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { LESSONS, answerQuiz, axe, openQuiz, root, settle, startBrowser } from '../testing.mjs';

let run;
before(async () => { run = await startBrowser(); });
after(async () => { await run?.close(); });

// Half the questions tried from A on, the others from D on: some are right
// at the first try and some after one to three wrong letters.
const order = (q) => (q % 2 ? 'DCBA' : 'ABCD');

test('the end page records every answer, copies the record and prints on one sheet', async () => {
  const lesson = LESSONS[0];
  const page = await openQuiz(run, lesson, { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  const asked = await answerQuiz(page, order);
  await page.keyboard.press('Enter');
  await settle(page);
  await page.locator('#ended').waitFor({ state: 'visible' });

  // On the phone the record reaches below the screen: the page opens with the
  // score in sight all the same.
  assert.ok(await page.locator('#score').evaluate((e) => {
    const r = e.getBoundingClientRect();
    return r.top >= 0 && r.bottom <= innerHeight;
  }), 'the score is on the screen');
  const rightFirst = asked.filter((q) => q.letters.length === 1).length;
  assert.equal(await page.locator('#score').textContent(), `${rightFirst} out of 5 right at the first try`);
  // Each row: the cells' texts as shown, and the problem's words for a
  // screen reader.
  const rows = await page.locator('#answers tbody tr').evaluateAll((trs) =>
    trs.map((tr) => [...tr.cells].map((c) => c.querySelector('.value').textContent)));
  const spoken = await page.locator('#answers tbody td:nth-child(2) .unseen').allTextContents();
  const spokenRight = await page.locator('#answers tbody td:nth-child(4) .unseen').allTextContents();
  assert.equal(rows.length, 5);
  rows.forEach(([number, problem, first, right, tries], q) => {
    const { letters, words } = asked[q];
    const what = `question ${q + 1}: ${rows[q].join(' | ')}`;
    assert.equal(number, String(q + 1), what);
    // The problem written as drawn ("1 3/9 + 5/9 ="), its numbers those that
    // were said when it was asked, and for a screen reader the words said.
    assert.match(problem, /^[\d ]+\/\d [+-] [\d ]+\/\d =$/, what);
    assert.deepEqual(problem.match(/\d+/g), spoken[q].match(/\d+/g), `${what} / ${spoken[q]}`);
    assert.ok(words.includes(` ${spoken[q]} A: `) && !/over|blank/.test(problem), `${what} / ${words}`);
    assert.equal(first, `${letters[0]}, ${letters.length === 1 ? 'right' : 'wrong'}`, what);
    // The right choice written ("C: 1 8/9"), and in the words it was said in.
    assert.match(right, new RegExp(`^${letters[letters.length - 1]}: (\\d+ )?\\d+/\\d+$`), what);
    assert.deepEqual(right.match(/\d+/g), spokenRight[q].match(/\d+/g), `${what} / ${spokenRight[q]}`);
    assert.ok(spokenRight[q].startsWith(`${letters[letters.length - 1]}: `) && words.includes(spokenRight[q]),
              `${what} / ${words}`);
    assert.equal(tries, String(letters.length), what);
  });

  assert.deepEqual(await axe(page, { fakeClock: true }), [], 'axe-core finds nothing wrong with the record');

  // The controls are large enough for a finger.
  for (const control of ['#pupil', '#copy', '#print']) {
    const box = await page.locator(control).boundingBox();
    assert.ok(box.height >= 48 && box.width >= 48, `${control}: ${box.width}x${box.height}`);
  }

  // The record as text, with the name typed above the table.
  await page.locator('#pupil').fill('Ada\tLovelace');
  await page.getByRole('button', { name: 'Copy the results' }).click();
  await page.getByRole('status').filter({ hasText: 'The results are copied.' }).waitFor();
  const lines = (await page.evaluate(() => navigator.clipboard.readText())).trimEnd().split('\n');
  assert.deepEqual(lines[0].split('\t'), ['Lesson', 'Date', 'Name', 'Score', 'Question', 'Problem', 'First try',
                                         'Right at the first try', 'Right answer', 'Tries']);
  assert.equal(lines.length, 6);
  lines.slice(1).forEach((line, q) => {
    const fields = line.split('\t');
    assert.equal(fields.length, 10, line);
    const [, problem, first, right, tries] = rows[q];
    assert.deepEqual([fields[0], fields[2], fields[3]], [`Level ${lesson}`, 'Ada Lovelace', `${rightFirst}/5`], line);
    assert.match(fields[1], /^2026-03-02 \d\d:\d\d$/, line);
    assert.deepEqual(fields.slice(4), [String(q + 1), problem, first.split(',')[0],
                                       first.endsWith('right') ? 'yes' : 'no', right, tries], line);
  });

  // Print: the browser's dialog, and the end page alone on one sheet.
  await page.evaluate(() => { window.printed = 0; window.print = () => { window.printed += 1; }; });
  await page.getByRole('button', { name: 'Print' }).click();
  assert.equal(await page.evaluate(() => window.printed), 1);
  await page.emulateMedia({ media: 'print' });
  for (const hidden of ['#again', '#copy', '#sound', '#keys'])
    assert.ok(await page.locator(hidden).isHidden(), `${hidden} is not printed`);
  assert.ok(await page.locator('#answers').isVisible());
  const pdf = (await page.pdf({ format: 'A4' })).toString('latin1');
  assert.equal(pdf.match(/\/Type\s*\/Page(?!s)/g).length, 1, 'one sheet');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// Every language the site offers: English and each catalogue of po/.
const LANGUAGES = ['en', ...readdirSync(join(root, 'po')).filter((f) => f.endsWith('.po')).map((f) => f.slice(0, -3))];

// What of the end page lies outside the viewport's width, one line each: the
// page scrolling sideways, and the score line, the rating or a control not
// whole on the screen. (The record's table may be wider than a narrow
// screen: it then scrolls inside its own box, which must keep to the screen.)
async function outsideTheScreen(page) {
  return page.evaluate(() => {
    const faults = [];
    const width = document.documentElement.clientWidth;
    if (document.documentElement.scrollWidth > width) faults.push(`the page is ${document.documentElement.scrollWidth} px wide`);
    for (const e of document.querySelectorAll('#ended-text, #score, #rating, #pupil, .answers-box, #copy, #print, #ended .again > *')) {
      const r = e.getBoundingClientRect();
      if (r.width === 0) continue;
      if (r.left < 0 || r.right > width) faults.push(`${e.id || e.className || e.tagName}: ${Math.round(r.left)} to ${Math.round(r.right)}`);
      if (e.scrollWidth > e.clientWidth && !e.classList.contains('answers-box')) faults.push(`${e.id}: its text is cut`);
    }
    return faults;
  });
}

test('the end page fits a phone from 320 px wide in every language, its controls a finger wide', async () => {
  // Level 9's problems are the longest written ones.
  const lesson = LESSONS.includes('9') ? '9' : LESSONS[0];
  for (const language of LANGUAGES) {
    const page = await openQuiz(run, lesson, { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true }, language);
    await answerQuiz(page, order);
    await page.keyboard.press('Enter');
    await settle(page);
    await page.locator('#record').waitFor({ state: 'visible' });
    for (const width of [320, 390]) {
      await page.setViewportSize({ width, height: 844 });
      assert.deepEqual(await outsideTheScreen(page), [], `${language} at ${width} px`);
      for (const control of ['#pupil', '#copy', '#print', '#again']) {
        const box = await page.locator(control).boundingBox();
        assert.ok(box.height >= 48 && box.width >= 48, `${language} at ${width} px, ${control}: ${box.width}x${box.height}`);
      }
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  }
});
