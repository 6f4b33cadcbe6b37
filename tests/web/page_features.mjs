// The page around the program, as its users meet it in Chromium with its stock settings:
// drive C: shared by two tabs, a store that refuses a write, import, delete and download,
// a phone's viewport, taps and an input method's composition, text from an input method
// and a paste, the keys that leave the screen, what a screen reader is given, the
// program's standard error, a missing or broken graf.wasm, the page at rest, and a plain
// static host visited, reloaded and redeployed.
// Usage: node page_features.mjs URL OUTPUT_DIR PLAIN_URL PAGE_DIR HANGING_URL PLAIN_DIR
//   URL serves the page at URL, a copy without graf.wasm at URL/missing/ and one with a
//   cut graf.wasm at URL/truncated/; PLAIN_URL serves it without any header of its own;
//   PAGE_DIR holds it, to be opened as a file; HANGING_URL serves it but never answers
//   for graf.wasm; PLAIN_DIR is the folder PLAIN_URL serves, which the redeployment changes.
//   Writes report.txt, bell.raw / bell.rate
//   and static-banner.png (the banner as the plain server's page showed it) in OUTPUT_DIR.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [url, out, plainUrl, pageDir, hangingUrl, plainDir] = process.argv.slice(2);
const stepTimeoutMs = 30000;
const report = [];
const checks = [];

