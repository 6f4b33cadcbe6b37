// The page: the canvas, the keys, the sound and drive C: for the program, which runs in
// a Web Worker (graf-worker.js) and blocks on the memory shared with this page.
'use strict';

const LAYOUT = {
  words: 16,
  wake: 0,
  inboxWrite: 1,
  inboxRead: 2,
  audioRate: 3,
  audioWrite: 4,
  audioRead: 5,
  audioWanted: 6,
  inboxOffset: 64,
  inboxBytes: 65536,
  samplesOffset: 64 + 65536,
  samples: 16384,
  lowWaterSamples: 2048,
};
const KEY_MESSAGE = 1;
const FILE_MESSAGE = 2;
const TEXT_MESSAGE = 3;
const DELETE_MESSAGE = 4;
const MAX_PAYLOAD = 65535 - 3;
// The largest file the inbox carries with its name.
const MAX_IMPORT_BYTES = MAX_PAYLOAD - 1 - 255;
const LOADING_TIMEOUT_MS = 15000;

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const keysInput = $('keys');
const params = new URLSearchParams(location.search);
const encoder = new TextEncoder();

// What a test (or a curious user) can read: the program's state as the page knows it.
const graf = (window.graf = {
  running: false,
  exitStatus: null,
  firstFrameMs: null,
  firstIdleMs: null,
  waitingForGesture: false,
  idleCount: 0,
  idleRead: -1,
  inboxWritten: 0,
  recording: [],
  savedFiles: 0,
  failure: null,
});

function say(text) {
  $('status').textContent = text;
}

// A line over the screen, for what must be seen while the screen is black or waits for
// the user: loading, a failure, the gesture that starts the sound.
function tell(text) {
  $('notice').textContent = text;
  $('notice').hidden = !text;
}

// A problem the user must see: it stays until the next one or a new run.
function warn(text) {
  const line = document.createElement('p');
  line.textContent = text;
  $('problems').append(line);
}

// The page needs what a worker blocking on shared memory needs; where the server cannot
// send the two isolation headers, the page's own service worker adds them (graf-isolation.js)
// and the page loads once more under it. Any order of visits, reloads and pages brought
// back from the back/forward cache comes here, so every step may run again: a page that is
// not isolated always gets one more load under the worker, and only two that in a row are
// not mean the worker cannot help.
const ISOLATING = 'graf-isolating';
function isolate() {
  if (window.crossOriginIsolated) {
    sessionStorage.removeItem(ISOLATING);
    return true;
  }
  if (location.protocol === 'file:') {
    tell('A page opened as a file cannot load its program. Serve this folder and open it ' +
         'from there, for example with: python3 -m http.server --bind 127.0.0.1 8000 ' +
         '(then open http://127.0.0.1:8000/).');
    return false;
  }
  const needs = 'This page needs the headers Cross-Origin-Opener-Policy: same-origin and ' +
      'Cross-Origin-Embedder-Policy: require-corp from its server (tools/serve-web sends them)';
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    tell(needs + '; this browser cannot add them itself here (it needs https or 127.0.0.1).');
    return false;
  }
  const tries = Number(sessionStorage.getItem(ISOLATING) || 0);
  if (tries >= 2) {
    sessionStorage.removeItem(ISOLATING);
    tell(needs + '; the page\'s service worker could not add them.');
    return false;
  }
  tell('Preparing the page for this host…');
  navigator.serviceWorker.register('graf-isolation.js')
      .then(() => navigator.serviceWorker.ready)
      .then(() => {
        sessionStorage.setItem(ISOLATING, String(tries + 1));
        // A new document in place of this one, not a reload: a reloaded entry keeps this
        // un-isolated document in the back/forward cache, and the browser's next reload
        // may bring it back instead of asking the worker.
        location.replace(location.href);
      })
      .catch((error) => tell(needs + '; the page\'s service worker failed: ' + error.message));
  return false;
}

