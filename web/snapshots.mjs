// snapshots.mjs - pictures of the browser edition on a tablet and a phone, for
// docs/web.md: a lesson's title, a quiz question with the on-screen keys, the
// end page with the score, and the end page's record of the answers whole;
// and on a phone held sideways, a quiz question, also in full screen with its
// bar of controls.
//
//   node web/snapshots.mjs [OUT]       (default: docs/snapshots/web)
//
// Needs the site (web/build.sh) and a native build with the snapshot tool
// (build-test/), as the browser tests do. The pages run on the fake clock from
// a fixed time, so every run gives the same quiz and the same pictures.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import {
  canvasPicture, footerSeer, openLesson, pngPictures, root, sameRows, settle, snapshots, startBrowser, state,
  waitForScreen,
} from './testing.mjs';

const out = process.argv[2] || join(root, 'docs', 'snapshots', 'web');
const LESSON = '8';
const ALL = ['title', 'quiz', 'score', 'record'];
const DEVICES = [
  { name: 'tablet', options: { viewport: { width: 1024, height: 768 }, hasTouch: true, isMobile: true }, shots: ALL },
  { name: 'phone', options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
    shots: ALL },
  { name: 'phone-sideways',
    options: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
    shots: ['quiz', 'fullscreen'] },
];

mkdirSync(out, { recursive: true });
const run = await startBrowser();
try {
  for (const { name, options, shots } of DEVICES) {
    const page = await openLesson(run, LESSON, '', options);
    const [title] = await pngPictures(page, snapshots(run.work, LESSON, ''));
    const hasFooter = footerSeer(title);
    await waitForScreen(page);
    const shot = async (what) => {
      if (shots.includes(what)) await page.screenshot({ path: join(out, `${name}-${what}.png`) });
    };
    await shot('title');
    let question = 0;
    while ((await state(page)) !== 'ended') {
      const shown = await canvasPicture(page);
      if (hasFooter(shown)) {
        await page.keyboard.press('Enter');
        await settle(page);
        continue;
      }
      if (++question === 1) {
        await shot('quiz');
        if (shots.includes('fullscreen')) {
          await page.getByRole('button', { name: 'Full screen' }).tap();
          await page.getByRole('button', { name: 'Leave full screen' }).waitFor();
          await settle(page);
          await shot('fullscreen');
          await page.getByRole('button', { name: 'Leave full screen' }).tap();
          await page.getByRole('button', { name: 'Full screen' }).waitFor();
          await settle(page);
        }
      }
      // The letters in turn until the right one: a wrong one leaves the
      // picture as it was.
      for (const letter of 'abcd') {
        await page.keyboard.press(letter);
        await settle(page);
        if ((await state(page)) === 'ended' || !sameRows(await canvasPicture(page), shown)) break;
      }
    }
    await page.locator('#ended').waitFor({ state: 'visible' });
    await page.locator('#again').blur();
    await shot('score');
    if (shots.includes('record')) {
      // The record, with a pupil's name typed in, whole (the end page scrolls).
      await page.locator('#pupil').fill('Ada');
      await page.locator('#pupil').blur();
      // The end page scrolls inside the stage, which would cut the picture
      // at the screen's foot: the screen is made tall enough for it all.
      const { width } = page.viewportSize();
      const tall = await page.locator('#ended').evaluate((e) => e.scrollHeight + e.getBoundingClientRect().top);
      await page.setViewportSize({ width, height: Math.ceil(tall) + 100 });
      await page.locator('#ended').screenshot({ path: join(out, `${name}-record.png`) });
    }
    await page.context().close();
    console.log(`${name}: ${shots.join(', ')} in ${out}`);
  }
} finally {
  await run.close();
}
