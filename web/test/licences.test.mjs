// licences.test.mjs - the licences travel with the lessons: the site and each
// SCORM package hold the project's licence, the stroke fonts' notice (with
// the acknowledgements their licence asks to travel with the font data) and
// the copyright file, and a licences page that the index and every lesson
// page link to, in the pupil's language, the notice in its own words.
//
//   node --test web/test/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { LESSONS, axe, openPage, root, site, startBrowser } from '../testing.mjs';

const PACKAGES = join(root, 'build-web', 'lms');
const NOTICE = 'licences/hershey-fonts-notice.txt';
// What the fonts' licence asks to be distributed with the font data.
const ACKNOWLEDGEMENTS = [/Dr\.\s+A\. V\. Hershey/, /U\. S\.\s+National Bureau of Standards/, /James Hurt/,
  /Cognition, Inc\./];
const linksToLicences = (html) => /<a href="licences\.html"[^>]*>Licences<\/a>/.test(html);

let run;
before(async () => { run = await startBrowser(); });
after(async () => { await run?.close(); });

test('the site holds the licence, the fonts\' notice and the copyright file, linked from every page', () => {
  assert.equal(readFileSync(join(site, 'licences', 'LICENSE.txt'), 'utf8'), readFileSync(join(root, 'LICENSE'), 'utf8'));
  assert.equal(readFileSync(join(site, 'licences', 'copyright.txt'), 'utf8'),
    readFileSync(join(root, 'debian', 'copyright'), 'utf8'));
  const notice = readFileSync(join(site, NOTICE), 'utf8');
  for (const words of ACKNOWLEDGEMENTS) assert.match(notice, words);
  assert.ok(linksToLicences(readFileSync(join(site, 'index.html'), 'utf8')), 'the index links to the licences');
  for (const n of LESSONS)
    assert.ok(linksToLicences(readFileSync(join(site, `lesson${n}.html`), 'utf8')), `lesson${n} links to the licences`);
});

test('every SCORM package holds the licences page with what it loads, the licence and the fonts\' notice', () => {
  for (const n of LESSONS) {
    for (const version of ['scorm12', 'scorm2004']) {
      const zip = join(PACKAGES, `lesson${n}-${version}.zip`);
      const held = execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8' }).split('\n');
      for (const file of ['licences.html', 'licences.js', 'texts.js', 'language.js', 'style.css',
        'licences/LICENSE.txt', 'licences/copyright.txt', NOTICE])
        assert.ok(held.includes(file), `lesson${n}-${version}.zip: ${file}`);
      const page = execFileSync('unzip', ['-p', zip, `lesson${n}.html`], { encoding: 'utf8' });
      assert.ok(linksToLicences(page), `lesson${n}-${version}.zip: its page links to the licences`);
      const licences = execFileSync('unzip', ['-p', zip, 'licences.html'], { encoding: 'utf8' });
      assert.doesNotMatch(licences, /href="index\.html"/, `lesson${n}-${version}.zip: no link out of the package`);
      const notice = execFileSync('unzip', ['-p', zip, NOTICE], { encoding: 'utf8' });
      for (const words of ACKNOWLEDGEMENTS) assert.match(notice, words, `lesson${n}-${version}.zip's notice`);
    }
  }
});

test('the licences page speaks the pupil\'s language and shows the fonts\' notice in its own words', async () => {
  const context = await run.browser.newContext({ serviceWorkers: 'block' });
  const page = await openPage(context);
  for (const [lang, heading] of [['en', 'Licences'], ['de', 'Lizenzen'], ['pt', 'Licenças']]) {
    await page.goto(`${run.url}licences.html?lang=${lang}`);
    assert.equal(await page.locator('h1').textContent(), heading);
    assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
    assert.deepEqual(await page.evaluate(() => LessonLanguage.untranslated()), [], `${lang}: every text translated`);
    const notice = await page.locator('pre.notice').textContent();
    for (const words of ACKNOWLEDGEMENTS) assert.match(notice, words);
    for (const href of ['licences/LICENSE.txt', NOTICE, 'licences/copyright.txt'])
      assert.equal((await page.request.get(`${run.url}${href}`)).status(), 200, href);
  }
  assert.deepEqual(await axe(page), []);
  assert.deepEqual(page.errors, []);
  await context.close();
});
