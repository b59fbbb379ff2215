// chromium.mjs - starts the Chromium found on PATH (or named by $CHROMIUM)
// headless through playwright-core, with the flags a closed network needs.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  }
  throw new Error('chromium not found on PATH (or set CHROMIUM)');
}

export function launchChromium() {
  return chromium.launch({
    executablePath: findChromium(),
    // No background connections: they would only be refused here, and they
    // cost start-up time everywhere.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required',
           // The browser's languages are English whatever the machine's
           // locale; a test asks for another by ?lang= or a context's locale.
           '--lang=en-US'],
  });
}
