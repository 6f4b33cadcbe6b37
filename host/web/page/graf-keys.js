// The keys of the page: everything typed into the screen's hidden text input goes to the
// program. Key events go by the KeyboardEvent's names; text that comes without a key
// event (an input method, an on-screen keyboard, dictation, a paste) goes as text, which
// the program types through its keyboard table.
'use strict';

// `send.key(code, key, mods, repeat)`, `send.text(text, paste)`; `running()` says whether
// the program takes keys; `leave()` moves the focus off the screen; `composing(text)`
// shows what an input method is composing ('' once it is done).
function grafKeys(input, send, running, leave, composing) {
  const isPaste = (event) =>
      (event.ctrlKey && !event.shiftKey && !event.altKey && event.code === 'KeyV') ||
      (event.shiftKey && !event.ctrlKey && !event.altKey && event.code === 'Insert');

  input.addEventListener('keydown', (event) => {
    // An input method is composing: its text comes when the composition ends.
    if (event.isComposing || event.keyCode === 229) return;
    // Once the program has ended, the keys are the page's again (Tab leaves).
    if (!running()) return;
    // F6 leaves the screen while the program runs, as it moves between a browser's panes.
    if (event.key === 'F6' && !event.ctrlKey && !event.altKey && !event.shiftKey) {
      event.preventDefault();
      leave();
      return;
    }
    // The clipboard's text comes with the paste event that follows.
    if (isPaste(event)) return;
    // Every other key is the program's: Backspace, Tab, the F keys and Ctrl combinations
    // must not act on the page, and a key that types must not type twice.
    event.preventDefault();
    const altGraph = event.getModifierState('AltGraph');
    send.key(event.code, event.key, {
      shift: event.shiftKey,
      ctrl: event.ctrlKey && !altGraph,
      alt: event.altKey && !altGraph,
      numLock: event.getModifierState('NumLock'),
    }, event.repeat);
  });

  input.addEventListener('beforeinput', (event) => {
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    event.preventDefault();
    if (!running()) return;
    switch (event.inputType) {
      case 'insertText':
      case 'insertReplacementText': {
        const text = event.data ??
            (event.dataTransfer ? event.dataTransfer.getData('text/plain') : '');
        if (text) send.text(text, false);
        break;
      }
      case 'insertLineBreak':
      case 'insertParagraph':
        send.key('Enter', 'Enter', {}, false);
        break;
      case 'deleteContentBackward':
        send.key('Backspace', 'Backspace', {}, false);
        break;
      case 'deleteContentForward':
        send.key('Delete', 'Delete', {}, false);
        break;
    }
  });

  // At rest the input holds one selected blank: a selection does not blink as a caret
  // does (a caret has the page painted twice a second, for as long as the program
  // waits), and an on-screen keyboard has something before the cursor to erase, so that
  // its Backspace is sent at all.
  const rest = () => {
    input.value = ' ';
    input.select();
  };
  input.addEventListener('focus', rest);

  // A composed word is shown while it is composed and typed when the input method hands
  // it over.
  let inComposition = false;
  input.addEventListener('compositionstart', () => (inComposition = true));
  input.addEventListener('compositionupdate', (event) => composing(event.data || ''));
  input.addEventListener('compositionend', (event) => {
    inComposition = false;
    composing('');
    if (running() && event.data) send.text(event.data, false);
    rest();
  });

  input.addEventListener('paste', (event) => {
    event.preventDefault();
    if (!running()) return;
    // The program takes the first line; a short prefix of a huge paste is enough.
    const text = (event.clipboardData ? event.clipboardData.getData('text/plain') : '')
        .split(/\r\n|\r|\n/, 1)[0].slice(0, 1024);
    if (text) send.text(text, true);
  });

  // Whatever slips through (an input method's leftovers) is not kept.
  input.addEventListener('input', () => {
    if (!inComposition) rest();
  });
}