// A page the browser brings back from its back/forward cache runs no script from the top:
// one that was not isolated yet loads again, as a new visit would.
window.addEventListener('pageshow', (event) => {
  if (event.persisted && !window.crossOriginIsolated) location.replace(location.href);
});

if (!isolate()) throw new Error('graf: the page is not cross-origin isolated yet');

const shared = new SharedArrayBuffer(LAYOUT.samplesOffset + 4 * LAYOUT.samples);
const words = new Int32Array(shared, 0, LAYOUT.words);
const inbox = new Uint8Array(shared, LAYOUT.inboxOffset, LAYOUT.inboxBytes);
const context2d = canvas.getContext('2d', {alpha: false});

let worker = null;
let loadingTimer = null;
let pictureNumber = 0;

function wake() {
  Atomics.add(words, LAYOUT.wake, 1);
  Atomics.notify(words, LAYOUT.wake);
}

// One message into the inbox; dropped when the inbox is full, as a full keyboard buffer
// drops keys.
function send(type, payload) {
  if (payload.length > MAX_PAYLOAD) return false;
  const written = Atomics.load(words, LAYOUT.inboxWrite);
  const free = LAYOUT.inboxBytes - ((written - Atomics.load(words, LAYOUT.inboxRead)) | 0);
  const message = new Uint8Array(3 + payload.length);
  message[0] = type;
  message[1] = payload.length & 0xff;
  message[2] = payload.length >> 8;
  message.set(payload, 3);
  if (message.length > free) return false;
  for (let i = 0; i < message.length; ++i) {
    inbox[((written + i) >>> 0) % LAYOUT.inboxBytes] = message[i];
  }
  Atomics.store(words, LAYOUT.inboxWrite, (written + message.length) | 0);
  graf.inboxWritten = (written + message.length) | 0;
  wake();
  return true;
}

function sendKey(code, key, mods, repeat) {
  if (!worker) return;
  const codeBytes = encoder.encode(code);
  const keyBytes = encoder.encode(key);
  const flags = (mods.shift ? 1 : 0) | (mods.ctrl ? 2 : 0) | (mods.alt ? 4 : 0) |
      (mods.numLock ? 8 : 0) | (repeat ? 16 : 0);
  const payload = new Uint8Array(2 + codeBytes.length + keyBytes.length);
  payload[0] = flags;
  payload[1] = codeBytes.length;
  payload.set(codeBytes, 2);
  payload.set(keyBytes, 2 + codeBytes.length);
  send(KEY_MESSAGE, payload);
  if (!repeat) noteToggle(code, mods);
}

function sendText(text, paste) {
  if (!worker) return;
  const bytes = encoder.encode(text);
  const payload = new Uint8Array(1 + bytes.length);
  payload[0] = paste ? 1 : 0;
  payload.set(bytes, 1);
  send(TEXT_MESSAGE, payload);
}

function sendDelete(name) {
  if (worker) send(DELETE_MESSAGE, encoder.encode(name));
}

function sendFile(name, bytes) {
  if (!worker) return false;
  const nameBytes = encoder.encode(name);
  const payload = new Uint8Array(1 + nameBytes.length + bytes.length);
  payload[0] = nameBytes.length;
  payload.set(nameBytes, 1);
  payload.set(bytes, 1 + nameBytes.length);
  return send(FILE_MESSAGE, payload);
}

// Pause and the printer echo are switches: their buttons show whether each is on.
const toggles = {pause: false, echo: false};
function noteToggle(code, mods) {
  if (code === 'Pause' && !mods.ctrl) toggles.pause = !toggles.pause;
  else if (code === 'PrintScreen' && mods.ctrl) toggles.echo = !toggles.echo;
  else return;
  showToggles();
}
function showToggles() {
  $('pause').setAttribute('aria-pressed', String(toggles.pause));
  $('echo').setAttribute('aria-pressed', String(toggles.echo));
}

