// What the page costs while the program waits at the menu: the processor time of the
// whole browser (every process of it) over SECONDS, on a blank page and at the menu.
// Prints "blank_percent menu_percent" of one core.
// Usage: node web_idle.mjs URL SECONDS
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require(path.join(path.dirname(new URL(import.meta.url).pathname),
                                    '../tests/web/node_modules/puppeteer-core'));
const [url, seconds] = process.argv.slice(2);
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString());

// The processor ticks used so far by `root` and every process below it.
function treeTicks(root) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const [pid, used] of ticks) {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) {
      if (p === root) {
        total += used;
        break;
      }
    }
  }
  return total;
}

async function percentOver(root, ms) {
  const before = treeTicks(root);
  await new Promise((resolve) => setTimeout(resolve, ms));
  return (100 * (treeTicks(root) - before)) / ticksPerSecond / (ms / 1000);
}

// Chromium does work of its own in its first minute (memory metrics, among others), so
// the blank page and the menu are each measured in a browser of their own, over the same
// span of its life.
const startAfterMs = 8000;

async function measure(atMenu) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'graf-chromium-'));
  const launched = Date.now();
  const browser = await puppeteer.launch({
    executablePath: process.env.GRAF_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--mute-audio'],
  });
  try {
    const page = await browser.newPage();
    if (atMenu) {
      await page.goto(url);
      // As a user does: a click on the screen starts the sound and the tune, then a key.
      await page.waitForFunction(() => window.graf && graf.waitingForGesture, {timeout: 30000});
      await page.click('#screen');
      await page.waitForFunction(() => window.graf && graf.firstIdleMs !== null, {timeout: 30000});
      await page.keyboard.press('Space');
      await page.waitForFunction(
          () => document.getElementById('screenText').textContent.includes('Konec'), {timeout: 30000});
    } else {
      await page.goto('about:blank');
    }
    // The banner's tune has ended and the audio graph has gone to rest by then.
    const wait = Math.max(2000, startAfterMs - (Date.now() - launched));
    await new Promise((resolve) => setTimeout(resolve, wait));
    return await percentOver(browser.process().pid, seconds * 1000);
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

const blank = await measure(false);
const menu = await measure(true);
console.log(blank.toFixed(2) + ' ' + menu.toFixed(2));
