// catalogue-texts.mjs - writes texts.js, the web pages' own texts in each
// language, from the lessons' compiled message catalogues (.mo files that
// web/build.sh makes from po/ with only the pages' messages):
//
//   node web/catalogue-texts.mjs LANG.mo... > texts.js
//
// texts.js sets LessonTexts[language][English] for language.js, in one file
// that the pages load before their scripts, so the page is never shown in
// English first.
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { fileURLToPath } from 'node:url';

// The messages of a .mo file (GNU gettext's binary catalogue: a header,
// then a table of the English texts and one of the translations, each entry
// a length and an offset), as { English: translation }; the catalogue's own
// header (the empty English text) left out.
export function readCatalogue(file) {
  const mo = readFileSync(file);
  const magic = mo.readUInt32LE(0);
  const word = magic === 0x950412de ? (at) => mo.readUInt32LE(at)
    : magic === 0xde120495 ? (at) => mo.readUInt32BE(at)
    : null;
  if (!word) throw new Error(`${file}: not a compiled message catalogue`);
  const count = word(8), originals = word(12), translations = word(16);
  const text = (table, i) => {
    const length = word(table + 8 * i), offset = word(table + 8 * i + 4);
    return mo.toString('utf8', offset, offset + length);
  };
  const messages = {};
  for (let i = 0; i < count; ++i) {
    const english = text(originals, i);
    if (english !== '') messages[english] = text(translations, i);
  }
  return messages;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const texts = {};
  for (const file of process.argv.slice(2)) texts[basename(file, '.mo')] = readCatalogue(file);
  process.stdout.write('// Written by web/catalogue-texts.mjs from the message catalogues of po/; do not edit.\n' +
                       `var LessonTexts = ${JSON.stringify(texts, null, 1)};\n`);
}
