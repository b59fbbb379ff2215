// lms-package.mjs - packs each lesson of the built site for learning
// platforms (LMS), as a SCORM 1.2 and a SCORM 2004 (4th edition) package:
//
//   node web/lms-package.mjs SITE_DIR OUT_DIR
//
// writes OUT_DIR/lessonN-scorm12.zip and OUT_DIR/lessonN-scorm2004.zip for
// every lesson of SITE_DIR/lessons.json. Each holds imsmanifest.xml at its
// root (one organisation, one item, one SCO: the lesson's page), the page with
// everything it loads, and the site's licence files. The page is the site's
// without what belongs to the site alone (marked data-site-only: the links to
// the index, the app manifest, the offline service worker), so that nothing
// it refers to is outside the package. zip is Debian's.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync,
  writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';

const [siteArg, outArg] = process.argv.slice(2);
if (!siteArg || !outArg) {
  console.error('usage: node web/lms-package.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
const site = resolve(siteArg);
const out = resolve(outArg);

const xml = (text) => String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
  .replace(/"/g, '&quot;');

// The site's licence files, by name: a file or a folder at the site's top
// whose name begins with licence, license, copying, copyright or notice.
function licenceFiles() {
  const files = [];
  const walk = (path) => {
    if (statSync(path).isDirectory()) for (const name of readdirSync(path).sort()) walk(join(path, name));
    else files.push(relative(site, path));
  };
  for (const name of readdirSync(site).sort())
    if (/^(licen[cs]e|copying|copyright|notice)/i.test(name)) walk(join(site, name));
  return files;
}

// The page without its data-site-only elements: an element with its content
// up to its closing tag, a void element (link, meta) alone.
function packagedPage(html) {
  return html
    .replace(/<(a|script|p|span|div|button)\b[^>]*\bdata-site-only\b[^>]*>[\s\S]*?<\/\1>\s*/g, '')
    .replace(/<(?:link|meta)\b[^>]*\bdata-site-only\b[^>]*>\s*/g, '');
}

// Every address the page refers to that is not on another site, a data: URL
// or a fragment.
function localReferences(html) {
  const refs = new Set();
  for (const m of html.matchAll(/\b(?:src|href)="([^"]*)"/g)) {
    const ref = m[1];
    if (ref === '' || /^(?:[a-z][a-z0-9+.-]*:|#|\/\/)/i.test(ref)) continue;
    refs.add(ref.split(/[?#]/)[0]);
  }
  return [...refs];
}

function manifest12({ id, title, summary, page, files }) {
  return `<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="${id}" version="1.0"
    xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
    xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
    xmlns:imsmd="http://www.imsglobal.org/xsd/imsmd_rootv1p2p1"
    xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
    xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
    <imsmd:lom>
      <imsmd:general>
        <imsmd:title><imsmd:langstring xml:lang="en">${xml(title)}</imsmd:langstring></imsmd:title>
        <imsmd:description><imsmd:langstring xml:lang="en">${xml(summary)}</imsmd:langstring></imsmd:description>
      </imsmd:general>
    </imsmd:lom>
  </metadata>
  <organizations default="${id}-organisation">
    <organization identifier="${id}-organisation">
      <title>${xml(title)}</title>
      <item identifier="${id}-item" identifierref="${id}-sco" isvisible="true">
        <title>${xml(title)}</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="${id}-sco" type="webcontent" adlcp:scormtype="sco" href="${xml(page)}">
${files.map((f) => `      <file href="${xml(f)}"/>`).join('\n')}
    </resource>
  </resources>
</manifest>
`;
}

function manifest2004({ id, title, summary, page, files }) {
  return `<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="${id}" version="1.0"
    xmlns="http://www.imsglobal.org/xsd/imscp_v1p1"
    xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_v1p3"
    xmlns:lom="http://ltsc.ieee.org/xsd/LOM"
    xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
    xsi:schemaLocation="http://www.imsglobal.org/xsd/imscp_v1p1 imscp_v1p1.xsd http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd http://ltsc.ieee.org/xsd/LOM lom.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>2004 4th Edition</schemaversion>
    <lom:lom>
      <lom:general>
        <lom:title><lom:string language="en">${xml(title)}</lom:string></lom:title>
        <lom:description><lom:string language="en">${xml(summary)}</lom:string></lom:description>
      </lom:general>
    </lom:lom>
  </metadata>
  <organizations default="${id}-organisation">
    <organization identifier="${id}-organisation">
      <title>${xml(title)}</title>
      <item identifier="${id}-item" identifierref="${id}-sco">
        <title>${xml(title)}</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="${id}-sco" type="webcontent" adlcp:scormType="sco" href="${xml(page)}">
${files.map((f) => `      <file href="${xml(f)}"/>`).join('\n')}
    </resource>
  </resources>
</manifest>
`;
}

const lessons = JSON.parse(readFileSync(join(site, 'lessons.json'), 'utf8'));
const licences = licenceFiles();
mkdirSync(out, { recursive: true });
const work = mkdtempSync(join(tmpdir(), 'lms-package-'));
try {
  for (const { number, program, summary } of lessons) {
    const page = `${program}.html`;
    const html = packagedPage(readFileSync(join(site, page), 'utf8'));
    // The page, what it loads (its module, named in its scripts, and what
    // its elements refer to) and the licences.
    // A licence page is packed as the lesson's page is, with what it loads.
    const pages = new Map([[page, html]]);
    for (const f of licences.filter((f) => f.endsWith('.html'))) pages.set(f, packagedPage(readFileSync(join(site, f), 'utf8')));
    const files = [...new Set([page, "lessons.wasm", ...localReferences(html), ...licences,
      ...[...pages.values()].flatMap(localReferences)])];
    for (const f of files)
      if (!pages.has(f) && !existsSync(join(site, f))) throw new Error(`${page} refers to ${f}, which the site lacks`);
    const title = `Fraction lessons: Level ${number}`;
    for (const [version, write] of [['scorm12', manifest12], ['scorm2004', manifest2004]]) {
      const dir = join(work, `${program}-${version}`);
      mkdirSync(dir);
      for (const f of files) {
        mkdirSync(join(dir, f, '..'), { recursive: true });
        if (pages.has(f)) writeFileSync(join(dir, f), pages.get(f));
        else copyFileSync(join(site, f), join(dir, f));
      }
      const id = `fraction-lessons-${program}-${version}`;
      writeFileSync(join(dir, 'imsmanifest.xml'), write({ id, title, summary: summary || title, page, files }));
      const zip = join(out, `${program}-${version}.zip`);
      rmSync(zip, { force: true });
      execFileSync('zip', ['-q', '-X', '-r', zip, 'imsmanifest.xml', ...files], { cwd: dir });
    }
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
