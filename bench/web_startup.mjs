// web_startup.mjs - the web build's size and start-up beside a minimal
// Emscripten page that only fills a canvas (run through web_startup.sh).
//
//   node bench/web_startup.mjs SITE_DIR MINIMAL_DIR
//
// Prints the site's size gzipped (each file on its own, at level 9, as a
// server would send it), and for each lesson page and the minimal page, over
// RUNS cold starts (default 5) in headless Chromium from a local server:
//   first frame   from the start of navigation to the first frame whose
//                 canvas is not all black (a lesson's title page)
//   CPU waiting   main-thread task time over 3 s while the title waits for
//                 Enter, as a share of one core
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, extname } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium } from '../web/chromium.mjs';
import { startServer } from '../web/server.mjs';

const [siteDir, minimalDir] = process.argv.slice(2);
if (!siteDir || !minimalDir) {
  console.error('usage: node bench/web_startup.mjs SITE_DIR MINIMAL_DIR');
  process.exit(2);
}
const RUNS = Number(process.env.RUNS || 5);
const WAIT_S = 3;

function gzipSizes(dir) {
  const kinds = {};
  let raw = 0, gz = 0;
  const walk = (d) => {
    for (const name of readdirSync(d)) {
      const f = join(d, name);
      if (statSync(f).isDirectory()) { walk(f); continue; }
      const body = readFileSync(f);
      const g = gzipSync(body, { level: 9 }).length;
      const kind = extname(f).slice(1);
      kinds[kind] = (kinds[kind] || 0) + g;
      raw += body.length;
      gz += g;
    }
  };
  walk(dir);
  return { raw, gz, kinds };
}

// Polls the canvas every animation frame and notes when it first shows ink.
const watchFirstFrame = () => {
  const look = () => {
    const c = document.getElementById('screen');
    if (c && c.width > 0 && c.height > 0 && !c.hidden) {
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      for (let i = 0; i < d.length; i += 4) {
        if (d[i] | d[i + 1] | d[i + 2]) {
          window.firstFrameMs = performance.now();
          return;
        }
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

async function measure(browser, pageUrl) {
  const firsts = [], cpus = [];
  for (let run = 0; run < RUNS; ++run) {
    const context = await browser.newContext({ viewport: { width: 960, height: 760 } });
    const page = await context.newPage();
    await page.addInitScript(watchFirstFrame);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(pageUrl);
    await page.waitForFunction(() => window.firstFrameMs !== undefined, null, { timeout: 20000 });
    firsts.push(await page.evaluate(() => window.firstFrameMs));
    await page.waitForTimeout(500);
    const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const a = await task();
    await page.waitForTimeout(WAIT_S * 1000);
    cpus.push((await task() - a) / WAIT_S * 100);
    await context.close();
  }
  const median = (v) => v.slice().sort((x, y) => x - y)[Math.floor((v.length - 1) / 2)];
  return { first: median(firsts), cpu: median(cpus) };
}

const site = gzipSizes(siteDir);
const minimal = gzipSizes(minimalDir);
const kb = (n) => (n / 1024).toFixed(1);
console.log(`site folder ${siteDir}: ${kb(site.raw)} KiB, ${kb(site.gz)} KiB gzipped`);
console.log('  gzipped by kind: ' + Object.entries(site.kinds).sort((a, b) => b[1] - a[1])
  .map(([k, v]) => `${k} ${kb(v)} KiB`).join(', '));
console.log(`minimal page: ${kb(minimal.raw)} KiB, ${kb(minimal.gz)} KiB gzipped`);

const browser = await launchChromium();
const siteServer = await startServer(siteDir);
const minimalServer = await startServer(minimalDir);
const pages = [
  // the lessons of lessons.txt, as the site's build lists them
  ...JSON.parse(readFileSync(join(siteDir, 'lessons.json'), 'utf8'))
    .map((l) => [l.program, siteServer.url + l.program + '.html']),
  ['minimal Emscripten page', minimalServer.url + 'minimal_web.html'],
];
console.log(`\nmedian of ${RUNS} cold starts, headless Chromium, local server`);
console.log(`${'page'.padEnd(26)}${'first frame (ms)'.padStart(18)}${`CPU waiting ${WAIT_S} s (%)`.padStart(22)}`);
for (const [name, pageUrl] of pages) {
  const r = await measure(browser, pageUrl);
  console.log(`${name.padEnd(26)}${r.first.toFixed(1).padStart(18)}${r.cpu.toFixed(2).padStart(22)}`);
}
await browser.close();
siteServer.server.close();
minimalServer.server.close();
