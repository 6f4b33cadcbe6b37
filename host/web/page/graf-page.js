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
  audioRate: 0,
  audioState: 'none',
  soundMs: null,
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

// A problem the user must see: it stays until the next one or a new run.
function warn(text) {
  const line = document.createElement('p');
  line.textContent = text;
  $('problems').append(line);
}

// The page needs what a worker blocking on shared memory needs; where the server cannot
// send the two isolation headers, the page's own service worker adds them (graf-isolation.js)
// and the page loads once more under it.
function isolate() {
  if (window.crossOriginIsolated) {
    sessionStorage.removeItem('graf-isolating');
    return true;
  }
  if (location.protocol === 'file:') {
    say('A page opened as a file cannot load its program. Serve this folder and open it ' +
        'from there, for example with: python3 -m http.server --bind 127.0.0.1 8000 ' +
        '(then open http://127.0.0.1:8000/).');
    return false;
  }
  const needs = 'This page needs the headers Cross-Origin-Opener-Policy: same-origin and ' +
      'Cross-Origin-Embedder-Policy: require-corp from its server (tools/serve-web sends them)';
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    say(needs + '; this browser cannot add them itself here (it needs https or 127.0.0.1).');
    return false;
  }
  if (sessionStorage.getItem('graf-isolating')) {
    sessionStorage.removeItem('graf-isolating');
    say(needs + '; the page\'s service worker could not add them.');
    return false;
  }
  say('Preparing the page for this host…');
  navigator.serviceWorker.register('graf-isolation.js')
      .then(() => navigator.serviceWorker.ready)
      .then(() => {
        sessionStorage.setItem('graf-isolating', '1');
        location.reload();
      })
      .catch((error) => say(needs + '; the page\'s service worker failed: ' + error.message));
  return false;
}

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

function listFiles() {
  const select = $('fileList');
  const chosen = select.value;
  const names = [...grafDrive.files.keys()].sort();
  select.replaceChildren(...names.map(
      (name) => new Option(name + (grafDrive.refused.has(name) ? ' (not kept)' : ''), name)));
  if (names.includes(chosen)) select.value = chosen;
}

// A file the program wrote goes to the store on its own; a refusal is told, naming it.
async function keepFile(name, data) {
  try {
    await grafDrive.save(name, data);
    ++graf.savedFiles;
  } catch (error) {
    warn(name + ' could not be kept in this browser (' + (error.name || error.message) +
         '): it is lost when this page closes. Choose it under Download to keep a copy.');
  }
  listFiles();
}

// The sound starts at the first key or click, as browsers ask; from then on the audio
// side's consumption is the program's tick. While nothing sounds the audio graph is
// suspended, so that a waiting program costs no processor time.
let audio = null;
let soundWanted = false;
let suspendTimer = null;
async function startSound() {
  if (audio) {
    if (soundWanted && audio.state === 'suspended') audio.resume();
    return;
  }
  if (!window.AudioContext || !window.AudioWorkletNode) {
    Atomics.store(words, LAYOUT.audioRate, -1);
    wake();
    return;
  }
  audio = new AudioContext();
  try {
    await audio.audioWorklet.addModule('graf-audio-worklet.js');
  } catch (error) {
    // No sound, but the program still keeps time by the clock.
    warn('No sound: ' + error.message);
    Atomics.store(words, LAYOUT.audioRate, -1);
    wake();
    return;
  }
  const node = new AudioWorkletNode(audio, 'graf-tone', {
    numberOfInputs: 0,
    numberOfOutputs: 1,
    outputChannelCount: [1],
  });
  node.port.postMessage({shared, layout: LAYOUT, record: params.has('record')});
  node.port.onmessage = (event) => graf.recording.push(event.data);
  node.connect(audio.destination);
  const begin = () => {
    graf.audioState = audio.state;
    if (audio.state !== 'running') return;
    if (graf.audioRate === 0) {
      Atomics.store(words, LAYOUT.audioRate, audio.sampleRate);
      graf.audioRate = audio.sampleRate;
      graf.soundMs = performance.now();
    }
    wake();
    if (!soundWanted) suspendSoon();
  };
  audio.onstatechange = begin;
  begin();
}

// Suspends the audio graph once the ring has played out and still nothing is wanted.
function suspendSoon() {
  clearTimeout(suspendTimer);
  suspendTimer = setTimeout(() => {
    if (!audio || soundWanted || audio.state !== 'running') return;
    const queued = (Atomics.load(words, LAYOUT.audioWrite) -
                    Atomics.load(words, LAYOUT.audioRead)) | 0;
    if (queued > 0) return suspendSoon();
    audio.suspend();
  }, 250);
}

