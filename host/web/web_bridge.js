// The worker's side of the page link, linked in with --js-library. The page hands the
// worker one SharedArrayBuffer (Module.grafShared, laid out as Module.grafLayout says):
// a wake counter the worker blocks on with Atomics.wait, an inbox of bytes the page
// writes (keys, imported files) and a ring of audio samples the page's audio side reads.
// Everything else goes to the page with postMessage, which works while the worker blocks.
mergeInto(LibraryManager.library, {
  $grafLink: {
    words: null,
    inbox: null,
    samples: null,
    layout: null,
    init: function() {
      if (grafLink.words) return;
      var layout = Module['grafLayout'];
      var shared = Module['grafShared'];
      grafLink.layout = layout;
      grafLink.words = new Int32Array(shared, 0, layout.words);
      grafLink.inbox = new Uint8Array(shared, layout.inboxOffset, layout.inboxBytes);
      grafLink.samples = new Float32Array(shared, layout.samplesOffset, layout.samples);
    },
  },

  graf_web_wake_count__deps: ['$grafLink'],
  graf_web_wake_count: function() {
    grafLink.init();
    return Atomics.load(grafLink.words, grafLink.layout.wake);
  },

  // Blocks until the wake counter is no longer `seen` or `timeout_ms` passes (< 0: no end).
  graf_web_wait__deps: ['$grafLink'],
  graf_web_wait: function(seen, timeout_ms) {
    grafLink.init();
    Atomics.wait(grafLink.words, grafLink.layout.wake, seen,
                 timeout_ms < 0 ? Infinity : timeout_ms);
  },

  // Copies up to `max` unread inbox bytes to `into`; the count copied.
  graf_web_read_inbox__deps: ['$grafLink'],
  graf_web_read_inbox: function(into, max) {
    grafLink.init();
    var w = grafLink.words, L = grafLink.layout, size = grafLink.inbox.length;
    var written = Atomics.load(w, L.inboxWrite), read = Atomics.load(w, L.inboxRead);
    var count = Math.min((written - read) | 0, max);
    for (var i = 0; i < count; ++i) HEAPU8[into + i] = grafLink.inbox[((read + i) >>> 0) % size];
    Atomics.store(w, L.inboxRead, (read + count) | 0);
    return count;
  },

  // The audio side's rate: 0 until the page's sound has started, -1 when it never can.
  graf_web_audio_rate__deps: ['$grafLink'],
  graf_web_audio_rate: function() {
    grafLink.init();
    return Atomics.load(grafLink.words, grafLink.layout.audioRate);
  },

  // Samples written but not yet played.
  graf_web_audio_queued__deps: ['$grafLink'],
  graf_web_audio_queued: function() {
    grafLink.init();
    var w = grafLink.words, L = grafLink.layout;
    return (Atomics.load(w, L.audioWrite) - Atomics.load(w, L.audioRead)) | 0;
  },

  graf_web_audio_capacity__deps: ['$grafLink'],
  graf_web_audio_capacity: function() {
    grafLink.init();
    return grafLink.samples.length;
  },

  graf_web_audio_write__deps: ['$grafLink'],
  graf_web_audio_write: function(from, count) {
    grafLink.init();
    var w = grafLink.words, L = grafLink.layout, size = grafLink.samples.length;
    var at = Atomics.load(w, L.audioWrite);
    var source = HEAPF32.subarray(from >> 2, (from >> 2) + count);
    for (var i = 0; i < count; ++i) grafLink.samples[((at + i) >>> 0) % size] = source[i];
    Atomics.store(w, L.audioWrite, (at + count) | 0);
  },

  // Whether the audio side should wake the worker when its queue runs low.
  graf_web_audio_wanted__deps: ['$grafLink'],
  graf_web_audio_wanted: function(wanted) {
    grafLink.init();
    Atomics.store(grafLink.words, grafLink.layout.audioWanted, wanted);
  },

  // Rows [top, end) of the picture as RGBA bytes.
  graf_web_post_rows: function(top, end, pixels) {
    var bytes = HEAPU8.slice(pixels, pixels + (end - top) * 640 * 4);
    postMessage({type: 'rows', top: top, end: end, pixels: bytes.buffer}, [bytes.buffer]);
  },

  // A short note to the page: 'open', 'snapshot', 'fullscreen', 'idle' (with the inbox
  // position read so far).
  graf_web_post_note: function(what, value) {
    postMessage({type: UTF8ToString(what), value: value});
  },

  // Drive C: starts with the files the page kept, before the program looks.
  graf_web_restore_files: function(directory) {
    var dir = UTF8ToString(directory);
    FS.mkdirTree(dir);
    var files = Module['grafFiles'] || [];
    for (var i = 0; i < files.length; ++i) {
      FS.writeFile(dir + '/' + files[i].name, new Uint8Array(files[i].data));
    }
  },

  // Every file of drive C: to the page, which keeps them (and forgets any others).
  graf_web_post_files: function(directory) {
    var dir = UTF8ToString(directory);
    var files = [], transfer = [];
    FS.readdir(dir).forEach(function(name) {
      var path = dir + '/' + name;
      if (name === '.' || name === '..' || !FS.isFile(FS.stat(path).mode)) return;
      var data = FS.readFile(path).slice().buffer;
      files.push({name: name, data: data});
      transfer.push(data);
    });
    postMessage({type: 'files', files: files}, transfer);
  },

  // A file the page imported while the program runs.
  graf_web_store_file: function(directory, name, data, size) {
    FS.writeFile(UTF8ToString(directory) + '/' + UTF8ToString(name),
                 HEAPU8.slice(data, data + size));
  },
});
