// The screen's size on the page. As large as the stage allows, keeping its aspect; at a
// whole number of device pixels per screen pixel where that loses little, so that every
// pixel is square and crisp, else scaled smoothly, so that no row of a glyph is dropped.
// On a phone the stage is what the soft keyboard leaves (visualViewport): the touch keys
// stay above the keyboard, and the page's buttons give way while it is up.
'use strict';

function grafLayout(canvas, stage) {
  // The room the focus ring takes around the screen, so that the window's edge never cuts it.
  const RING_PX = 6;
  // The least share of the fitting size a crisp scale must keep to be chosen.
  const CRISP_SHARE = 0.75;
  const viewport = window.visualViewport;
  // A phone held upright: the touch keys right under the screen, not at the page's foot.
  const upright = matchMedia('(any-pointer: coarse) and (orientation: portrait)');

  function fit() {
    if (viewport) {
      // The soft keyboard covers the bottom of the layout viewport; the page keeps to
      // what is left of it.
      document.body.style.height = viewport.height + 'px';
      document.body.classList.toggle('keyboard', viewport.height < window.innerHeight * 0.8);
    }
    stage.style.flex = '';
    const ratio = window.devicePixelRatio || 1;
    const fits = Math.max(0, Math.min((stage.clientWidth - 2 * RING_PX) / 640,
                                      (stage.clientHeight - 2 * RING_PX) / 480));
    const whole = Math.floor(fits * ratio);
    const crisp = whole >= 1 && whole / ratio >= fits * CRISP_SHARE;
    const scale = crisp ? whole / ratio : fits;
    canvas.style.width = 640 * scale + 'px';
    canvas.style.height = 480 * scale + 'px';
    canvas.classList.toggle('smooth', !crisp);
    if (upright.matches) stage.style.flex = '0 0 ' + (480 * scale + 2 * RING_PX) + 'px';
    grafReader.place();
  }

  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  if (viewport) viewport.addEventListener('resize', fit);
  fit();
  return fit;
}
