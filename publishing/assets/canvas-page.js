(function () {
  'use strict';
  var sections = Array.prototype.slice.call(document.querySelectorAll('section.zoom'));
  var numbers = sections.map(function (s) { return s.getAttribute('data-pad'); });
  var state = {};
  // The browser drops the focus when it follows a link to a pad, so the
  // element that opened it is the one focused last on the canvas.
  var last = null, opener = null, canvasFocus = null;
  document.addEventListener('focusin', function (e) { if (!current()) canvasFocus = e.target; });
  function current() {
    var m = /^#pad(\d+)$/.exec(location.hash);
    return m && numbers.indexOf(m[1]) >= 0 ? m[1] : null;
  }
  function fail(view, what) {
    view.setAttribute('data-live', 'failed');
    if (window.console) console.warn('pad drawn as a picture only: ' + what);
  }
  function draw(n) {
    var section = document.getElementById('pad' + n);
    var view = section && section.querySelector('.view');
    var src = section && section.getAttribute('data-json');
    if (!view || !src || !window.JSROOT || state[n]) return;
    state[n] = true;
    view.setAttribute('data-live', 'loading');
    var script = document.createElement('script');
    script.src = src;
    script.onerror = function () { fail(view, 'no data ' + src); };
    script.onload = function () {
      var json = window.QtRootGuiPads && window.QtRootGuiPads[n];
      if (!json) return fail(view, 'no data in ' + src);
      var live = document.createElement('div');
      live.className = 'live';
      // Below a ratio view drawn first, which covers it.
      view.insertBefore(live, view.querySelector('.live.ratio'));
      JSROOT.draw(live, JSROOT.parse(json), '').then(function (painter) {
        view.classList.add('drawn');
        view.setAttribute('data-live', 'drawn');
        live.qtPainter = painter;
        showNotes(view);
      }, function (e) { live.remove(); fail(view, e); });
    };
    document.head.appendChild(script);
  }
  // A live drawing of merged bins says so while it is the view.
  function showNotes(view) {
    var which = view.getAttribute('data-view') === 'ratio' ? 'ratio' : 'pad';
    var drawn = view.getAttribute(which === 'ratio' ? 'data-ratio-live' : 'data-live') === 'drawn';
    view.parentNode.querySelectorAll('p.coarser').forEach(function (p) {
      p.hidden = !drawn || p.getAttribute('data-view') !== which;
    });
  }
  // The ratio view: a second drawing over the pad's, from its own data script.
  function drawRatio(n, on) {
    var section = document.getElementById('pad' + n);
    var view = section && section.querySelector('.view');
    var src = section && section.getAttribute('data-ratio');
    if (!view || !src || !window.JSROOT) return;
    var shown = view.querySelector('.live.ratio');
    view.setAttribute('data-view', on ? 'ratio' : 'pad');
    if (shown) shown.hidden = !on;
    // The picture stays the view until a drawing lies over it.
    var drawnPad = view.getAttribute('data-live') === 'drawn';
    var drawnRatio = view.getAttribute('data-ratio-live') === 'drawn';
    view.classList.toggle('drawn', on ? drawnRatio || drawnPad : drawnPad);
    showNotes(view);
    if (!on || shown || view.getAttribute('data-ratio-live') === 'loading') return;
    view.setAttribute('data-ratio-live', 'loading');
    var failRatio = function (what) {
      view.setAttribute('data-ratio-live', 'failed');
      if (window.console) console.warn('no ratio view: ' + what);
    };
    var script = document.createElement('script');
    script.src = src;
    script.onerror = function () { failRatio('no data ' + src); };
    script.onload = function () {
      var json = window.QtRootGuiRatios && window.QtRootGuiRatios[n];
      if (!json) return failRatio('no data in ' + src);
      var live = document.createElement('div');
      live.className = 'live ratio';
      view.appendChild(live);
      JSROOT.draw(live, JSROOT.parse(json), section.getAttribute('data-ratio-option') || '').then(function (painter) {
        live.qtPainter = painter;
        view.setAttribute('data-ratio-live', 'drawn');
        live.hidden = view.getAttribute('data-view') !== 'ratio';
        if (!live.hidden) view.classList.add('drawn');
        showNotes(view);
      }, function (e) { live.remove(); failRatio(e); });
    };
    document.head.appendChild(script);
  }
  if (window.JSROOT) {
    document.querySelectorAll('section.zoom[data-ratio]').forEach(function (section) {
      var n = section.getAttribute('data-pad');
      var box = section.querySelector('input.ratio');
      if (!box) return;
      box.closest('.ratio-switch').hidden = false;
      box.addEventListener('change', function () { drawRatio(n, box.checked); });
    });
  }
  function show() {
    var n = current();
    var active = document.activeElement;
    if (n) {
      draw(n);
      if (!last) opener = canvasFocus;
      last = n;
      var section = document.getElementById('pad' + n);
      var back = section.querySelector('a.back');
      if (back && !section.contains(active)) back.focus({ preventScroll: true });
    } else if (last) {
      // Back on the canvas, the keys go on from the find box or list that
      // opened the pad, or else from the area of the pad just left.
      var to = opener && opener.isConnected && opener.closest('.finder') ? opener : document.getElementById('area' + last);
      last = opener = null;
      if (to && (active === document.body || active.closest('section.zoom'))) to.focus();
    }
  }
  if (window.JSROOT) {
    // The arrows go from pad to pad; JSROOT's own keys would zoom at the same time.
    JSROOT.settings.HandleKeys = false;
    // JSROOT's own SVG LaTeX draws ROOT's "#" syntax. A text with a backslash would
    // make JSROOT load MathJax, from beside the folder or from the network,
    // whatever its Latex setting: every text is drawn by the SVG LaTeX, so the
    // page needs nothing from outside its folder.
    JSROOT.settings.Latex = JSROOT.constants.Latex.Normal;
    var painter = JSROOT.ObjectPainter && JSROOT.ObjectPainter.prototype;
    if (painter && painter.drawText) {
      var drawText = painter.drawText;
      painter.drawText = function (arg) {
        if (arg) {
          arg.nomathjax = true;
          // ROOT draws a text with a backslash as TMathText: \sigma is a
          // sigma, \( and \) only delimit; JSROOT's LaTeX says #sigma.
          if (typeof arg.text === 'string' && arg.text.indexOf('\\') >= 0)
            arg.text = arg.text.replace(/\\[()]/g, '').replace(/\\([A-Za-z]+)/g, '#$1');
        }
        return drawText.call(this, arg);
      };
    }
  }
  document.addEventListener('keydown', function (e) {
    if (e.altKey || e.ctrlKey || e.metaKey || e.shiftKey || e.defaultPrevented) return;
    // The find box and its list keep their own keys (arrows move the caret).
    if (e.target.closest && e.target.closest('.finder')) return;
    var n = current();
    var i = numbers.indexOf(n);
    if (e.key === 'Escape' && n) {
      location.hash = '#canvas';
    } else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      if (!numbers.length) return;
      var step = e.key === 'ArrowRight' ? 1 : -1;
      var next = i < 0 ? (step > 0 ? 0 : numbers.length - 1) : (i + step + numbers.length) % numbers.length;
      location.hash = '#pad' + numbers[next];
    } else {
      return;
    }
    e.preventDefault();
  });
  document.querySelectorAll('.keys').forEach(function (k) { k.hidden = false; });
  window.addEventListener('hashchange', show);
  show();
})();
