// compress.mjs - writes a brotli (.br) and a gzip (.gz) copy beside each text
// file and module of the built site, at the strongest levels, as static
// hosts serve them to a browser that accepts them (web/server.mjs does):
//
//   node web/compress.mjs SITE_DIR
//
// Pictures (PNG) are compressed already and get none.
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const COMPRESSED_KINDS = new Set(['.html', '.js', '.mjs', '.css', '.json', '.wasm', '.svg', '.webmanifest', '.xml', '.txt']);

const [dir] = process.argv.slice(2);
if (!dir) {
  console.error('usage: node web/compress.mjs SITE_DIR');
  process.exit(2);
}
const walk = (d) => {
  for (const name of readdirSync(d)) {
    const file = join(d, name);
    if (statSync(file).isDirectory()) {
      walk(file);
      continue;
    }
    if (!COMPRESSED_KINDS.has(extname(name))) continue;
    const body = readFileSync(file);
    writeFileSync(file + '.br', brotliCompressSync(body, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_SIZE_HINT]: body.length,
      },
    }));
    writeFileSync(file + '.gz', gzipSync(body, { level: 9 }));
  }
};
walk(dir);
