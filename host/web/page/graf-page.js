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
const MAX_PAYLOAD = 65535 - 3;

// The worker blocks on shared memory, which browsers give only to an isolated page.
if (!window.crossOriginIsolated) {
  document.getElementById('status').textContent =
      'This page needs the headers Cross-Origin-Opener-Policy: same-origin and ' +
      'Cross-Origin-Embedder-Policy: require-corp from its server (tools/serve-web sends them).';
  throw new Error('graf: the page is not cross-origin isolated');
}

const shared = new SharedArrayBuffer(LAYOUT.samplesOffset + 4 * LAYOUT.samples);
const words = new Int32Array(shared, 0, LAYOUT.words);
const inbox = new Uint8Array(shared, LAYOUT.inboxOffset, LAYOUT.inboxBytes);
const canvas = document.getElementById('screen');
const context2d = canvas.getContext('2d', {alpha: false});
const params = new URLSearchParams(location.search);
const encoder = new TextEncoder();

// What a test (or a curious user) can read: the program's state as the page knows it.
const graf = (window.graf = {
  running: false,
  exitStatus: null,
  firstFrameMs: null,
  firstIdleMs: null,
  audioRate: 0,
  soundMs: null,
  idleCount: 0,
  idleRead: -1,
  inboxWritten: 0,
  recording: [],
  savedFiles: 0,
});

let worker = null;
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
}

function sendFile(name, bytes) {
  const nameBytes = encoder.encode(name);
  const payload = new Uint8Array(1 + nameBytes.length + bytes.length);
  payload[0] = nameBytes.length;
  payload.set(nameBytes, 1);
  payload.set(bytes, 1 + nameBytes.length);
  return send(FILE_MESSAGE, payload);
}

// Drive C: in IndexedDB: one record per file, its name the key.
function openStore() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('graf', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('c');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function loadFiles() {
  const db = await openStore();
  return new Promise((resolve, reject) => {
    const files = [];
    const request = db.transaction('c').objectStore('c').openCursor();
    request.onsuccess = () => {
      const cursor = request.result;
      if (!cursor) return resolve(files);
      files.push({name: cursor.key, data: cursor.value});
      cursor.continue();
    };
    request.onerror = () => reject(request.error);
  });
}

async function storeFiles(files, replaceAll) {
  const db = await openStore();
  return new Promise((resolve, reject) => {
    const transaction = db.transaction('c', 'readwrite');
    const store = transaction.objectStore('c');
    if (replaceAll) store.clear();
    for (const file of files) store.put(file.data, file.name);
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
  });
}

async function listFiles() {
  const select = document.getElementById('fileList');
  const files = await loadFiles();
  select.replaceChildren(...files.map((f) => new Option(f.name, f.name)));
}

// The sound starts at the first key or click, as browsers ask; from then on the audio
// side's consumption is the program's tick.
let audio = null;
async function startSound() {
  if (audio) {
    if (audio.state === 'suspended') audio.resume();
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
    console.warn('graf: no sound: ' + error);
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
    if (audio.state !== 'running') return;
    Atomics.store(words, LAYOUT.audioRate, audio.sampleRate);
    graf.audioRate = audio.sampleRate;
    graf.soundMs = performance.now();
    wake();
  };
  audio.onstatechange = begin;
  begin();
}

function present(top, end, pixels) {
  const rows = new ImageData(new Uint8ClampedArray(pixels), 640, end - top);
  context2d.putImageData(rows, 0, top);
  if (graf.firstFrameMs === null) graf.firstFrameMs = performance.now();
}

function savePicture() {
  canvas.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'graf-' + String(++pictureNumber).padStart(4, '0') + '.png';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }, 'image/png');
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    document.documentElement.requestFullscreen().catch(() => {});
  }
}

// The largest whole-number scale that fits, so every pixel stays square and crisp.
function fit() {
  const stage = document.getElementById('stage');
  const scale = Math.max(1, Math.floor(Math.min(stage.clientWidth / 640,
                                                stage.clientHeight / 480)));
  canvas.style.width = 640 * scale + 'px';
  canvas.style.height = 480 * scale + 'px';
}

