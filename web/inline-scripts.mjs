// inline-scripts.mjs - puts a page's scripts into the page itself:
//
//   node web/inline-scripts.mjs PAGE.html DIR
//
// Each <script src="NAME"></script> of PAGE.html (rewritten in place) whose
// NAME is a file of DIR becomes an inline script holding that file, and an
// onload="CODE" on it an inline script of CODE that follows; likewise each
// <link rel="stylesheet" href="NAME"> an inline style, which then does not
// hold the page's first picture back for a request of its own. A lesson's page
// so runs its scripts as the parser reaches them, while its module is still
// downloading, instead of after their own downloads: they are then done by
// the time the module has compiled, and the module starts at once.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [page, dir] = process.argv.slice(2);
if (!page || !dir) {
  console.error('usage: node web/inline-scripts.mjs PAGE.html DIR');
  process.exit(2);
}
// A script's text can not hold "</script" or "<!--" inside an HTML script
// element; written "<\/script" and "<\!--" they mean the same to JavaScript
// (in a string, a template or a regular expression, the only places they can
// occur in a script).
const safe = (js) => js.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
const html = readFileSync(page, 'utf8').replace(
  /<script src="([^"]+)"(?: onload="([^"]*)")?><\/script>/g,
  (whole, name, onload) => {
    const file = join(dir, name);
    if (!existsSync(file)) return whole;
    const inline = `<script>\n${safe(readFileSync(file, 'utf8')).trimEnd()}\n</script>`;
    return onload ? `${inline}\n<script>${onload}</script>` : inline;
  });
const styled = html.replace(/<link rel="stylesheet" href="([^"]+)">/g, (whole, name) => {
  const file = join(dir, name);
  if (!existsSync(file)) return whole;
  return `<style>\n${readFileSync(file, 'utf8').replace(/<\/(style)/gi, '<\\/$1').trimEnd()}\n</style>`;
});
writeFileSync(page, styled);
