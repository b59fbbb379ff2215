// offline.test.mjs - the site installed and offline: after one visit the
// service worker keeps every file, so that with the network cut the index and
// every lesson open, and a lesson plays its first pages as the headless device
// draws them; the browser finds the site installable; and a second build's
// change reaches the page at the next visit online.
//
//   node --test web/test/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  LESSONS, pauseClock, assertSame, canvasPicture, openPage, pngPictures, root, settle, site, snapshots, waitForScreen,
} from '../testing.mjs';
import { launchChromium } from '../chromium.mjs';
import { startServer } from '../server.mjs';

let work, copy, server, url, browser;
before(async () => {
  // A copy of the site, which the test builds again.
  work = mkdtempSync(join(tmpdir(), 'lessons-offline-'));
  copy = join(work, 'site');
  cpSync(site, copy, { recursive: true });
  ({ server, url } = await startServer(copy));
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

test('after one visit the site opens and plays offline, is installable, and takes a new build at the next visit', async () => {
  const context = await browser.newContext({ viewport: { width: 960, height: 760 } });
  const page = await openPage(context);
  await page.goto(url);
  // The worker has kept the site and controls the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);

  const cdp = await context.newCDPSession(page);
  // The test's browser contexts are private windows, where nothing installs:
  // that is the one reason the browser may give.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), [],
                   'the browser offers to install the site');
  const { errors, data } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
  assert.equal(JSON.parse(data).name, 'Fraction lessons');

  await context.setOffline(true);
  await page.reload();
  assert.equal(await page.locator('.lessons li').count(), LESSONS.length, 'the index, offline');
  for (const lesson of LESSONS) {
    await page.goto(`${url}lesson${lesson}.html?lang=fr`);
    await page.locator('#screen').waitFor({ state: 'visible' });
    assert.equal(await page.locator('h1').textContent(), `Niveau ${lesson}`, `lesson ${lesson}, offline`);
  }

  // A lesson's first pages, offline, as the headless device draws them.
  const lesson = LESSONS[0];
  const pictures = await pngPictures(page, snapshots(work, lesson, '\\r\\r'));
  await pauseClock(page);
  await page.goto(`${url}lesson${lesson}.html`);
  await waitForScreen(page);
  for (let p = 0; p < 3; ++p) {
    assertSame(await canvasPicture(page), pictures[p], `lesson ${lesson} page ${p + 1}, offline`);
    await page.keyboard.press('Enter');
    await settle(page);
  }
  await page.clock.resume();

  // A second build: the index changed and the worker made again, as
  // web/build.sh makes it. At the next visit online the page shows it.
  const index = join(copy, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('</main>', '<p id="second-build">Second build</p>\n</main>'));
  execFileSync('node', [join(root, 'web', 'service-worker.mjs'), copy], { stdio: 'ignore' });
  await context.setOffline(false);
  await page.goto(url);
  await page.locator('#second-build').waitFor({ timeout: 15000 });
  assert.deepEqual(page.errors, []);
  await context.close();
});
