// The page's controls for drive C:: the list of its files, Import, Download and Delete.
// The files themselves are kept by graf-drive.js; the program hears of an import or a
// deletion through `hooks.send` and `hooks.remove`.
'use strict';

function grafDriveFiles(hooks) {
  const $ = (id) => document.getElementById(id);
  const select = $('fileList');

  // A name the program can open: at most 8 characters before the point and 3 after.
  function importName(fileName) {
    const lower = fileName.toLowerCase();
    const point = lower.lastIndexOf('.');
    const base = point > 0 ? lower.slice(0, point) : lower;
    const extension = point > 0 ? lower.slice(point + 1) : '';
    return base.slice(0, 8) + (extension ? '.' + extension.slice(0, 3) : '');
  }

  // Why `data` is no graph the program could load, or '' where it may be one: a graph
  // file's first line is its count of columns, a whole number of at least 1.
  function notAGraph(name, data) {
    if (!name.endsWith('.grf')) return 'the program loads graph files only, named NAME.grf';
    const first = new TextDecoder('latin1').decode(data.subarray(0, 64)).split(/\r\n|\r|\n/)[0];
    const count = Number(first.trim());
    if (!/^ *\+?[0-9]+(\.0*)? *$/.test(first) || !(count >= 1)) {
      return 'it is not a graph file (its first line must be the number of columns)';
    }
    return '';
  }

  function list() {
    const chosen = select.value;
    const names = [...grafDrive.files.keys()].sort();
    select.replaceChildren(...names.map(
        (name) => new Option(name + (grafDrive.refused.has(name) ? ' (not kept)' : ''), name)));
    if (names.includes(chosen)) select.value = chosen;
    select.disabled = names.length === 0;
    $('download').disabled = names.length === 0;
    $('delete').disabled = names.length === 0;
    if (names.length === 0) select.replaceChildren(new Option('drive C: is empty', ''));
  }

  // A file the program wrote goes to the store on its own; a refusal is told, naming it.
  async function keep(name, data) {
    try {
      await grafDrive.save(name, data);
      hooks.saved();
    } catch (error) {
      hooks.warn(name + ' could not be kept in this browser (' + (error.name || error.message) +
                 '): it is lost when this page closes. Choose it under Download to keep a copy.');
    }
    list();
  }

  async function importFiles(files) {
    hooks.clearProblems();
    for (const file of files) {
      const name = importName(file.name);
      if (!/^[^\/\\\x00-\x1f.][^\/\\\x00-\x1f]{0,11}$/.test(name)) {
        hooks.warn(file.name + ' was not imported: the program cannot name it.');
        continue;
      }
      if (file.size > hooks.maxBytes) {
        hooks.warn(file.name + ' was not imported: it has ' + Math.ceil(file.size / 1024) +
                   ' KB, and drive C: takes files of up to ' + Math.floor(hooks.maxBytes / 1024) +
                   ' KB.');
        continue;
      }
      const data = new Uint8Array(await file.arrayBuffer());
      const why = notAGraph(name, data);
      if (why) {
        hooks.warn(file.name + ' was not imported: ' + why + '.');
        continue;
      }
      if (name !== file.name.toLowerCase()) {
        hooks.warn(file.name + ' is imported as ' + name +
                   ': the program\'s names have at most 8 characters and an extension of 3.');
      }
      hooks.send(name, data);
      await keep(name, data);
    }
  }

  $('import').addEventListener('click', () => $('importFile').click());
  $('importFile').addEventListener('change', async (event) => {
    await importFiles(event.target.files);
    event.target.value = '';
    hooks.done();
  });
  $('download').addEventListener('click', () => {
    const name = select.value;
    const data = grafDrive.files.get(name);
    if (data) grafDownload(name, new Blob([data]));
    hooks.done();
  });
  $('delete').addEventListener('click', async () => {
    const name = select.value;
    if (!grafDrive.files.has(name)) return;
    if (!confirm('Delete ' + name + ' from drive C:? It cannot be brought back.')) return;
    hooks.remove(name);
    try {
      await grafDrive.remove(name);
    } catch (error) {
      hooks.warn(name + ' could not be deleted from this browser\'s storage (' +
                 (error.name || error.message) + ').');
    }
    list();
    hooks.done();
  });

  return {list, keep};
}

// Hands `blob` to the browser as a download named `name`.
function grafDownload(name, blob) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