function check(what, ok, detail = '') {
  checks.push({what, ok});
  report.push((ok ? 'ok   ' : 'FAIL ') + what + (detail ? ': ' + detail : ''));
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'graf-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.GRAF_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--mute-audio'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Waits until the program has taken every key sent and blocks for the next one.
async function settled(page) {
  step += ', settled';
  if (process.env.GRAF_TRACE) {
    await new Promise((r) => setTimeout(r, 300));
    console.log(step, JSON.stringify((await screenText(page)).trimEnd()));
  }
  await page.waitForFunction(
      () => graf.exitStatus !== null ||
          (graf.idleCount > 0 && graf.idleRead === graf.inboxWritten),
      {timeout: stepTimeoutMs, polling: 20});
}

async function keys(page, text) {
  step = 'keys ' + JSON.stringify(text);
  for (const ch of text) {
    if (ch === '\r') await page.keyboard.press('Enter');
    else await page.keyboard.type(ch);
  }
}

async function open(page, address = url) {
  current = page;
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  step = 'open ' + address;
  await page.bringToFront();
  await page.goto(address);
  await gesture(page);
  return errors;
}

// The banner, drawn, waits for the gesture that starts the sound, and says so over the
// screen; a click on the screen starts it, and the program settles at the banner's key.
async function bannerAwaitsGesture(page) {
  await page.waitForFunction(
      () => window.graf && graf.firstFrameMs !== null && graf.waitingForGesture &&
          !document.getElementById('notice').hidden,
      {timeout: stepTimeoutMs});
}
async function gesture(page) {
  await bannerAwaitsGesture(page);
  step += ', click';
  await page.click('#screen');
  await settled(page);
  await page.focus('#keys');
}

// From the banner: a new graph of one column, saved under `name`, back at the banner.
async function saveGraph(page, name, text, value) {
  await page.bringToFront();
  await page.focus('#keys');
  const saved = await page.evaluate(() => graf.savedFiles + document.getElementById('problems').childElementCount);
  await keys(page, ' ');
  await settled(page);
  await keys(page, '1\r1\r' + text + '\r' + value + '\r');
  await settled(page);
  await keys(page, ' ');
  await settled(page);
  await keys(page, 'a\r' + name + '\r');
  await settled(page);
  await page.waitForFunction(
      (n) => graf.savedFiles + document.getElementById('problems').childElementCount > n,
      {timeout: stepTimeoutMs}, saved);
}

async function storedNames(page) {
  return page.evaluate(async () => {
    const request = indexedDB.open('graf', 1);
    const db = await new Promise((resolve) => (request.onsuccess = () => resolve(request.result)));
    const keys = db.transaction('c').objectStore('c').getAllKeys();
    return new Promise((resolve) => (keys.onsuccess = () => resolve(keys.result.sort())));
  });
}

async function storedFile(page, name) {
  return page.evaluate(async (name) => {
    const request = indexedDB.open('graf', 1);
    const db = await new Promise((resolve) => (request.onsuccess = () => resolve(request.result)));
    const get = db.transaction('c').objectStore('c').get(name);
    const data = await new Promise((resolve) => (get.onsuccess = () => resolve(get.result)));
    return data ? Array.from(new Uint8Array(data)) : null;
  }, name);
}

// Waits until the audio side has played something and then nothing for a second.
async function soundOver(page) {
  step += ', sound over';
  await page.waitForFunction(() => {
    const total = graf.recording.reduce((sum, block) => sum + block.length, 0);
    const now = performance.now();
    if (total === 0 || total !== window.lastTotal) {
      window.lastTotal = total;
      window.lastGrowth = now;
    }
    return total > 0 && now - window.lastGrowth > 1000;
  }, {timeout: stepTimeoutMs, polling: 50});
}

const screenText = (page) => page.evaluate(() => document.getElementById('screenText').textContent);
const activeId = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

// The step a section is at, for the report when it fails.
let step = '';
let current = null;  // the page a section drives, whose screen a failure shows
async function section(name, body) {
  if (process.env.GRAF_ONLY && !name.includes(process.env.GRAF_ONLY)) return;
  step = 'start';
  current = null;
  const {browser, close} = await launch();
  try {
    await body(browser);
  } catch (error) {
    let seen = '';
    if (current) {
      seen = await current.evaluate(() => JSON.stringify({text: document.getElementById('screenText').textContent,
        status: document.getElementById('status').textContent, notice: document.getElementById('notice').textContent, graf})).catch((e) => e.message);
      const data = await current.evaluate(() => document.getElementById('screen').toDataURL('image/png')).catch(() => null);
      if (data) fs.writeFileSync(path.join(out, 'failure-' + name.replace(/ /g, '-') + '.png'),
                                 Buffer.from(data.split(',')[1], 'base64'));
    }
    check(name, false, 'at ' + step + ': ' + error.message + '\n' + seen);
  } finally {
    await close();
  }
}

// Two tabs, three graphs: each save keeps the others', and the other tab hears of it.
await section('two tabs', async (browser) => {
  {
    const a = await browser.newPage();
    const b = await browser.newPage();
    await open(a);
    await open(b);
    await saveGraph(a, 'taba', 'ta', 1);
    await saveGraph(b, 'tabb', 'tb', 2);
    await saveGraph(a, 'taba2', 'tc', 3);
    const names = await storedNames(a);
    check('two tabs saving three graphs keep all three', names.join(' ') === 'taba.grf taba2.grf tabb.grf',
          names.join(' '));
    await b.bringToFront();
    await b.waitForFunction(
        () => [...document.querySelectorAll('#fileList option')].some((o) => o.value === 'taba2.grf'),
        {timeout: stepTimeoutMs});
    // Tab B's program has the graph tab A saved after B started.
    await b.focus('#keys');
    await keys(b, ' ');
    await settled(b);
    await keys(b, '2\rtaba2\r');
    await settled(b);
    const shown = await screenText(b);
    check('the other tab lists and loads a graph saved after it started',
          shown.split('\n')[0] === 'tc 3', JSON.stringify(shown.split('\n')[0]));
  }
});

// A store that refuses every write: the page says so, naming the graph, and keeps it for
// Download.
await section('refused write', async (browser) => {
  {
    const page = await browser.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Storage.overrideQuotaForOrigin', {origin: new URL(url).origin, quotaSize: 1});
    await open(page);
    await saveGraph(page, 'velky', 'v', 7);
    const problem = await page.evaluate(() => document.getElementById('problems').textContent);
    check('a 1-byte quota: the refused save is shown, naming the graph', problem.includes('velky.grf'),
          problem);
    const kept = await page.evaluate(() => {
      const data = grafDrive.files.get('velky.grf');
      const listed = [...document.querySelectorAll('#fileList option')].some((o) => o.value === 'velky.grf');
      return listed && data ? data.length : 0;
    });
    check('the refused graph is still offered for Download', kept > 0, kept + ' bytes');
  }
});

// Drive C:: with nothing on it there is nothing to download or delete. Import: a name
// longer than the program's 8 characters is cut, and said so; a file too large, one that
// is no graph file by its name, and one that is none by its first line are refused with
// their reasons. Delete asks, and the program no longer finds the graph.
await section('import', async (browser) => {
  {
    const page = await browser.newPage();
    await open(page);
    const disabled = await page.evaluate(() => ['download', 'delete'].map(
        (id) => document.getElementById(id).disabled));
    check('an empty drive C: offers no Download or Delete', disabled.every((d) => d),
          JSON.stringify(disabled));
    const long = path.join(out, 'My-Sales-2024.grf');
    const big = path.join(out, 'big.grf');
    const notes = path.join(out, 'notes.txt');
    const prose = path.join(out, 'prose.grf');
    fs.writeFileSync(long, ' 1 \r\nq1\r\n 5 \r\n');
    fs.writeFileSync(big, Buffer.alloc(70 * 1024, 0x20));
    fs.writeFileSync(notes, ' 1 \r\nq1\r\n 5 \r\n');
    fs.writeFileSync(prose, 'Dear diary,\r\n');
    const refusals = {
      [big]: ['70 KB', 'big.grf'],
      [notes]: ['graph files only', 'notes.txt'],
      [prose]: ['first line must be the number of columns', 'prose.grf'],
    };
    for (const file of [long, big, notes, prose]) {
      step = 'import ' + file;
      await page.evaluate(() => document.getElementById('problems').replaceChildren());
      const [chooser] = await Promise.all([page.waitForFileChooser({timeout: stepTimeoutMs}),
                                           page.click('#import')]);
      await chooser.accept([file]);
      await page.waitForFunction(() => document.getElementById('problems').textContent !== '',
                                 {timeout: stepTimeoutMs});
      const told = await page.evaluate(() => document.getElementById('problems').textContent);
      const names = await page.evaluate(
          () => [...document.querySelectorAll('#fileList option')].map((o) => o.value));
      if (file === long) {
        check('a long name is imported cut to 8 characters, and said so',
              told.includes('my-sales.grf') && names.includes('my-sales.grf'), told);
      } else {
        const [reason, name] = refusals[file];
        check('import refuses ' + path.basename(file) + ' with the reason',
              told.includes(path.basename(file) + ' was not imported') && told.includes(reason) &&
              !names.includes(name), told);
      }
    }
    // The program loads the imported graph by its cut name.
    await page.focus('#keys');
    await keys(page, ' ');
    await settled(page);
    await keys(page, '2\rmy-sales\r');
    await settled(page);
    check('the imported graph loads by its cut name',
          (await screenText(page)).split('\n')[0].trim() === 'q1 5');

    // Delete asks first; a "no" keeps the graph, a "yes" takes it from the store, the list
    // and the program's drive C:.
    await keys(page, ' ');
    await settled(page);
    await keys(page, 'n\r');
    await settled(page);
    let asked = '';
    let answer = false;
    page.on('dialog', async (dialog) => {
      asked = dialog.message();
      await (answer ? dialog.accept() : dialog.dismiss());
    });
    await page.select('#fileList', 'my-sales.grf');
    await page.click('#delete');
    check('Delete asks before it deletes, naming the graph', asked.includes('my-sales.grf'), asked);
    check('a Delete declined keeps the graph', (await storedNames(page)).includes('my-sales.grf'));
    answer = true;
    await page.click('#delete');
    await page.waitForFunction(() => !grafDrive.files.has('my-sales.grf'), {timeout: stepTimeoutMs});
    const names = await storedNames(page);
    const listed = await page.evaluate(
        () => [...document.querySelectorAll('#fileList option')].map((o) => o.value));
    check('a Delete accepted takes the graph from the store and the list',
          !names.includes('my-sales.grf') && !listed.includes('my-sales.grf'),
          names.join(' ') + ' / ' + listed.join(' '));
    await page.focus('#keys');
    await keys(page, ' ');
    await settled(page);
    await keys(page, '2\rmy-sales\r');
    await settled(page);
    const after = await screenText(page);
    check('the program no longer finds the deleted graph', after.includes('Doslo k chybe!'),
          after.split('\n').filter((l) => l.trim()).join(' | '));
  }
});

// A phone: the screen inside the viewport keeping its aspect, a tap focuses the text input.
await section('phone', async (browser) => {
  {
    const page = await browser.newPage();
    await page.emulate({
      viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
      userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
    });
    await open(page);
    await page.evaluate(() => document.activeElement.blur());
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return {left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height};
    });
    check('390x844: the screen lies inside the viewport, as wide as its focus ring leaves it',
          box.left >= 0 && box.right <= 390 && box.top >= 0 && box.bottom <= 844 &&
          box.width >= 390 - 2 * 6 - 1, JSON.stringify(box));
    const touchKeys = await page.evaluate(() => document.getElementById('touch').getBoundingClientRect().bottom);
    check('390x844: the touch keys sit above where a soft keyboard of 40 % would begin',
          touchKeys <= 844 * 0.6, String(touchKeys));
    check('390x844: the screen keeps its aspect', Math.abs(box.width * 3 - box.height * 4) < 2);
    const touchRow = await page.evaluate(() => getComputedStyle(document.getElementById('touch')).display);
    check('a touch screen shows the touch keys', touchRow !== 'none', touchRow);
    await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
    const focused = await page.evaluate(() => ({id: document.activeElement.id,
                                                tag: document.activeElement.tagName}));
    check('a tap on the screen focuses a text input', focused.id === 'keys' && focused.tag === 'TEXTAREA',
          JSON.stringify(focused));
    // The touch keys reach the program: Esc, then Enter at the banner moves on to the menu.
    await page.tap('#touchEnter');
    await settled(page);
    const menu = await screenText(page);
    check('the touch Enter key reaches the program', menu.includes('Novy graf'));
    const breaks = await page.evaluate(() => [...document.querySelectorAll('button')].filter(
        (b) => b.textContent === 'Break' && b.getClientRects().length > 0).length);
    check('a phone shows one Break button', breaks === 1, String(breaks));

    // On its side the screen takes the phone's height, the controls beside it.
    await page.setViewport({width: 844, height: 390, deviceScaleFactor: 3, isMobile: true,
                            hasTouch: true, isLandscape: true});
    await page.waitForFunction(
        () => document.getElementById('screen').getBoundingClientRect().height > 0.75 * 390,
        {timeout: stepTimeoutMs}).catch(() => {});
    const side = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return {width: r.width, height: r.height, right: r.right};
    });
    check('844x390: the screen uses the height', side.height > 0.75 * 390 && side.right <= 844 &&
          side.width * side.height > 0.4 * 844 * 390, JSON.stringify(side));
  }
});