// The sound starts at the first click, tap or key; until then the program waits for it
// at its first tone and the page asks for one, over the screen.
const coarsePointer = matchMedia('(any-pointer: coarse)');
const sound = grafSound(shared, LAYOUT, words, wake, params.has('record'), {
  waiting: (now) => {
    const was = graf.waitingForGesture;
    graf.waitingForGesture = now;
    // Only the line that asked goes; a failure told meanwhile stays.
    if (now) {
      tell(coarsePointer.matches ? 'Tap the screen to start the sound and the program.'
                                 : 'Click the screen or press a key to start the sound and ' +
                                   'the program.');
    } else if (was) {
      tell('');
    }
  },
  silent: (why) => warn('No sound: ' + why + '. The program goes on without it.'),
  recorded: (block) => graf.recording.push(block),
});
Object.defineProperties(graf, {
  audioRate: {get: () => sound.state.rate, enumerable: true},
  audioState: {get: () => sound.state.audioState, enumerable: true},
  soundMs: {get: () => sound.state.soundMs, enumerable: true},
});
// Every gesture anywhere on the page may start the sound; only a handler of the gesture
// itself can.
for (const type of ['pointerdown', 'pointerup', 'click', 'touchend', 'keydown']) {
  document.addEventListener(type, sound.gesture, true);
}

function present(top, end, pixels) {
  const rows = new ImageData(new Uint8ClampedArray(pixels), 640, end - top);
  context2d.putImageData(rows, 0, top);
  if (graf.firstFrameMs === null) graf.firstFrameMs = performance.now();
}

function savePicture() {
  canvas.toBlob((blob) => {
    grafDownload('graf-' + String(++pictureNumber).padStart(4, '0') + '.png', blob);
  }, 'image/png');
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    document.documentElement.requestFullscreen().catch(() => {});
  }
}

function fail(message) {
  clearTimeout(loadingTimer);
  graf.failure = message;
  graf.running = false;
  graf.waitingForGesture = false;
  if (worker) worker.terminate();
  worker = null;
  tell(message);
  $('again').textContent = 'Retry';
  $('again').hidden = false;
}

function onWorkerMessage(event) {
  const message = event.data;
  switch (message.type) {
    case 'rows':
      present(message.top, message.end, message.pixels);
      break;
    case 'open':
      clearTimeout(loadingTimer);
      tell('');
      break;
    case 'idle':
      if (graf.firstIdleMs === null) graf.firstIdleMs = performance.now();
      graf.idleRead = message.value;
      ++graf.idleCount;
      break;
    case 'screenText':
      grafReader.show(message.text, message.cursorRow, message.cursorColumn);
      break;
    case 'text':
      if (message.stream === 'keylog') {
        grafRecord.add(message.text);
        break;
      }
      $('output').textContent += message.text;
      $('output').hidden = false;
      break;
    case 'file':
      driveFiles.keep(message.name, new Uint8Array(message.data));
      break;
    case 'delete':
      grafDrive.remove(message.name).catch(() => {}).then(driveFiles.list);
      break;
    case 'sound':
      sound.wants(message.value !== 0);
      break;
    case 'snapshot':
      savePicture();
      break;
    case 'fullscreen':
      toggleFullscreen();
      break;
    case 'failed':
      fail(message.reason);
      break;
    case 'end':
      if (message.status < 0) {
        fail('The program stopped: ' + (message.reason || 'an internal error') + '.');
        break;
      }
      graf.running = false;
      graf.exitStatus = message.status;
      grafRecord.ended();
      say('The program has ended' + (message.status ? ' (status ' + message.status + ')' : '') +
          '. Tab moves on to the buttons.');
      $('again').textContent = 'Run again';
      $('again').hidden = false;
      worker.terminate();
      worker = null;
      sound.wants(false);
      break;
  }
}

