// app-manifest.mjs - writes the site's web app manifests, which let a browser
// install the lessons as an app: SITE_DIR/manifest.webmanifest in English and
// SITE_DIR/manifest-LANG.webmanifest in each other language of texts.js (the
// pages' texts, as web/build.sh compiles them). The app starts at the index
// and shows standalone, with the first lesson's icon (img/icon-N-SIZE.png,
// drawn by web/build.sh) and a shortcut to each lesson with its own.
//
//   node web/app-manifest.mjs SITE_DIR
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import vm from 'node:vm';

const site = process.argv[2];
if (!site) {
  console.error('usage: node web/app-manifest.mjs SITE_DIR');
  process.exit(2);
}
const lessons = JSON.parse(readFileSync(join(site, 'lessons.json'), 'utf8'));
const sandbox = {};
vm.runInNewContext(`${readFileSync(join(site, 'texts.js'), 'utf8')}\nthis.texts = LessonTexts;`, sandbox);
const SIZES = [192, 512];
const icons = (program) => SIZES.map((size) => ({
  src: `img/icon-${program}-${size}.png`, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any',
}));

for (const language of ['en', ...Object.keys(sandbox.texts).sort()]) {
  const messages = sandbox.texts[language] || {};
  const tr = (english, values = {}) => (messages[english] || english)
    .replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
  const manifest = {
    id: 'index.html',
    name: tr('Fraction lessons'),
    short_name: tr('Fraction lessons'),
    lang: language,
    start_url: 'index.html',
    scope: './',
    display: 'standalone',
    background_color: '#000000',
    theme_color: '#000000',
    icons: icons(lessons[0].program),
    shortcuts: lessons.map(({ number, program, summary }) => ({
      name: tr('Level {level}', { level: number }),
      description: summary ? tr(summary) : undefined,
      url: `${program}.html`,
      icons: icons(program).slice(0, 1),
    })),
  };
  const file = language === 'en' ? 'manifest.webmanifest' : `manifest-${language}.webmanifest`;
  writeFileSync(join(site, file), `${JSON.stringify(manifest, null, 2)}\n`);
}