// Text without key events, a paste, the keypad with Num Lock off, Ctrl+V; the keys that
// leave the screen; the screen's text for a reader; the program's standard error.
await section('text and leaving', async (browser) => {
  {
    const page = await browser.newPage();
    const errors = await open(page, url + '?record');
    const tree = JSON.stringify(await page.accessibility.snapshot({interestingOnly: false}));
    const bannerRows = (await screenText(page)).split('\n').map((l) => l.trim()).filter((l) => l);
    check('the accessibility tree holds the banner',
          bannerRows.length > 0 && bannerRows.every((row) => tree.includes(row)),
          JSON.stringify(bannerRows));
    const ring = await page.evaluate(() => {
      const style = getComputedStyle(document.getElementById('screen'));
      return style.outlineStyle + ' ' + style.outlineWidth;
    });
    check('the screen shows a focus ring while it has the keys', !ring.startsWith('none'), ring);
    const lang = await page.evaluate(() => ['screenText', 'spoken', 'keys'].map(
        (id) => document.getElementById(id).getAttribute('lang')));
    check('the screen text, its live region and the focused keys input are marked Czech',
          lang.every((l) => l === 'cs'), JSON.stringify(lang));
    await keys(page, ' ');
    await settled(page);
    const menuTree = JSON.stringify(await page.accessibility.snapshot({interestingOnly: false}));
    check('the accessibility tree holds the menu rows',
          ['Novy graf', 'Nacti graf', 'Konec'].every((row) => menuTree.includes(row)));

    // F6 leaves the screen while the program runs; the keys come back with a click.
    await page.keyboard.press('F6');
    const left = await activeId(page);
    check('F6 leaves the screen while the program runs', left !== 'keys' && left !== '', left);
    await page.click('#pause');
    const pressed = await page.evaluate(() => document.getElementById('pause').getAttribute('aria-pressed'));
    await page.click('#pause');
    const released = await page.evaluate(() => document.getElementById('pause').getAttribute('aria-pressed'));
    check('Pause shows aria-pressed', pressed === 'true' && released === 'false', pressed + ' ' + released);
    check('a stand-in button hands the keys back', (await activeId(page)) === 'keys');

    // The text of column 1: an input method's "á" and "č" (which the code page lacks: its
    // base letter), a Czech layout's key for "ř", a paste of two lines, Ctrl+V (nothing
    // to paste here: it must not type code 22); the value from the keypad.
    await keys(page, '1\r1\r');
    await page.keyboard.sendCharacter('á');
    await page.keyboard.sendCharacter('č');
    {
      const cdp = await page.createCDPSession();
      for (const type of ['keyDown', 'keyUp']) {
        await cdp.send('Input.dispatchKeyEvent', {type, code: 'Digit5', key: 'ř',
          windowsVirtualKeyCode: 53, text: type === 'keyDown' ? 'ř' : undefined});
      }
    }
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', 'xy\r\nsecond line');
      document.getElementById('keys').dispatchEvent(
          new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    });
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV');
    await page.keyboard.up('Control');
    await keys(page, '\r');
    // Keypad digits as a keyboard with Num Lock on sends them where the browser reports
    // Num Lock off: the event's key is the digit.
    const cdp = await page.createCDPSession();
    for (const [digit, keyCode] of [['4', 100], ['2', 98]]) {
      for (const type of ['keyDown', 'keyUp']) {
        await cdp.send('Input.dispatchKeyEvent', {type, code: 'Numpad' + digit, key: digit,
          windowsVirtualKeyCode: keyCode, location: 3, text: type === 'keyDown' ? digit : undefined});
      }
    }
    await keys(page, '\r');
    await settled(page);
    await keys(page, ' ');
    await settled(page);
    await keys(page, 'a\rvstup\r');
    await settled(page);
    await page.waitForFunction(() => graf.savedFiles > 0, {timeout: stepTimeoutMs});
    const saved = await storedFile(page, 'vstup.grf');
    const text = saved ? Buffer.from(saved).toString('latin1').split('\r\n') : [];
    check('insertText("á") is saved as byte 160, "č" and the key "ř" as c and r, the paste as its first line',
          saved !== null && text[1] === '\xa0crxy', JSON.stringify(text[1]));
    check('keypad digits type with Num Lock reported off', text[2] === ' 42 ', JSON.stringify(text[2]));

    // Download hands the keys back.
    await page.select('#fileList', 'vstup.grf');
    await page.click('#download');
    check('Download hands the focus back to the screen', (await activeId(page)) === 'keys');

    // The bell, recorded: a load of a graph that is not there.
    await keys(page, ' ');
    await settled(page);
    await soundOver(page);
    await page.evaluate(() => (graf.recording.length = 0));
    await keys(page, '2\rnic\r');
    await settled(page);
    await soundOver(page);
    const bell = await page.evaluate(() => {
      const all = [];
      for (const block of graf.recording) for (const x of block) all.push(Math.round(x * 32767));
      return all;
    });
    fs.writeFileSync(path.join(out, 'bell.raw'), Buffer.from(new Int16Array(bell).buffer));
    fs.writeFileSync(path.join(out, 'bell.rate'), String(await page.evaluate(() => graf.audioRate)));

    // At rest at the error's key: the audio graph is suspended, and the worker is quiet.
    await page.waitForFunction(() => graf.audioState === 'suspended', {timeout: stepTimeoutMs});
    const before = await page.evaluate(() => [graf.idleCount, graf.recording.length]);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const after = await page.evaluate(() => [graf.idleCount, graf.recording.length, graf.audioState]);
    check('waiting for a key: the audio graph suspended and nothing runs',
          before[0] === after[0] && before[1] === after[1] && after[2] === 'suspended',
          JSON.stringify(after));

    // Ctrl+Break: its report goes to the page, not to the browser's console.
    await keys(page, ' ');
    await settled(page);
    await page.click('#break');
    await settled(page);
    const output = await page.evaluate(() => document.getElementById('output').textContent);
    check('the program\'s standard error is shown on the page', /^\*Break\*\nHit any key to return to system/.test(output),
          JSON.stringify(output));
    await page.focus('#keys');
    await keys(page, ' ');
    await page.waitForFunction(() => graf.exitStatus !== null, {timeout: stepTimeoutMs});
    await page.focus('#keys');
    await page.keyboard.press('Tab');
    const after_end = await activeId(page);
    check('Tab leaves the screen once the program has ended', after_end !== 'keys', after_end);
    check('no console errors', errors.length === 0, errors.join(' | '));
  }
});