function onWorkerMessage(event) {
  const message = event.data;
  switch (message.type) {
    case 'rows':
      present(message.top, message.end, message.pixels);
      break;
    case 'idle':
      if (graf.firstIdleMs === null) graf.firstIdleMs = performance.now();
      graf.idleRead = message.value;
      ++graf.idleCount;
      break;
    case 'files':
      storeFiles(message.files, true).then(() => {
        ++graf.savedFiles;
        listFiles();
      });
      break;
    case 'snapshot':
      savePicture();
      break;
    case 'fullscreen':
      toggleFullscreen();
      break;
    case 'end':
      graf.running = false;
      graf.exitStatus = message.status;
      if (message.reason) console.error('graf: ' + message.reason);
      document.getElementById('status').textContent =
          'The program has ended' + (message.status ? ' (status ' + message.status + ')' : '') + '.';
      document.getElementById('again').hidden = false;
      worker.terminate();
      worker = null;
      break;
  }
}

async function run() {
  document.getElementById('again').hidden = true;
  document.getElementById('status').textContent = '';
  Atomics.store(words, LAYOUT.inboxWrite, 0);
  Atomics.store(words, LAYOUT.inboxRead, 0);
  Atomics.store(words, LAYOUT.audioWrite, Atomics.load(words, LAYOUT.audioRead));
  Atomics.store(words, LAYOUT.audioWanted, 0);
  Object.assign(graf, {running: true, exitStatus: null, idleCount: 0, idleRead: -1,
                       inboxWritten: 0, firstFrameMs: null, firstIdleMs: null});
  const files = await loadFiles();
  worker = new Worker('graf-worker.js');
  worker.onmessage = onWorkerMessage;
  worker.postMessage({type: 'start', shared, layout: LAYOUT, files});
  canvas.focus();
}

canvas.addEventListener('keydown', (event) => {
  // The program has every key while the screen has the focus: Backspace, Tab, the F keys
  // and Ctrl combinations must not act on the page.
  event.preventDefault();
  startSound();
  if (!worker) return;
  const altGraph = event.getModifierState('AltGraph');
  sendKey(event.code, event.key, {
    shift: event.shiftKey,
    ctrl: event.ctrlKey && !altGraph,
    alt: event.altKey && !altGraph,
    numLock: event.getModifierState('NumLock'),
  }, event.repeat);
});
canvas.addEventListener('pointerdown', () => {
  startSound();
  canvas.focus();
});

function standIn(id, code, mods, action) {
  document.getElementById(id).addEventListener('click', () => {
    startSound();
    if (action) action();
    else if (worker) sendKey(code, '', mods, false);
    canvas.focus();
  });
}
standIn('break', 'Pause', {ctrl: true});
standIn('pause', 'Pause', {});
standIn('echo', 'PrintScreen', {ctrl: true});
standIn('picture', null, null, savePicture);
standIn('full', null, null, toggleFullscreen);
document.getElementById('again').addEventListener('click', run);

document.getElementById('import').addEventListener('click', () => {
  document.getElementById('importFile').click();
});
document.getElementById('importFile').addEventListener('change', async (event) => {
  for (const file of event.target.files) {
    const name = file.name.toLowerCase();
    const data = await file.arrayBuffer();
    if (!/^[^\/\\\x00-\x1f]{1,64}$/.test(name) || data.byteLength > MAX_PAYLOAD - 70) continue;
    await storeFiles([{name, data}], false);
    if (worker) sendFile(name, new Uint8Array(data));
  }
  event.target.value = '';
  listFiles();
  canvas.focus();
});
document.getElementById('download').addEventListener('click', async () => {
  const name = document.getElementById('fileList').value;
  const file = (await loadFiles()).find((f) => f.name === name);
  if (!file) return;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([file.data]));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

window.addEventListener('resize', fit);
document.addEventListener('fullscreenchange', fit);
fit();
listFiles();
// A browser that allows sound without a gesture (or a test that says so) starts it now.
startSound();
run();
