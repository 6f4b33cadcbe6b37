// Drives the page in a headless browser with its stock settings as a person at the
// keyboard would: the banner waits for a click, which starts the sound; then one key and
// the worked example. Leaves what it saw in a folder for page_test.sh to compare with the
// headless program:
//   banner.png   the canvas once the banner waits for its key
//   downloads/   what Print Screen downloaded there (graf-0001.png), and the Record
//                button the last run's key log (graf-session.keys)
//   chart.png    the canvas after the worked example was typed
//   loaded.png   the canvas after a reload and loading graf1
//   graf1.grf    the file the page kept in IndexedDB
//   tune.raw     what the audio side played (16-bit samples), and tune.rate its rate
//   report.txt   the start-up figures and the end
// In Firefox (driven over WebDriver BiDi) only the banner, the tune and the chart: the
// downloads and the full screen need Chromium's own protocol.
// Usage: node drive_page.mjs URL OUTPUT_DIR [chromium|firefox]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [url, out, which = 'chromium'] = process.argv.slice(2);
const firefox = which === 'firefox';
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'graf-' + which + '-'));
const report = [];
const stepTimeoutMs = 30000;

const browser = await puppeteer.launch(firefox ? {
  browser: 'firefox',
  protocol: 'webDriverBiDi',
  executablePath: process.env.GRAF_FIREFOX || '/usr/bin/firefox-esr',
  headless: true,
  userDataDir: profile,
} : {
  executablePath: process.env.GRAF_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--mute-audio'],
});

function fail(message) {
  throw new Error(message);
}

async function canvasPng(page, name) {
  const data = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  fs.writeFileSync(path.join(out, name), Buffer.from(data.split(',')[1], 'base64'));
}

// Waits until the program has taken every key sent and blocks for the next one: the
// picture it drew before blocking has then reached the canvas.
async function settled(page) {
  await page.waitForFunction(
      () => graf.exitStatus !== null ||
          (graf.idleCount > 0 && graf.idleRead === graf.inboxWritten),
      {timeout: stepTimeoutMs, polling: 20});
}

async function keys(page, text) {
  for (const ch of text) {
    if (ch === '\r') await page.keyboard.press('Enter');
    else await page.keyboard.type(ch);
  }
}

async function openPage(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.goto(url + '?record');
  await untilGesture(page);
  return errors;
}

// The banner is drawn and waits, saying so, for the gesture that starts its tune: one
// click on the screen, after which it settles at its key.
async function untilGesture(page) {
  await page.waitForFunction(
      () => window.graf && graf.firstFrameMs !== null && graf.waitingForGesture &&
          !document.getElementById('notice').hidden,
      {timeout: stepTimeoutMs});
  await page.click('#screen');
  await settled(page);
}

const page = await browser.newPage();
try {
  const errors = await openPage(page);
  const crossOrigin = await page.evaluate(() => crossOriginIsolated);
  if (!crossOrigin) fail('the page is not cross-origin isolated');
  report.push('first frame ms ' + (await page.evaluate(() => graf.firstFrameMs)).toFixed(1));
  await canvasPng(page, 'banner.png');
  if (await page.evaluate(() => document.activeElement.id !== 'keys')) {
    fail('the click on the screen did not give it the keys');
  }
  if (!firefox) await hostKeys(page);
  await tune(page);
  await workedExample(page);
  if (firefox) await declineSaving(page);
  else await keptAndLoaded(page);
  report.push('run again shown ' + (await end(page)));
  if (!firefox) await keyLog(page);
  if (errors.length) report.push('page errors: ' + errors.join(' | '));
  fs.writeFileSync(path.join(out, 'report.txt'), report.join('\n') + '\n');
} catch (error) {
  // The screen at the failure, for the one who reads the log.
  await canvasPng(page, 'failure.png').catch(() => {});
  throw error;
} finally {
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
}

async function hostKeys(page) {
  // Print Screen downloads the picture; Alt+Enter asks for the full screen. Neither is a key
  // for the program.
  const downloads = path.join(out, 'downloads');
  fs.mkdirSync(downloads);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await page.keyboard.press('PrintScreen');
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => !!document.fullscreenElement, {timeout: stepTimeoutMs});
  report.push('full screen after Alt+Enter true');
  await page.evaluate(() => document.exitFullscreen());
  const picture = path.join(downloads, 'graf-0001.png');
  for (let waited = 0; !fs.existsSync(picture); waited += 50) {
    if (waited > stepTimeoutMs) fail('Print Screen downloaded nothing');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await page.focus('#keys');
}