// What a screen reader hears: a prompt without the cursor glyph, one line per key (the
// edited one), the chart as its texts and values; and an input method's word shown where
// it is typed while it is composed.
await section('reader', async (browser) => {
  {
    const page = await browser.newPage();
    await open(page);
    const spoken = () => page.evaluate(() => document.getElementById('spoken').textContent);
    const blocks = /[\u2580-\u259f]/;
    await keys(page, ' ');
    await settled(page);
    await keys(page, '1\r');
    await settled(page);
    const prompt = await spoken();
    check('a prompt is spoken without the cursor glyph', prompt === 'Pocet sloupcu?',
          JSON.stringify(prompt));
    await keys(page, '3');
    await settled(page);
    const typed = await spoken();
    check('a key is answered with its edited line alone', typed === 'Pocet sloupcu? 3',
          JSON.stringify(typed));

    // An input method composes "tři" in place before it hands the word over.
    await keys(page, '\r');
    await settled(page);
    const cdp = await page.createCDPSession();
    await cdp.send('Input.imeSetComposition', {text: 'tř', selectionStart: 2, selectionEnd: 2});
    const shown = await page.evaluate(() => {
      const c = document.getElementById('composition');
      const r = c.getBoundingClientRect();
      const s = document.getElementById('screen').getBoundingClientRect();
      return {text: c.textContent, hidden: c.hidden, inside: r.left >= s.left && r.right <= s.right &&
              r.top >= s.top && r.bottom <= s.bottom && r.width > 0};
    });
    check('a word being composed is shown on the screen', shown.text === 'tř' && !shown.hidden &&
          shown.inside, JSON.stringify(shown));
    await cdp.send('Input.insertText', {text: 'tři'});
    await keys(page, '\r');
    await settled(page);
    const done = await page.evaluate(() => document.getElementById('composition').hidden);
    check('the composition goes once the word is typed', done);

    await keys(page, 'dva\rjedna\r10\r20\r5\r');
    await settled(page);
    const chart = await spoken();
    const whole = await screenText(page);
    check('the chart is spoken as its texts and values in order',
          chart === 'tri 10, dva 20, jedna 5', JSON.stringify(chart));
    check('no block glyph in what a reader is given', !blocks.test(chart) && !blocks.test(whole),
          JSON.stringify(whole.slice(0, 80)));
  }
});

