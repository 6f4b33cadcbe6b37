// The program's Web Worker: waits for the page's start message, then loads the program,
// which runs to its end in this worker and blocks on the memory shared with the page.
// A program that cannot be loaded is told to the page in plain words.
'use strict';

function failed(reason) {
  postMessage({type: 'failed', reason});
}

// The program's .wasm, fetched here so that a missing or broken file is named.
function instantiateWasm(imports, receive) {
  // Revalidated on every start: a host without Cache-Control must not leave a returning
  // visitor on an old program.
  fetch('graf.wasm', {cache: 'no-cache'})
      .then((response) => {
        if (!response.ok) {
          throw new Error('graf.wasm could not be loaded (HTTP ' + response.status + ')');
        }
        return response.arrayBuffer();
      }, (error) => {
        throw new Error('graf.wasm could not be loaded (' + error.message + ')');
      })
      .then((bytes) => WebAssembly.instantiate(bytes, imports).catch((error) => {
        throw new Error('graf.wasm could not be compiled: ' + error.message);
      }))
      .then((result) => receive(result.instance, result.module))
      .catch((error) => failed(error.message + '.'));
  return {};
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.type !== 'start') return;
  self.onmessage = null;
  self.Module = {
    grafShared: message.shared,
    grafLayout: message.layout,
    grafFiles: message.files,
    instantiateWasm,
    print: (text) => postMessage({type: 'text', stream: 'stdout', text: text + '\n'}),
    printErr: (text) => postMessage({type: 'text', stream: 'stderr', text: text + '\n'}),
    onExit: (status) => postMessage({type: 'end', status: status}),
    onAbort: (what) => postMessage({type: 'end', status: -1, reason: String(what)}),
  };
  try {
    importScripts('graf.js');
  } catch (error) {
    failed('graf.js could not be loaded (' + error.message + ').');
  }
};
