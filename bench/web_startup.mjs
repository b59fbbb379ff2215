// web_startup.mjs - the web build's size, start-up and wipe pace beside a
// minimal Emscripten page that only fills a canvas (run through
// web_startup.sh).
//
//   node bench/web_startup.mjs SITE_DIR MINIMAL_DIR PACING_DIR
//
// Prints the site's size as it is sent (each file's brotli copy, which
// web/compress.mjs writes beside it, where it has one), then, for each
// lesson page and the minimal page, in headless Chromium from a local
// server (both folders served alike, compressed copies included):
//   title frame   from the start of navigation to the animation frame that
//                 first shows the picture the canvas settles on (it then
//                 stays unchanged for half a second): a lesson's title page,
//                 whether drawn from the picture its page carries or by its
//                 module, and the minimal page's fill
//   CPU waiting   main-thread task time over WAIT_S s (default 2) while the
//                 title waits for Enter, as a share of one core
//   requests      how many of the page's requests had been answered whole
//                 by then
// over the loopback, RUNS interleaved rounds of cold starts (default 15; the
// order of the pages turns one place each round and runs backwards in every
// other round), and over a connection throttled by Chromium's network
// emulation (1.6 Mbit/s down, 750 kbit/s up, 150 ms latency), THROTTLED_RUNS
// rounds (default 7): cold (a new browser context), and again after one
// visit (a lesson from the service worker's cache once it has taken over,
// the minimal page from the browser's cache). Then the time of a wipe step
// of styles 0 and 1 (PACING_DIR, the lessons' WipeScreen in
// bench/web/web_pacing.cpp): from one step's picture put on the canvas to
// the next one's (the step's pause), and from the frame that shows one to
// the frame that shows the next. Medians, with the machine's load. PORT=N
// serves the site on port N, the minimal page on N + 1 and the pacing page
// on N + 2 (default: free ports).
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { join, extname } from 'node:path';
import { launchChromium } from '../web/chromium.mjs';
import { startServer } from '../web/server.mjs';

const [siteDir, minimalDir, pacingDir] = process.argv.slice(2);
if (!siteDir || !minimalDir || !pacingDir) {
  console.error('usage: node bench/web_startup.mjs SITE_DIR MINIMAL_DIR PACING_DIR');
  process.exit(2);
}
const RUNS = Number(process.env.RUNS || 15);
const THROTTLED_RUNS = Number(process.env.THROTTLED_RUNS || 7);
const PORT = Number(process.env.PORT || 0);
// Chromium's network emulation: bytes a second and milliseconds.
const THROTTLE = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const WAIT_S = Number(process.env.WAIT_S || 2);
const QUIET_MS = 500;

// A folder's size raw and as sent: each file's brotli copy where it has one
// (NAME.br beside NAME), else the file; by kind.
function sentSizes(dir) {
  const kinds = {};
  let raw = 0, sent = 0;
  const walk = (d) => {
    for (const name of readdirSync(d)) {
      const f = join(d, name);
      if (statSync(f).isDirectory()) { walk(f); continue; }
      if (name.endsWith('.br') || name.endsWith('.gz')) continue;
      const size = statSync(f).size;
      const br = existsSync(f + '.br') ? statSync(f + '.br').size : size;
      const kind = extname(f).slice(1);
      kinds[kind] = (kinds[kind] || 0) + br;
      raw += size;
      sent += br;
    }
  };
  walk(dir);
  return { raw, sent, kinds };
}

// In the page: every picture put on a canvas (putImageData, drawImage), with
// the time it was put, its rows (the dirty rectangle's top and height), the
// time of the animation frame that shows it and, where `hash`, a hash of the
// whole canvas after it.
const watchPictures = ({ hash }) => {
  const puts = window.benchPuts = [];
  const canvasHash = (ctx) => {
    const c = ctx.canvas;
    const d = new Uint32Array(ctx.getImageData(0, 0, c.width, c.height).data.buffer);
    let h = 2166136261;
    for (let i = 0; i < d.length; ++i) h = Math.imul(h ^ d[i], 16777619);
    return `${c.width}x${c.height}:${h >>> 0}`;
  };
  for (const name of ['putImageData', 'drawImage']) {
    const draw = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...args) {
      draw.apply(this, args);
      const put = name === 'putImageData';
      const p = {
        at: performance.now(), y: put && args.length > 3 ? args[4] : 0,
        h: put && args.length > 3 ? args[6] : this.canvas.height, shown: 0, key: hash ? canvasHash(this) : '',
      };
      puts.push(p);
      requestAnimationFrame(() => { p.shown = performance.now(); });
    };
  }
};