// A browser without the sound the page needs: after the gesture the program goes on,
// silent, and the page says so once.
await section('no sound', async (browser) => {
  {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => delete window.AudioWorkletNode);
    await open(page);
    const told = await page.evaluate(() => document.getElementById('problems').textContent);
    check('without Web Audio the banner goes on after the gesture, silent, and says so once',
          told.split('No sound').length === 2 && told.includes('goes on without it'), told);
    await keys(page, ' ');
    await settled(page);
    check('and the menu follows', (await screenText(page)).includes('Novy graf'));
  }
});

// A graf.wasm that is missing or cut: the page names the fault and offers Retry.
await section('failures', async (browser) => {
  {
    const page = await browser.newPage();
    for (const [where, want] of [['missing/', 'graf.wasm could not be loaded (HTTP 404).'],
                                 ['truncated/', 'graf.wasm could not be compiled']]) {
      await page.goto(url + where);
      await page.waitForFunction(() => window.graf && graf.failure !== null, {timeout: stepTimeoutMs});
      const told = await page.evaluate(() => ({
        status: document.getElementById('notice').textContent,
        retry: !document.getElementById('again').hidden && document.getElementById('again').textContent,
      }));
      check('a ' + where.slice(0, -1) + ' graf.wasm is told, with Retry',
            told.status.startsWith(want) && told.retry === 'Retry', JSON.stringify(told));
    }
    // A server that never answers: the page gives up after 15 s and says so.
    step = 'a graf.wasm that never comes';
    const started = Date.now();
    await page.goto(hangingUrl);
    await page.waitForFunction(() => window.graf && graf.failure !== null, {timeout: stepTimeoutMs});
    const waited = (Date.now() - started) / 1000;
    const told = await page.evaluate(() => document.getElementById('notice').textContent);
    check('a graf.wasm that never comes is given up after 15 s, with Retry',
          told === 'graf.wasm could not be loaded (no answer in 15 s).' && waited >= 14,
          told + ' after ' + waited.toFixed(1) + ' s');
  }
});

