// service-worker.mjs - writes the built site's service worker, SITE_DIR/sw.js,
// with Workbox: it keeps every file of the site (its precache, with each
// file's revision), so that after one visit the index and every lesson open
// and play without the network. A new build changes the revisions: the
// browser fetches the new worker at the next visit online, and the new worker
// replaces the kept files and takes over the open pages at once.
//
//   node web/service-worker.mjs SITE_DIR
import { generateSW } from 'workbox-build';
import { join, resolve } from 'node:path';

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node web/service-worker.mjs SITE_DIR');
  process.exit(2);
}
const site = resolve(dir);
const { count, size, warnings } = await generateSW({
  globDirectory: site,
  globPatterns: ['**/*'],
  // Precompressed copies are the server's; the worker keeps one of each file.
  globIgnores: ['sw.js', '**/*.gz', '**/*.br', '**/*.map'],
  swDest: join(site, 'sw.js'),
  inlineWorkboxRuntime: true,
  mode: 'production',
  sourcemap: false,
  // The lessons' modules are a few megabytes each.
  maximumFileSizeToCacheInBytes: 64 * 1024 * 1024,
  // "lesson8.html?lang=fr&adapter=cga" is lesson8.html.
  ignoreURLParametersMatching: [/.*/],
  directoryIndex: 'index.html',
  skipWaiting: true,
  clientsClaim: true,
  cleanupOutdatedCaches: true,
});
for (const w of warnings) console.warn(`service worker: ${w}`);
console.log(`service worker: ${count} files, ${(size / 1024 / 1024).toFixed(1)} MB`);
