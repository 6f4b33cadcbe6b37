// Drive C: of the page: the files the program sees, kept in IndexedDB one record per
// file (its name the key), so that a graph saved in one tab never takes another's away.
// Other open tabs hear of every change on a BroadcastChannel and take it into their copy.
'use strict';

const grafDrive = (() => {
  const files = new Map();  // name -> Uint8Array: this page's copy, refused writes too
  const refused = new Set();
  const channel = window.BroadcastChannel ? new BroadcastChannel('graf-drive-c') : null;
  let database = null;
  let askedToPersist = false;

  function openStore() {
    if (database) return database;
    database = new Promise((resolve, reject) => {
      const request = indexedDB.open('graf', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('c');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    database.catch(() => (database = null));
    return database;
  }

  // One transaction; settles when it is complete, and fails on abort as on error: a quota
  // refusal aborts the transaction without an error event on it.
  async function change(mode, act) {
    const db = await openStore();
    return new Promise((resolve, reject) => {
      const transaction = db.transaction('c', mode);
      const result = act(transaction.objectStore('c'));
      transaction.oncomplete = () => resolve(result && result.result);
      transaction.onabort = () => reject(transaction.error || new Error('the write was aborted'));
      transaction.onerror = () => {};
    });
  }

  async function load() {
    files.clear();
    refused.clear();
    const db = await openStore();
    await new Promise((resolve, reject) => {
      const request = db.transaction('c').objectStore('c').openCursor();
      request.onsuccess = () => {
        const cursor = request.result;
        if (!cursor) return resolve();
        files.set(cursor.key, new Uint8Array(cursor.value));
        cursor.continue();
      };
      request.onerror = () => reject(request.error);
    });
  }

  // Stores one file. Resolves once it is kept; rejects with the reason when the browser
  // refuses, and the file stays in this page's copy for Download.
  async function save(name, data) {
    files.set(name, data);
    try {
      await change('readwrite', (store) => store.put(data.slice().buffer, name));
    } catch (error) {
      refused.add(name);
      throw error;
    }
    refused.delete(name);
    if (channel) channel.postMessage({type: 'file', name});
    if (!askedToPersist && navigator.storage && navigator.storage.persist) {
      askedToPersist = true;
      navigator.storage.persist().catch(() => {});
    }
  }

  async function remove(name) {
    files.delete(name);
    refused.delete(name);
    await change('readwrite', (store) => store.delete(name));
    if (channel) channel.postMessage({type: 'delete', name});
  }

  // `onChange(name, data)` hears of another tab's change (data null for a deletion) once
  // this page's copy has it.
  function listen(onChange) {
    if (!channel) return;
    channel.onmessage = async (event) => {
      const {type, name} = event.data || {};
      if (typeof name !== 'string') return;
      if (type === 'delete') {
        files.delete(name);
        onChange(name, null);
        return;
      }
      const data = await change('readonly', (store) => store.get(name)).catch(() => null);
      if (!data) return;
      const bytes = new Uint8Array(data);
      files.set(name, bytes);
      onChange(name, bytes);
    };
  }

  return {files, refused, load, save, remove, listen};
})();
