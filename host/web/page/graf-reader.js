// What a screen reader is given of the screen, and the text an input method is composing.
// The worker sends the screen's lines as a reader should hear them (a chart as its texts
// and values, no bars, no cursor glyph): the whole text stays in #screenText, which the
// keys' input names as its description, and only the lines that changed go to the live
// region #spoken, so that a key is answered with its line and not with the whole screen.
'use strict';

const grafReader = (() => {
  const $ = (id) => document.getElementById(id);
  let lines = [];
  let cursor = {row: 0, column: 0};

  function show(text, cursorRow, cursorColumn) {
    const now = text.replace(/\n$/, '').split('\n');
    const changed = now.filter((line, i) => line !== lines[i] && line.trim() !== '');
    lines = now;
    cursor = {row: cursorRow, column: cursorColumn};
    $('screenText').textContent = text;
    if (changed.length) $('spoken').textContent = changed.map((line) => line.trim()).join('\n');
    place();
  }

  // The composition stands where the cursor is, in the screen's own cell size, until the
  // input method hands over its text (or gives up).
  function compose(text) {
    const shown = $('composition');
    shown.textContent = text;
    shown.hidden = !text;
    place();
  }

  function place() {
    const shown = $('composition');
    if (shown.hidden) return;
    const screen = $('screen');
    const cellWidth = screen.clientWidth / 80;
    const cellHeight = screen.clientHeight / 30;
    const row = cursor.row || 30;
    const column = cursor.column || 1;
    shown.style.left = (column - 1) * cellWidth + 'px';
    shown.style.top = (row - 1) * cellHeight + 'px';
    shown.style.height = cellHeight + 'px';
    shown.style.fontSize = cellHeight * 0.9 + 'px';
    shown.style.lineHeight = cellHeight + 'px';
  }

  return {show, compose, place};
})();
