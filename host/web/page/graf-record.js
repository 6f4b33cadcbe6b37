// The Record button: every run keeps its key log, and the button downloads it, so far or
// whole. Pressed while the run goes on, it also downloads the whole log when the run ends.
// A log replays on Linux: graf --replay graf-session.keys (--gif for a moving picture).
'use strict';

const grafRecord = (() => {
  let text = '';
  let wanted = false;
  let ended = false;
  const button = document.getElementById('record');

  function save() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
    link.download = 'graf-session.keys';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  button.addEventListener('click', () => {
    save();
    wanted = !ended;
    button.setAttribute('aria-pressed', String(wanted));
    // As after the other buttons, the keys go back to the screen.
    document.getElementById('keys').focus();
  });

  return {
    // A new run: a new log.
    reset() {
      text = '';
      wanted = false;
      ended = false;
      button.setAttribute('aria-pressed', 'false');
    },
    add(line) { text += line; },
    ended() {
      ended = true;
      if (wanted) save();
      wanted = false;
      button.setAttribute('aria-pressed', 'false');
    },
  };
})();