const median = (v) => v.slice().sort((x, y) => x - y)[Math.floor((v.length - 1) / 2)];

// Waits until the canvas has settled and gives the frame that first showed
// what it settled on, and how many requests had been answered by then.
async function titleOf(page) {
  await page.waitForFunction((quiet) => {
    const p = window.benchPuts;
    const last = p && p[p.length - 1];
    return last && last.shown > 0 && performance.now() - last.at > quiet;
  }, QUIET_MS, { timeout: 60000, polling: 50 });
  return page.evaluate(() => {
    const p = window.benchPuts;
    let first = p.length - 1;
    while (first > 0 && p[first - 1].key === p[p.length - 1].key) --first;
    const title = p[first].shown;
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    const requests = entries.filter((e) => e.responseEnd > 0 && e.responseEnd <= title).length;
    return { title, requests };
  });
}

async function newPage(context, throttled) {
  const page = await context.newPage();
  await page.addInitScript(watchPictures, { hash: true });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  if (throttled) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', THROTTLE);
  }
  return { page, cdp };
}

// A cold start: a new context, so nothing cached. With `wait`, also the CPU
// the page uses waiting at its title.
async function startOnce(browser, pageUrl, { throttled = false, wait = true } = {}) {
  const context = await browser.newContext({ viewport: { width: 960, height: 760 } });
  const { page, cdp } = await newPage(context, throttled);
  await page.goto(pageUrl);
  const { title, requests } = await titleOf(page);
  let cpu = NaN;
  if (wait) {
    const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const a = await task();
    await page.waitForTimeout(WAIT_S * 1000);
    cpu = (await task() - a) / WAIT_S * 100;
  }
  await context.close();
  return { title, cpu, requests };
}

// A second visit: the page visited once (unthrottled), its service worker,
// where it has one, let take over and fill its cache; then the page again in
// a new tab of the same context, throttled.
async function startAgain(browser, pageUrl) {
  const context = await browser.newContext({ viewport: { width: 960, height: 760 } });
  const first = await context.newPage();
  await first.goto(pageUrl);
  await first.waitForLoadState('load');
  const worker = await first.evaluate(async () => {
    if (!('serviceWorker' in navigator) || !(await navigator.serviceWorker.getRegistration())) return false;
    await navigator.serviceWorker.ready;
    return true;
  });
  await first.close();
  const { page } = await newPage(context, true);
  await page.goto(pageUrl);
  const { title, requests } = await titleOf(page);
  const controlled = await page.evaluate(() => !!(navigator.serviceWorker && navigator.serviceWorker.controller));
  await context.close();
  return { title, requests, worker, controlled };
}

