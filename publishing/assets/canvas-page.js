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
  var liveView = window.drawListLive;
  // A view that cannot be drawn live says so under the picture it keeps.
  function sayFailed(view, which, what) {
    var note = view.parentNode.querySelector('p.not-live[data-view="' + which + '"]');
    if (!note) {
      note = document.createElement('p');
      note.className = 'not-live';
      note.setAttribute('data-view', which);
      note.setAttribute('role', 'status');
      view.insertAdjacentElement('afterend', note);
    }
    note.textContent = (which === 'ratio' ? 'The ratio view cannot be drawn here: ' : 'This pad cannot be drawn live here, so it is shown as its picture: ') + what;
    showNotes(view);
  }
  function fail(view, what) {
    view.setAttribute('data-live', 'failed');
    if (window.console) console.warn('pad drawn as a picture only: ' + what);
    sayFailed(view, 'pad', String(what));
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
      var obj;
      try {
        obj = liveView ? liveView.prepare(JSROOT.parse(json)) : JSROOT.parse(json);
      } catch (e) {
        return fail(view, e);
      }
      var div = document.createElement('div');
      div.className = 'live';
      // Below a ratio view drawn first, which covers it.
      view.insertBefore(div, view.querySelector('.live.ratio'));
      JSROOT.draw(div, obj, '').then(function (painter) {
        if (liveView) liveView.finish(painter);
        view.classList.add('drawn');
        view.setAttribute('data-live', 'drawn');
        div.qtPainter = painter;
        showNotes(view);
      }, function (e) { div.remove(); fail(view, e); });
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
    view.parentNode.querySelectorAll('p.not-live').forEach(function (p) {
      p.hidden = p.getAttribute('data-view') !== which;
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
      sayFailed(view, 'ratio', String(what));
    };
    var script = document.createElement('script');
    script.src = src;
    script.onerror = function () { failRatio('no data ' + src); };
    script.onload = function () {
      var json = window.QtRootGuiRatios && window.QtRootGuiRatios[n];
      if (!json) return failRatio('no data in ' + src);
      var obj;
      try {
        obj = JSROOT.parse(json);
      } catch (e) {
        return failRatio(e);
      }
      var live = document.createElement('div');
      live.className = 'live ratio';
      view.appendChild(live);
      var option = section.getAttribute('data-ratio-option') || '';
      // The factors the caption's table of files gives, by the runs' labels.
      var scaleOf = function (label) {
        var rows = section.querySelectorAll('.caption table.files tr[data-scale]');
        for (var i = 0; i < rows.length; i++)
          if (rows[i].getAttribute('data-label') === label) return rows[i].getAttribute('data-scale');
        return null;
      };
      var drawn = liveView ? liveView.drawRatio(live, obj, option, scaleOf) : JSROOT.draw(live, obj, option);
      drawn.then(function (painter) {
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
  // How many entries of the history this page's pad views lie above its
  // canvas: Esc goes back that far, so that Back after it leaves the page.
  // A pad opened by a link from elsewhere, and the pads reached from it, have
  // no canvas entry below them (-1): Esc shows the canvas in their place.
  function depth() {
    return history.state && typeof history.state.drawListDepth === 'number' ? history.state.drawListDepth : null;
  }
  var below = 0;
  function note(fresh) {
    var d = depth();
    if (d === null) {
      d = !current() ? 0 : fresh || below < 0 ? -1 : below + 1;
      history.replaceState(Object.assign({}, history.state, { drawListDepth: d }), '');
    }
    below = d;
  }
  function show(e) {
    note(!e);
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
  document.addEventListener('keydown', function (e) {
    if (e.altKey || e.ctrlKey || e.metaKey || e.shiftKey || e.defaultPrevented) return;
    // The find box and its list keep their own keys (arrows move the caret).
    if (e.target.closest && e.target.closest('.finder')) return;
    var n = current();
    var i = numbers.indexOf(n);
    if (e.key === 'Escape' && n) {
      var d = depth();
      if (d > 0) history.go(-d);
      else location.replace('#canvas');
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