function soundChanged(wanted) {
  soundWanted = wanted;
  if (!audio) return;
  if (wanted) {
    clearTimeout(suspendTimer);
    if (audio.state === 'suspended') audio.resume();
  } else {
    suspendSoon();
  }
}

function present(top, end, pixels) {
  const rows = new ImageData(new Uint8ClampedArray(pixels), 640, end - top);
  context2d.putImageData(rows, 0, top);
  if (graf.firstFrameMs === null) graf.firstFrameMs = performance.now();
}

function download(name, blob) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function savePicture() {
  canvas.toBlob((blob) => {
    download('graf-' + String(++pictureNumber).padStart(4, '0') + '.png', blob);
  }, 'image/png');
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    document.documentElement.requestFullscreen().catch(() => {});
  }
}

// The screen as large as the stage allows, keeping its aspect: at a whole number of
// device pixels per screen pixel where at least one fits, so that every pixel is square
// and crisp; smaller (a phone) it is scaled down to fit.
function fit() {
  const stage = $('stage');
  const ratio = window.devicePixelRatio || 1;
  const fits = Math.min(stage.clientWidth / 640, stage.clientHeight / 480);
  const whole = Math.floor(fits * ratio) / ratio;
  const scale = fits >= 1 && whole > 0 ? whole : fits;
  canvas.style.width = 640 * scale + 'px';
  canvas.style.height = 480 * scale + 'px';
}

function fail(message) {
  clearTimeout(loadingTimer);
  graf.failure = message;
  graf.running = false;
  if (worker) worker.terminate();
  worker = null;
  say(message);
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
      say('');
      break;
    case 'idle':
      if (graf.firstIdleMs === null) graf.firstIdleMs = performance.now();
      graf.idleRead = message.value;
      ++graf.idleCount;
      break;
    case 'screenText':
      $('screenText').textContent = message.text;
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
      keepFile(message.name, new Uint8Array(message.data));
      break;
    case 'delete':
      grafDrive.remove(message.name).catch(() => {}).then(listFiles);
      break;
    case 'sound':
      soundChanged(message.value !== 0);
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
      soundChanged(false);
      break;
  }
}

async function run() {
  $('again').hidden = true;
  $('output').textContent = '';
  $('output').hidden = true;
  $('problems').replaceChildren();
  grafRecord.reset();
  say('Loading…');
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
  listFiles();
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
  listFiles();
});

grafKeys(keysInput, {key: sendKey, text: sendText}, () => worker !== null,
         () => $('bar').querySelector('button:not([hidden]), select').focus(), startSound);
// A tap or a click on the screen gives it the keys (and a phone its keyboard): the focus
// must move within the gesture itself.
canvas.addEventListener('pointerdown', () => startSound());
canvas.addEventListener('click', () => keysInput.focus());

function touchKey(id, code, key, mods) {
  const button = $(id);
  // The touch keys keep the focus on the screen, so the on-screen keyboard stays.
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    startSound();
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
    startSound();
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

// A name the program can open: at most 8 characters before the point and 3 after.
function importName(fileName) {
  const lower = fileName.toLowerCase();
  const point = lower.lastIndexOf('.');
  const base = point > 0 ? lower.slice(0, point) : lower;
  const extension = point > 0 ? lower.slice(point + 1) : '';
  return base.slice(0, 8) + (extension ? '.' + extension.slice(0, 3) : '');
}

$('import').addEventListener('click', () => $('importFile').click());
$('importFile').addEventListener('change', async (event) => {
  $('problems').replaceChildren();
  for (const file of event.target.files) {
    const name = importName(file.name);
    if (!/^[^\/\\\x00-\x1f.][^\/\\\x00-\x1f]{0,11}$/.test(name)) {
      warn(file.name + ' was not imported: the program cannot name it.');
      continue;
    }
    if (file.size > MAX_IMPORT_BYTES) {
      warn(file.name + ' was not imported: it has ' + Math.ceil(file.size / 1024) +
           ' KB, and drive C: takes files of up to ' + Math.floor(MAX_IMPORT_BYTES / 1024) +
           ' KB.');
      continue;
    }
    const data = new Uint8Array(await file.arrayBuffer());
    if (name !== file.name.toLowerCase()) {
      warn(file.name + ' is imported as ' + name +
           ': the program\'s names have at most 8 characters and an extension of 3.');
    }
    sendFile(name, data);
    await keepFile(name, data);
  }
  event.target.value = '';
  keysInput.focus();
});
$('download').addEventListener('click', () => {
  const name = $('fileList').value;
  const data = grafDrive.files.get(name);
  if (data) download(name, new Blob([data]));
  keysInput.focus();
});

window.addEventListener('resize', fit);
document.addEventListener('fullscreenchange', fit);
fit();
// A browser that allows sound without a gesture (or a test that says so) starts it now.
startSound();
run();
