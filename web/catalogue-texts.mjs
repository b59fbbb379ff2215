// catalogue-texts.mjs - writes texts.js, the web pages' own texts in each
// language, from the lessons' compiled message catalogues (.mo files that
// web/build.sh makes from po/ with only the pages' messages):
//
//   node web/catalogue-texts.mjs LANG.mo... > texts.js
//
// texts.js sets LessonTexts[language][English] for language.js (a counted
// message's forms as a list under its singular) and LessonPlurals[language],
// the catalogue's plural rule, in one file that the pages load before their
// scripts, so the page is never shown in English first.
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { fileURLToPath } from 'node:url';

// The messages of a .mo file (GNU gettext's binary catalogue: a header,
// then a table of the English texts and one of the translations, each entry
// a length and an offset), as { English: translation }, the catalogue's own
// header (the empty English text) left out, with its plural rule.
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
  let header = '';
  for (let i = 0; i < count; ++i) {
    // A counted message is its singular and plural, and its forms, each
    // ended by a NUL: it is kept under its singular as the list of forms.
    const [english, plural] = text(originals, i).split('\0');
    const translation = text(translations, i);
    if (english === '') header = translation;
    else messages[english] = plural === undefined ? translation : translation.split('\0');
  }
  return { messages, plural: pluralRule(header, file) };
}

// The plural rule of a catalogue's header (Plural-Forms: ... plural=EXPR;)
// as the source of a JavaScript function of n: the expression is C's, which
// JavaScript reads alike once its comparisons' true and false count as 1 and
// 0; only n, numbers and operators are let through.
export function pluralRule(header, file = 'catalogue') {
  const match = /^Plural-Forms:.*\bplural=([^;\n]+);/m.exec(header);
  if (!match) throw new Error(`${file}: no Plural-Forms header with a plural= expression`);
  const rule = match[1].trim();
  if (!/^[n0-9 ()?:<>=!&|%+*\/-]+$/.test(rule)) throw new Error(`${file}: the plural rule "${rule}" is not one of n and numbers`);
  return `function (n) { return Number(${rule}); }`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const texts = {};
  const plurals = [];
  for (const file of process.argv.slice(2)) {
    const language = basename(file, '.mo');
    const { messages, plural } = readCatalogue(file);
    texts[language] = messages;
    plurals.push(` ${JSON.stringify(language)}: ${plural}`);
  }
  process.stdout.write('// Written by web/catalogue-texts.mjs from the message catalogues of po/; do not edit.\n' +
                       `var LessonTexts = ${JSON.stringify(texts, null, 1)};\n` +
                       `var LessonPlurals = {\n${plurals.join(',\n')}\n};\n`);
}