// A static host that sends no headers: the page's service worker adds them, and the page
// runs after reloading itself once; reloaded, reloaded again, left and brought back from
// the back/forward cache, it shows the banner each time. A graf.wasm put in place of the
// old one is what the next visit runs. Opened as a file, it says how to serve it.
await section('static host', async (browser) => {
  {
    const page = await browser.newPage();
    let loads = 0;
    page.on('load', () => ++loads);
    await open(page, plainUrl);
    const isolated = await page.evaluate(() => crossOriginIsolated);
    check('a plain static server: the page isolates itself with one reload', isolated && loads === 2,
          'isolated ' + isolated + ', loads ' + loads);
    const data = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
    fs.writeFileSync(path.join(out, 'static-banner.png'), Buffer.from(data.split(',')[1], 'base64'));
    const visits = [['reloaded', () => page.reload()], ['reloaded again', () => page.reload()],
                    ['brought back', async () => {
                      await page.goto('about:blank');
                      await page.goBack();
                    }]];
    for (const [how, visit] of visits) {
      step = how;
      await visit();
      await bannerAwaitsGesture(page);
      const isolatedNow = await page.evaluate(() => crossOriginIsolated);
      check('a plain static server, ' + how + ': the banner shows', isolatedNow);
    }

    // The page is redeployed with a graf.wasm that is new (and, to be told apart, cut):
    // the next visit asks the server again and runs it.
    step = 'redeployed';
    const wasm = path.join(plainDir, 'graf.wasm');
    const before = fs.statSync(wasm).mtime;
    fs.writeFileSync(wasm, fs.readFileSync(wasm).subarray(0, 1000));
    const later = new Date(before.getTime() + 10000);
    fs.utimesSync(wasm, later, later);
    await page.goto('about:blank');
    await page.goto(plainUrl);
    await page.waitForFunction(() => window.graf && graf.failure !== null, {timeout: stepTimeoutMs});
    const redeployed = await page.evaluate(() => graf.failure);
    check('a redeployed graf.wasm is what the next visit runs',
          redeployed.startsWith('graf.wasm could not be compiled'), redeployed);
    await page.goto('file://' + path.join(pageDir, 'index.html'));
    const told = await page.evaluate(() => document.getElementById('notice').textContent);
    check('opened as a file, the page names the command that serves it',
          told.includes('python3 -m http.server'), told);
  }
});

fs.writeFileSync(path.join(out, 'report.txt'), report.join('\n') + '\n');
process.exit(checks.every((c) => c.ok) && checks.length > 0 ? 0 : 1);
