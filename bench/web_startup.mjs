// Opens the page in headless Chromium with its stock settings and prints one line per
// round: milliseconds from navigation to the banner on the canvas; then, from the click on
// the screen that the banner waits for (the browser allows sound only after a gesture),
// to the banner waiting for its key (after the first part of the tune), and to the
// sound's start.
// Usage: node web_startup.mjs URL ROUNDS [cold|warm]
//   cold: each round in a fresh profile (nothing cached);
//   warm: one browser that has loaded the page once, each round a new navigation to it.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require(path.join(path.dirname(new URL(import.meta.url).pathname),
                                    '../tests/web/node_modules/puppeteer-core'));
const [url, rounds, mode = 'cold'] = process.argv.slice(2);

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'graf-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.GRAF_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--mute-audio'],
  });
  return {browser, close: async () => {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }};
}

// One navigation, timed. The banner is complete once the top left corner of its frame is
// red (row 1, column 21); the first picture with it is timed as it reaches the canvas.
async function round(browser) {
  const page = await browser.newPage();
  try {
    await page.evaluateOnNewDocument(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function(...args) {
        put.apply(this, args);
        if (window.bannerMs === undefined) {
          const [r, g, b] = this.getImageData(163, 6, 1, 1).data;
          if (r === 170 && g === 0 && b === 0) window.bannerMs = performance.now();
        }
      };
      addEventListener('pointerdown', () => (window.gestureMs = performance.now()), true);
    });
    await page.goto(url);
    await page.waitForFunction(() => window.bannerMs !== undefined && graf.waitingForGesture,
                               {timeout: 30000});
    await page.click('#screen');
    await page.waitForFunction(() => window.graf && graf.firstIdleMs !== null, {timeout: 30000});
    return await page.evaluate(() => [window.bannerMs, graf.firstIdleMs - window.gestureMs,
                                      graf.soundMs - window.gestureMs]);
  } finally {
    await page.close();
  }
}

const print = ([banner, idle, sound]) =>
  console.log(banner.toFixed(1) + ' ' + idle.toFixed(1) + ' ' + sound.toFixed(1));

if (mode === 'warm') {
  const {browser, close} = await launch();
  try {
    await round(browser);
    for (let i = 0; i < Number(rounds); ++i) print(await round(browser));
  } finally {
    await close();
  }
} else {
  for (let i = 0; i < Number(rounds); ++i) {
    const {browser, close} = await launch();
    try {
      print(await round(browser));
    } finally {
      await close();
    }
  }
}