async function run() {
  $('again').hidden = true;
  $('output').textContent = '';
  $('output').hidden = true;
  $('problems').replaceChildren();
  grafRecord.reset();
  say('');
  tell('Loading…');
  Atomics.store(words, LAYOUT.inboxWrite, 0);
  Atomics.store(words, LAYOUT.inboxRead, 0);
  Atomics.store(words, LAYOUT.audioWrite, Atomics.load(words, LAYOUT.audioRead));
  Atomics.store(words, LAYOUT.audioWanted, 0);
  Object.assign(graf, {running: true, exitStatus: null, idleCount: 0, idleRead: -1,
                       inboxWritten: 0, firstFrameMs: null, firstIdleMs: null, failure: null});
  toggles.pause = toggles.echo = false;
  showToggles();
  try {
    await grafDrive.load();
  } catch (error) {
    warn('Drive C: could not be read from this browser\'s storage (' + error.message +
         '); it starts empty and saved graphs may not be kept.');
  }
  driveFiles.list();
  const files = [...grafDrive.files].map(([name, data]) => ({name, data: data.slice().buffer}));
  worker = new Worker('graf-worker.js');
  worker.onmessage = onWorkerMessage;
  worker.onerror = (event) => {
    event.preventDefault();
    fail('graf could not start: ' + (event.message || 'graf-worker.js could not be loaded') + '.');
  };
  loadingTimer = setTimeout(() => {
    fail('graf.wasm could not be loaded (no answer in ' + LOADING_TIMEOUT_MS / 1000 + ' s).');
  }, LOADING_TIMEOUT_MS);
  worker.postMessage({type: 'start', shared, layout: LAYOUT, files});
  keysInput.focus();
}

// Another tab saved a file: this page's program gets it on its drive C: too.
grafDrive.listen((name, data) => {
  if (data) sendFile(name, data);
  else sendDelete(name);
  driveFiles.list();
});

grafKeys(keysInput, {key: sendKey, text: sendText}, () => worker !== null,
         () => $('bar').querySelector('button:not([hidden]):not(:disabled), select').focus(),
         (text) => grafReader.compose(text));
// A tap or a click on the screen gives it the keys (and a phone its keyboard): the focus
// must move within the gesture itself.
canvas.addEventListener('click', () => keysInput.focus());

function touchKey(id, code, key, mods) {
  const button = $(id);
  // The touch keys keep the focus on the screen, so the on-screen keyboard stays.
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    sendKey(code, key, mods || {}, false);
    keysInput.focus();
  });
}
touchKey('touchEsc', 'Escape', 'Escape');
touchKey('touchEnter', 'Enter', 'Enter');
touchKey('touchBackspace', 'Backspace', 'Backspace');
touchKey('touchLeft', 'ArrowLeft', 'ArrowLeft');
touchKey('touchRight', 'ArrowRight', 'ArrowRight');
touchKey('touchUp', 'ArrowUp', 'ArrowUp');
touchKey('touchDown', 'ArrowDown', 'ArrowDown');
touchKey('touchBreak', 'Pause', 'Cancel', {ctrl: true});

function standIn(id, code, mods, action) {
  $(id).addEventListener('click', () => {
    if (action) action();
    else sendKey(code, '', mods, false);
    keysInput.focus();
  });
}
standIn('break', 'Pause', {ctrl: true});
standIn('pause', 'Pause', {});
standIn('echo', 'PrintScreen', {ctrl: true});
standIn('picture', null, null, savePicture);
standIn('full', null, null, toggleFullscreen);
$('again').addEventListener('click', run);

const driveFiles = grafDriveFiles({
  send: sendFile,
  remove: sendDelete,
  warn,
  clearProblems: () => $('problems').replaceChildren(),
  saved: () => ++graf.savedFiles,
  done: () => keysInput.focus(),
  maxBytes: MAX_IMPORT_BYTES,
});

grafLayout(canvas, $('stage'));
run();