async function tune(page) {
  // The tune: the audio side plays samples only while something sounds, so the tune is
  // over once the recording has stopped growing.
  await page.waitForFunction(() => graf.audioRate > 0, {timeout: stepTimeoutMs});
  const sampleRate = await page.evaluate(() => graf.audioRate);
  await page.waitForFunction(() => {
    const total = graf.recording.reduce((sum, block) => sum + block.length, 0);
    const now = performance.now();
    if (total === 0 || total !== window.lastTotal) {
      window.lastTotal = total;
      window.lastGrowth = now;
    }
    return total > 0 && now - window.lastGrowth > 1000;
  }, {timeout: stepTimeoutMs, polling: 50});
  const recorded = await page.evaluate(() => {
    const all = [];
    for (const block of graf.recording) for (const x of block) all.push(Math.round(x * 32767));
    return all;
  });
  fs.writeFileSync(path.join(out, 'tune.raw'), Buffer.from(new Int16Array(recorded).buffer));
  fs.writeFileSync(path.join(out, 'tune.rate'), String(sampleRate));
}

async function workedExample(page) {
  // The worked example: one key for the banner, then the menu's 1 and the answers.
  await keys(page, ' ');
  await settled(page);
  // One text mended with Backspace, which goes to the program and not to the browser.
  await keys(page, '1\r3\rjedx');
  await page.keyboard.press('Backspace');
  await keys(page, 'na\rdva\rtri\r10\r20\r5\r');
  await settled(page);
  if (!(await page.evaluate(() => document.activeElement.id === 'keys'))) {
    fail('the screen lost the focus while typing');
  }
  await canvasPng(page, 'chart.png');
}

async function keptAndLoaded(page) {
  // Save it as graf1: a key after the chart, "a" for yes, the name.
  const saved = await page.evaluate(() => graf.savedFiles);
  await keys(page, ' ');
  await settled(page);
  await keys(page, 'a\rgraf1\r');
  await settled(page);
  await page.waitForFunction((n) => graf.savedFiles > n, {timeout: stepTimeoutMs}, saved);

  // A new run of the page: drive C: comes back from IndexedDB.
  await page.reload();
  await untilGesture(page);
  const kept = await page.evaluate(async () => {
    const request = indexedDB.open('graf', 1);
    const db = await new Promise((resolve) => (request.onsuccess = () => resolve(request.result)));
    const get = db.transaction('c').objectStore('c').get('graf1.grf');
    const data = await new Promise((resolve) => (get.onsuccess = () => resolve(get.result)));
    return data ? Array.from(new Uint8Array(data)) : null;
  });
  if (!kept) fail('graf1.grf is not in IndexedDB after the reload');
  fs.writeFileSync(path.join(out, 'graf1.grf'), Buffer.from(kept));
  await keys(page, ' ');
  await settled(page);
  await keys(page, '2\rgraf1\r');
  await settled(page);
  await canvasPng(page, 'loaded.png');
  await declineSaving(page);
}

// A key after the chart, and "n" for not saving it: back at the banner.
async function declineSaving(page) {
  await keys(page, ' ');
  await settled(page);
  await keys(page, 'n\r');
  await settled(page);
}

async function end(page) {
  // The banner's key, then menu choice 3 ends the program.
  await keys(page, ' ');
  await settled(page);
  await keys(page, '3\r');
  await page.waitForFunction(() => graf.exitStatus !== null, {timeout: stepTimeoutMs});
  const status = await page.evaluate(() => graf.exitStatus);
  const again = await page.evaluate(() => !document.getElementById('again').hidden);
  report.push('exit status ' + status);
  return again;
}

// Record downloads the run's key log, for page_test.sh to replay.
async function keyLog(page) {
  await page.click('#record');
  const log = path.join(out, 'downloads', 'graf-session.keys');
  for (let waited = 0; !fs.existsSync(log); waited += 50) {
    if (waited > stepTimeoutMs) fail('Record downloaded nothing');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
