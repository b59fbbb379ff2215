// web_startup.mjs - the web build's size, start-up and wipe pace beside a
// minimal Emscripten page that only fills a canvas (run through
// web_startup.sh).
//
//   node bench/web_startup.mjs SITE_DIR MINIMAL_DIR PACING_DIR
//
// Prints the site's size gzipped (each file on its own, at level 9, as a
// server would send it), then, over RUNS interleaved rounds (default 15; the
// order of the pages turns one place each round and runs backwards in every
// other round) of cold starts in headless Chromium from a local server, for
// each lesson page and the minimal page:
//   title frame   from the start of navigation to the animation frame that
//                 shows the canvas as it settles: the frame after the last
//                 picture put on it before it stays unchanged for half a
//                 second (a lesson's title page, the minimal page's fill)
//   CPU waiting   main-thread task time over WAIT_S s (default 2) while the
//                 title waits for Enter, as a share of one core
// and the time of a wipe step of styles 0 and 1 (PACING_DIR, the lessons'
// WipeScreen in bench/web/web_pacing.cpp): from one step's picture put on
// the canvas to the next one's (the step's pause), and from the frame that
// shows one to the frame that shows the next.
// Medians, with the machine's load.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { join, extname } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium } from '../web/chromium.mjs';
import { startServer } from '../web/server.mjs';

const [siteDir, minimalDir, pacingDir] = process.argv.slice(2);
if (!siteDir || !minimalDir || !pacingDir) {
  console.error('usage: node bench/web_startup.mjs SITE_DIR MINIMAL_DIR PACING_DIR');
  process.exit(2);
}
const RUNS = Number(process.env.RUNS || 15);
const WAIT_S = Number(process.env.WAIT_S || 2);
const QUIET_MS = 500;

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

// In the page: every picture put on a canvas, with the time it was put, its
// rows (the dirty rectangle's top and height) and the time of the animation
// frame that shows it.
const watchPictures = () => {
  const puts = window.benchPuts = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    const p = { at: performance.now(), y: args.length > 3 ? args[4] : 0, h: args.length > 3 ? args[6] : this.canvas.height, shown: 0 };
    puts.push(p);
    requestAnimationFrame(() => { p.shown = performance.now(); });
  };
};

const median = (v) => v.slice().sort((x, y) => x - y)[Math.floor((v.length - 1) / 2)];

async function startOnce(browser, pageUrl) {
  const context = await browser.newContext({ viewport: { width: 960, height: 760 } });
  const page = await context.newPage();
  await page.addInitScript(watchPictures);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(pageUrl);
  // Settled: a picture, shown, and none after it for QUIET_MS.
  await page.waitForFunction((quiet) => {
    const p = window.benchPuts;
    const last = p && p[p.length - 1];
    return last && last.shown > 0 && performance.now() - last.at > quiet;
  }, QUIET_MS, { timeout: 20000, polling: 50 });
  const title = await page.evaluate(() => window.benchPuts[window.benchPuts.length - 1].shown);
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const a = await task();
  await page.waitForTimeout(WAIT_S * 1000);
  const cpu = (await task() - a) / WAIT_S * 100;
  await context.close();
  return { title, cpu };
}

async function wipePace(browser, pageUrl) {
  const context = await browser.newContext({ viewport: { width: 960, height: 760 } });
  const page = await context.newPage();
  await page.addInitScript(watchPictures);
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.pacingDone !== undefined, null, { timeout: 60000, polling: 100 });
  const puts = await page.evaluate(() => window.benchPuts);
  await context.close();
  // A wipe step's picture is a strip of at most 12 rows; a wipe is a run of
  // them, downward (style 0) or upward (style 1).
  const steps = { 0: [], 1: [] }, frames = { 0: [], 1: [] };
  for (let i = 1; i < puts.length; ++i) {
    const a = puts[i - 1], b = puts[i];
    if (a.h > 12 || b.h > 12) continue;
    const style = b.y > a.y ? 0 : 1;
    steps[style].push(b.at - a.at);
    if (a.shown && b.shown) frames[style].push(b.shown - a.shown);
  }
  const mean = (v) => v.reduce((s, x) => s + x, 0) / v.length;
  return [0, 1].map((s) => ({ style: s, step: median(steps[s]), shown: mean(frames[s]), n: steps[s].length }));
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
const pacingServer = await startServer(pacingDir);
const pages = [
  // the lessons of lessons.txt, as the site's build lists them
  ...JSON.parse(readFileSync(join(siteDir, 'lessons.json'), 'utf8'))
    .map((l) => [l.program, siteServer.url + l.program + '.html']),
  ['minimal Emscripten page', minimalServer.url + 'minimal_web.html'],
];
const loadStart = loadavg();
// One start of each first, not counted: the browser's own first start.
for (const [, pageUrl] of pages) await startOnce(browser, pageUrl);
const results = pages.map(() => ({ titles: [], cpus: [] }));
for (let round = 1; round <= RUNS; ++round) {
  process.stderr.write(`round ${round} of ${RUNS}\r`);
  for (let i = 0; i < pages.length; ++i) {
    const n = pages.length;
    const j = round % 2 ? (round + i) % n : (round + n - 1 - i) % n;
    const r = await startOnce(browser, pages[j][1]);
    results[j].titles.push(r.title);
    results[j].cpus.push(r.cpu);
  }
}
process.stderr.write('\n');
const wipes = await wipePace(browser, pacingServer.url + 'web_pacing.html');
const loadEnd = loadavg();
await browser.close();
siteServer.server.close();
minimalServer.server.close();
pacingServer.server.close();

const load = (l) => l.map((x) => x.toFixed(2)).join(' ');
const floor = median(results[3].titles);
console.log(`\n${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC, medians of ${RUNS} interleaved rounds of cold starts,`);
const pinned = process.env.PIN ? `, pinned to CPUs ${process.env.PIN}` : '';
console.log(`headless Chromium, local server, ${cpus().length} cores${pinned}, load average (1, 5, 15 min) ${load(loadStart)} at the start, ${load(loadEnd)} at the end:\n`);
console.log('| figure | page | floor | ratio | goal |');
console.log('|---|---|---|---|---|');
for (let i = 0; i < 3; ++i) {
  const t = median(results[i].titles);
  console.log(`| title frame, ms, ${pages[i][0]} | ${t.toFixed(1)} | ${floor.toFixed(1)} | ${(t / floor).toFixed(2)} | ratio under 1.1 |`);
}
for (let i = 0; i < 3; ++i) {
  console.log(`| CPU waiting at the title, % of a core, ${pages[i][0]} | ${median(results[i].cpus).toFixed(2)} | ${median(results[3].cpus).toFixed(2)} | - | - |`);
}
for (const w of wipes) {
  console.log(`| wipe style ${w.style}, ms a step (${w.n} steps): put / shown | ${w.step.toFixed(1)} / ${w.shown.toFixed(1)} | 40 | ${(w.step / 40).toFixed(2)} | 40 ± 2 |`);
}
console.log(`| a lesson's module, KiB gzipped (mean of the three) | ${kb(site.kinds.wasm / 3)} | ${kb(minimal.kinds.wasm)} | - | - |`);