async function wipePace(browser, pageUrl) {
  const context = await browser.newContext({ viewport: { width: 960, height: 760 } });
  const page = await context.newPage();
  await page.addInitScript(watchPictures, { hash: false });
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

const site = sentSizes(siteDir);
const minimal = sentSizes(minimalDir);
const kb = (n) => (n / 1024).toFixed(1);
console.log(`site folder ${siteDir}: ${kb(site.raw)} KiB, ${kb(site.sent)} KiB as sent (brotli)`);
console.log('  as sent, by kind: ' + Object.entries(site.kinds).sort((a, b) => b[1] - a[1])
  .map(([k, v]) => `${k} ${kb(v)} KiB`).join(', '));
console.log(`minimal page: ${kb(minimal.raw)} KiB, ${kb(minimal.sent)} KiB as sent`);

const browser = await launchChromium();
const siteServer = await startServer(siteDir, PORT);
const minimalServer = await startServer(minimalDir, PORT && PORT + 1);
const pacingServer = await startServer(pacingDir, PORT && PORT + 2);
const lessons = JSON.parse(readFileSync(join(siteDir, 'lessons.json'), 'utf8'));
const pages = [
  // the lessons of lessons.txt, as the site's build lists them
  ...lessons.map((l) => [l.program, siteServer.url + l.program + '.html']),
  ['minimal Emscripten page', minimalServer.url + 'minimal_web.html'],
];
const n = pages.length;
const floorIndex = n - 1;
// Round `round` of interleaved starts: each page once, in an order that
// turns one place each round and runs backwards in every other round.
async function rounds(count, what, start) {
  const results = pages.map(() => []);
  for (let round = 1; round <= count; ++round) {
    process.stderr.write(`${what}: round ${round} of ${count}\r`);
    for (let i = 0; i < n; ++i) {
      const j = round % 2 ? (round + i) % n : (round + n - 1 - i) % n;
      results[j].push(await start(pages[j][1]));
    }
  }
  process.stderr.write('\n');
  return results;
}
const loadStart = loadavg();
// One start of each first, not counted: the browser's own first start.
for (const [, pageUrl] of pages) await startOnce(browser, pageUrl, { wait: false });
const loopback = await rounds(RUNS, 'loopback', (u) => startOnce(browser, u));
const throttled = await rounds(THROTTLED_RUNS, 'throttled, cold', (u) => startOnce(browser, u, { throttled: true, wait: false }));
const again = await rounds(THROTTLED_RUNS, 'throttled, second visit', (u) => startAgain(browser, u));
const wipes = await wipePace(browser, pacingServer.url + 'web_pacing.html');
const loadEnd = loadavg();
await browser.close();
siteServer.server.close();
minimalServer.server.close();
pacingServer.server.close();

const load = (l) => l.map((x) => x.toFixed(2)).join(' ');
const med = (results, i, key) => median(results[i].map((r) => r[key]));
console.log(`\n${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC, medians of ${RUNS} interleaved rounds of cold starts over the loopback,`);
console.log(`${THROTTLED_RUNS} over the throttled connection (1.6 Mbit/s down, 750 kbit/s up, 150 ms latency), cold and at a second visit,`);
const pinned = process.env.PIN ? `, pinned to CPUs ${process.env.PIN}` : '';
console.log(`headless Chromium, local server, ${cpus().length} cores${pinned}, load average (1, 5, 15 min) ${load(loadStart)} at the start, ${load(loadEnd)} at the end:\n`);
console.log('| figure | page | floor | ratio | goal |');
console.log('|---|---|---|---|---|');
const titleRows = (results, label, goal) => {
  const floor = med(results, floorIndex, 'title');
  for (let i = 0; i < floorIndex; ++i) {
    const t = med(results, i, 'title');
    console.log(`| title frame, ms, ${label}, ${pages[i][0]} | ${t.toFixed(1)} | ${floor.toFixed(1)} | ${(t / floor).toFixed(2)} | ${goal} |`);
  }
};
titleRows(loopback, 'loopback', 'ratio under 1.1');
titleRows(throttled, 'throttled, cold', 'ratio under 1.2');
titleRows(again, 'throttled, second visit (lessons: the service worker\'s cache; floor: the browser\'s)', '-');
for (let i = 0; i < floorIndex; ++i) {
  console.log(`| CPU waiting at the title, % of a core, ${pages[i][0]} | ${med(loopback, i, 'cpu').toFixed(2)} | ${med(loopback, floorIndex, 'cpu').toFixed(2)} | - | - |`);
}
for (let i = 0; i < floorIndex; ++i) {
  console.log(`| requests whose answers had all come by the title, throttled, cold, ${pages[i][0]} | ${med(throttled, i, 'requests')} | ${med(throttled, floorIndex, 'requests')} | - | - |`);
}
const served = again.slice(0, floorIndex).flat();
console.log(`| second visits with the page under its service worker | ${served.filter((r) => r.controlled).length} of ${served.length} | - | - | all |`);
for (const w of wipes) {
  console.log(`| wipe style ${w.style}, ms a step (${w.n} steps): put / shown | ${w.step.toFixed(1)} / ${w.shown.toFixed(1)} | 40 | ${(w.step / 40).toFixed(2)} | 40 ± 2 |`);
}
const wasm = statSync(join(siteDir, 'lessons.wasm')).size;
const wasmSent = site.kinds.wasm;
console.log(`| the lessons' one module, KiB: raw / as sent | ${kb(wasm)} / ${kb(wasmSent)} | ${kb(minimal.kinds.wasm)} | - | - |`);
const pageSent = lessons.map((l) => statSync(join(siteDir, `${l.program}.html.br`)).size);
console.log(`| a lesson's page as sent (its scripts, style and title pictures inline), KiB, mean | ${kb(pageSent.reduce((a, b) => a + b, 0) / pageSent.length)} | - | - | - |`);
