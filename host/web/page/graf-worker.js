// The program's Web Worker: waits for the page's start message, then loads the program,
// which runs to its end in this worker and blocks on the memory shared with the page.
'use strict';

self.onmessage = (event) => {
  const message = event.data;
  if (message.type !== 'start') return;
  self.onmessage = null;
  self.Module = {
    grafShared: message.shared,
    grafLayout: message.layout,
    grafFiles: message.files,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onExit: (status) => postMessage({type: 'end', status: status}),
    onAbort: (what) => postMessage({type: 'end', status: -1, reason: String(what)}),
  };
  importScripts('graf.js');
};
