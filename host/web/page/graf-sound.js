// The page's sound: an AudioContext whose AudioWorklet (graf-audio-worklet.js) plays the
// samples the program's worker renders into the shared ring. A browser lets a context
// run only once the page has had a click, a tap or a key, and only a resume() called in
// that gesture's own handler counts, so every gesture handler calls `gesture()`. Until
// then the program waits for its first tick and the page says what to do; where the
// browser will not play even after a gesture, the program goes on silent, by the clock.
'use strict';

// `hooks.waiting(bool)` shows or hides the line that asks for a gesture; `hooks.silent(why)`
// says once that there is no sound; `hooks.recorded(block)` takes what was played when
// `record` is set.
function grafSound(shared, layout, words, wake, record, hooks) {
  // How long a browser may take to start a context it was asked to start in a gesture.
  const REFUSED_AFTER_MS = 3000;
  const state = {rate: 0, audioState: 'none', soundMs: null};
  let audio = null;
  let node = null;
  let wanted = false;
  let suspendTimer = null;
  let refusedTimer = null;

  function setRate(rate) {
    state.rate = rate;
    Atomics.store(words, layout.audioRate, rate);
    wake();
    hooks.waiting(false);
  }

  function goSilent(why) {
    if (state.rate !== 0) return;
    clearTimeout(refusedTimer);
    setRate(-1);
    hooks.silent(why);
  }

  function begin() {
    state.audioState = audio.state;
    if (audio.state !== 'running' || !node) return;
    clearTimeout(refusedTimer);
    if (state.rate === 0) {
      setRate(audio.sampleRate);
      state.soundMs = performance.now();
    }
    wake();
    if (!wanted) suspendSoon();
  }

  function create() {
    if (!window.AudioContext || !window.AudioWorkletNode) {
      goSilent('this browser has no Web Audio');
      return;
    }
    try {
      audio = new AudioContext();
    } catch (error) {
      goSilent(error.message);
      return;
    }
    audio.onstatechange = begin;
    audio.audioWorklet.addModule('graf-audio-worklet.js').then(() => {
      node = new AudioWorkletNode(audio, 'graf-tone', {
        numberOfInputs: 0,
        numberOfOutputs: 1,
        outputChannelCount: [1],
      });
      node.port.postMessage({shared, layout, record});
      node.port.onmessage = (event) => hooks.recorded(event.data);
      node.connect(audio.destination);
      begin();
    }, (error) => goSilent(error.message));
  }

  // In every click, tap and key handler, before anything else.
  function gesture() {
    if (state.rate < 0) return;
    if (!audio) create();
    if (!audio || audio.state === 'running') return;
    if (state.rate === 0 || wanted) audio.resume().catch(() => {});
    if (state.rate === 0 && refusedTimer === null) {
      refusedTimer = setTimeout(() => {
        if (audio.state !== 'running') goSilent('the browser did not let this page play sound');
      }, REFUSED_AFTER_MS);
    }
  }

  // Suspends the audio graph once the ring has played out and still nothing is wanted,
  // so that a waiting program costs no processor time.
  function suspendSoon() {
    clearTimeout(suspendTimer);
    suspendTimer = setTimeout(() => {
      if (!audio || wanted || audio.state !== 'running') return;
      const queued =
          (Atomics.load(words, layout.audioWrite) - Atomics.load(words, layout.audioRead)) | 0;
      if (queued > 0) return suspendSoon();
      audio.suspend();
    }, 250);
  }

  // The program starts or stops wanting sound. Before the first gesture only the line
  // that asks for one can answer.
  function wants(now) {
    wanted = now;
    if (state.rate === 0) {
      hooks.waiting(now);
      return;
    }
    if (!audio) return;
    if (now) {
      clearTimeout(suspendTimer);
      if (audio.state === 'suspended') audio.resume().catch(() => {});
    } else {
      suspendSoon();
    }
  }

  // A browser that allows sound without a gesture starts it at once; asking costs no
  // warning where the browser can say beforehand.
  if (navigator.getAutoplayPolicy && navigator.getAutoplayPolicy('audiocontext') === 'allowed') {
    create();
  }

  return {state, gesture, wants};
}
