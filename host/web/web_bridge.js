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

  // Whether the audio side should wake the worker when its queue runs low. The page
  // suspends its audio graph while nothing is wanted, so it hears of each change.
  graf_web_audio_wanted__deps: ['$grafLink'],
  graf_web_audio_wanted: function(wanted) {
    grafLink.init();
    var before = Atomics.exchange(grafLink.words, grafLink.layout.audioWanted, wanted);
    if (before !== wanted) postMessage({type: 'sound', value: wanted});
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

  // Drive C: starts with the files the page kept, before the program looks. `known` is
  // what the page holds of each file, so that only a change is ever sent back.
  graf_web_restore_files__deps: ['$grafLink'],
  graf_web_restore_files: function(directory) {
    var dir = UTF8ToString(directory);
    FS.mkdirTree(dir);
    grafLink.known = {};
    var files = Module['grafFiles'] || [];
    for (var i = 0; i < files.length; ++i) {
      var data = new Uint8Array(files[i].data);
      FS.writeFile(dir + '/' + files[i].name, data);
      grafLink.known[files[i].name] = data;
    }
  },

  // Each file of drive C: that differs from what the page holds goes to it, one record
  // each, and each file gone is named: the page's store then changes only there, and
  // another tab's graphs stay. Hidden names are replacements still being written.
  graf_web_post_changes__deps: ['$grafLink'],
  graf_web_post_changes: function(directory) {
    var dir = UTF8ToString(directory);
    var known = grafLink.known || (grafLink.known = {});
    var seen = {};
    FS.readdir(dir).forEach(function(name) {
      var path = dir + '/' + name;
      if (name.charAt(0) === '.' || !FS.isFile(FS.stat(path).mode)) return;
      seen[name] = true;
      var data = FS.readFile(path);
      var before = known[name];
      if (before && before.length === data.length && before.every(function(b, i) {
        return b === data[i];
      })) return;
      known[name] = data.slice();
      var copy = data.slice().buffer;
      postMessage({type: 'file', name: name, data: copy}, [copy]);
    });
    Object.keys(known).forEach(function(name) {
      if (seen[name]) return;
      delete known[name];
      postMessage({type: 'delete', name: name});
    });
  },

  // A file the page imported or another tab saved, while the program runs.
  graf_web_store_file__deps: ['$grafLink'],
  graf_web_store_file: function(directory, name, data, size) {
    var bytes = HEAPU8.slice(data, data + size);
    var fileName = UTF8ToString(name);
    FS.writeFile(UTF8ToString(directory) + '/' + fileName, bytes);
    (grafLink.known || (grafLink.known = {}))[fileName] = bytes.slice();
  },

  // What the program wrote to standard output or error ('stdout', 'stderr').
  graf_web_post_text: function(stream, utf8, size) {
    postMessage({type: 'text', stream: UTF8ToString(stream),
                 text: UTF8ToString(utf8, size)});
  },

  // The screen as text for the page's reader, and where its cursor stands (0: nowhere).
  graf_web_post_screen_text: function(utf8, size, cursorRow, cursorColumn) {
    postMessage({type: 'screenText', text: UTF8ToString(utf8, size), cursorRow: cursorRow,
                 cursorColumn: cursorColumn});
  },

  // A file the user deleted from drive C: on the page.
  graf_web_remove_file__deps: ['$grafLink'],
  graf_web_remove_file: function(directory, name) {
    var fileName = UTF8ToString(name);
    try {
      FS.unlink(UTF8ToString(directory) + '/' + fileName);
    } catch (error) {
      // Gone already: what was asked for.
    }
    if (grafLink.known) delete grafLink.known[fileName];
  },
});
