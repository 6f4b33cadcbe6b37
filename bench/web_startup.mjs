// Opens the page in headless Chromium ROUNDS times, each in a fresh profile, and prints
// one line per round: milliseconds from navigation to the banner on the canvas, to the
// banner waiting for its key (after the first part of the tune), and to the sound's start.
// Usage: node web_startup.mjs URL ROUNDS
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require(path.join(path.dirname(new URL(import.meta.url).pathname),
                                    '../tests/web/node_modules/puppeteer-core'));
const [url, rounds] = process.argv.slice(2);
for (let i = 0; i < Number(rounds); ++i) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'graf-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.GRAF_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    // As a browser that allows the page's sound at once: the tune is under way before
    // the banner waits for its key.
    args: ['--no-sandbox', '--mute-audio', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const page = await browser.newPage();
    // The banner is complete once the top left corner of its frame is red (row 1,
    // column 21); the first picture with it is timed as it reaches the canvas.
    await page.evaluateOnNewDocument(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function(...args) {
        put.apply(this, args);
        if (window.bannerMs === undefined) {
          const [r, g, b] = this.getImageData(163, 6, 1, 1).data;
          if (r === 170 && g === 0 && b === 0) window.bannerMs = performance.now();
        }
      };
    });
    await page.goto(url);
    await page.waitForFunction(() => window.graf && graf.firstIdleMs !== null, {timeout: 30000});
    const [banner, idle, sound] =
        await page.evaluate(() => [window.bannerMs, graf.firstIdleMs, graf.soundMs]);
    console.log(banner.toFixed(1) + ' ' + idle.toFixed(1) + ' ' + sound.toFixed(1));
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}
