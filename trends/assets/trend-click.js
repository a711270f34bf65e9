// A trend page's live pads: a click on a run's point opens that run's
// comparison against the reference, or, for a run without one, says under
// the pad the command that makes it. window.drawListTrendRuns, written with
// this script, gives every run's path by its number and the
// comparisons made. Added to the drawing through window.drawListLive.finish,
// which the page calls after drawing each pad.
(function () {
  'use strict';
  var live = window.drawListLive, runs = window.drawListTrendRuns;
  if (!live || !runs) return;
  function quoted(s) {
    return /^[\w.\/:@%+=,-]+$/.test(s) ? s : "'" + String(s).replace(/'/g, "'\\''") + "'";
  }
  function say(section, run) {
    var note = section.querySelector('p.trend-comparison');
    if (!note) {
      note = document.createElement('p');
      note.className = 'trend-comparison';
      note.setAttribute('role', 'status');
      var view = section.querySelector('.view');
      view.insertAdjacentElement('afterend', note);
    }
    var folder = runs.folder.replace(/\/$/, '') + '/compare-run-' + run;
    var command = ['drawlist-compare', runs.reference, runs.paths[run], '--out', folder, '--tests', 'ks,chi2,norm']
      .map(quoted).join(' ');
    note.textContent = 'Run ' + run + ' has no comparison against the reference here; make it with: ';
    var code = document.createElement('code');
    code.textContent = command;
    note.appendChild(code);
  }
  // `info`: JSROOT's description of the point clicked (its graph and index).
  function clicked(section, info) {
    var graph = info && info.obj;
    if (!section || !graph || graph._typename !== 'TGraphErrors' || !graph.fX || !(info.bin >= 0)) return false;
    var run = String(Math.round(graph.fX[info.bin]));
    if (!Object.prototype.hasOwnProperty.call(runs.paths, run)) return false;
    var link = runs.compared[run];
    if (link) location.href = link;
    else say(section, run);
    return true;
  }
  var finish = live.finish;
  live.finish = function (painter) {
    var result = finish.apply(this, arguments);
    var dom = painter && painter.selectDom && painter.selectDom().node();
    var section = dom && dom.closest && dom.closest('section.zoom');
    if (section && painter.configureUserClickHandler)
      painter.configureUserClickHandler(function (info) { return clicked(section, info); });
    return result;
  };
})();
