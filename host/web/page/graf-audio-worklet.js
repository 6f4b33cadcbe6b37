// The audio side: plays the samples the program's worker renders into the shared ring
// and wakes the worker when the ring runs low. Where nothing is queued it plays silence.
// With `record` it also hands every block it played to the page (for the tests).
'use strict';

class GrafTone extends AudioWorkletProcessor {
  constructor() {
    super();
    this.words = null;
    this.port.onmessage = (event) => {
      const {shared, layout, record} = event.data;
      this.layout = layout;
      this.words = new Int32Array(shared, 0, layout.words);
      this.samples = new Float32Array(shared, layout.samplesOffset, layout.samples);
      this.record = !!record;
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    if (!this.words || !out) return true;
    const w = this.words, L = this.layout, size = this.samples.length;
    const read = Atomics.load(w, L.audioRead);
    const queued = (Atomics.load(w, L.audioWrite) - read) | 0;
    const n = Math.min(queued, out.length);
    for (let i = 0; i < n; ++i) out[i] = this.samples[((read + i) >>> 0) % size];
    out.fill(0, n);
    Atomics.store(w, L.audioRead, (read + n) | 0);
    if (Atomics.load(w, L.audioWanted) && queued - n < L.lowWaterSamples) {
      Atomics.add(w, L.wake, 1);
      Atomics.notify(w, L.wake);
    }
    if (this.record && n > 0) this.port.postMessage(out.slice(0, n));
    return true;
  }
}

registerProcessor('graf-tone', GrafTone);
