// What a live view needs beyond JSROOT's own drawing of the data: the
// settings a pad drawn alone lacks, the objects made ready to draw as the
// picture shows them, and after drawing the names of the runs in the hover
// texts. Used by canvas-page.js as window.drawListLive.
(function () {
  'use strict';
  if (!window.JSROOT) return;
  var J = window.JSROOT;
  // The arrows go from pad to pad; JSROOT's own keys would zoom at the same time.
  J.settings.HandleKeys = false;
  // The tool bar would lie over the x axis's labels; its commands stay in
  // the context menu (right click), a double click unzooms.
  J.settings.ToolBar = false;
  // JSROOT's own SVG LaTeX draws ROOT's "#" syntax. A text with a backslash would
  // make JSROOT load MathJax, from beside the folder or from the network,
  // whatever its Latex setting: every text is drawn by the SVG LaTeX, so the
  // page needs nothing from outside its folder.
  J.settings.Latex = J.constants.Latex.Normal;
  var proto = J.ObjectPainter && J.ObjectPainter.prototype;
  if (proto) {
    if (proto.drawText) {
      var drawText = proto.drawText;
      proto.drawText = function (arg) {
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

  function isA(o, type) { return o && typeof o === 'object' && o._typename === type; }
  function list(o) { return o && o.arr ? o.arr : []; }
  function each(o, seen, f) {
    if (!o || typeof o !== 'object' || seen.has(o)) return;
    seen.add(o);
    f(o);
    for (var k in o) if (Object.prototype.hasOwnProperty.call(o, k)) each(o[k], seen, f);
  }
  var paveTexts = { TPaveText: 1, TPaveStats: 1, TPavesText: 1, TDiamond: 1 };
  // Keeps an NDC box [a, b] inside the pad, its border too.
  function inside(box, a, b) {
    var m = 0.01, lo = Math.min(box[a], box[b]), hi = Math.max(box[a], box[b]);
    if (lo < m) { hi = Math.min(1 - m, hi + m - lo); lo = m; }
    if (hi > 1 - m) { lo = Math.max(m, lo - (hi - 1 + m)); hi = 1 - m; }
    box[a] = lo;
    box[b] = hi;
  }

  // The objects as JSROOT should draw them, changed in place before drawing.
  function prepare(obj) {
    var seen = new Set();
    each(obj, seen, function (o) {
      // A box of text without its list of lines (a copy ROOT made member by
      // member) stops JSROOT's drawing of the whole pad.
      if (paveTexts[o._typename] && !o.fLines) o.fLines = J.create('TList');
      // A legend of many runs would reach past the pad's top and lose its
      // first entries: kept inside, its entries shrink to fit.
      if (isA(o, 'TLegend') && 'fY1NDC' in o) {
        inside(o, 'fX1NDC', 'fX2NDC');
        inside(o, 'fY1NDC', 'fY2NDC');
      }
    });
    if (!isA(obj, 'TPad')) return obj;
    // Drawn as the canvas it is on the page: a pad drawn alone has no canvas
    // painter, which holds the permission and the layer of JSROOT's hover
    // texts, so that none would show.
    obj = Object.assign(J.create('TCanvas'), obj, { _typename: 'TCanvas' });
    // The statistics boxes of a stack's histograms: ROOT paints them with
    // each histogram, JSROOT draws none for a stack. Drawn from the lines
    // ROOT wrote in them, as the picture shows them.
    var prims = obj.fPrimitives;
    list(prims).slice().forEach(function (p) {
      if (!isA(p, 'THStack')) return;
      list(p.fHists).forEach(function (h) {
        var funcs = h.fFunctions;
        list(funcs).slice().forEach(function (f, i) {
          if (!isA(f, 'TPaveStats') || !list(f.fLines).length) return;
          var box = Object.assign({}, f, { _typename: 'TPaveText', fName: 'stats of ' + h.fName });
          funcs.arr.splice(i, 1);
          if (funcs.opt) funcs.opt.splice(i, 1);
          prims.arr.push(box);
          if (prims.opt) prims.opt.push('');
        });
      });
    });
    return obj;
  }

  // The label each legend of the drawing gives its objects.
  function legendLabels(pp) {
    var labels = new Map();
    pp.forEachPainterInPad(function (p) {
      var o = p.getObject && p.getObject();
      if (isA(o, 'TLegend'))
        list(o.fPrimitives).forEach(function (e) { if (e.fObject && e.fLabel) labels.set(e.fObject, e.fLabel); });
    });
    return labels;
  }

  // After drawing: the hover text of each overlaid histogram names its run as
  // the legend labels it, and says the bin's error beside its content.
  function finish(painter, labelOf) {
    var pp = painter && (painter.getPadPainter && painter.getPadPainter() || painter);
    if (!pp || !pp.forEachPainterInPad) return;
    // JSROOT follows the mouse over the drawn bins only: over the frame's
    // empty parts (a 1-D histogram of markers is nearly all empty) the same
    // hover texts are asked for. Listened to on the drawing's element, which
    // stays whatever JSROOT redraws inside it.
    var dom = pp.selectDom && pp.selectDom().node();
    if (dom && !dom.$drawListHover) {
      dom.$drawListHover = true;
      var onFrame = false;
      dom.addEventListener('mousemove', function (e) {
        var fp = pp.getFramePainter && pp.getFramePainter();
        var frame = fp && fp.getG && fp.getG();
        if (!frame || frame.empty() || !fp.processFrameTooltipEvent) return;
        var over = e.target === frame.selectChild('path').node();
        if (over) fp.processFrameTooltipEvent({ handler: true, touch: false }, e);
        else if (onFrame && !frame.selectChild('.main_layer').node().contains(e.target)) fp.processFrameTooltipEvent(null, e);
        onFrame = over;
      });
    }
    var labels = legendLabels(pp);
    pp.forEachPainterInPad(function (p) {
      var h = p.getHisto && p.getHisto();
      if (!h || !p.getBinTooltips || p.$drawListTips) return;
      var label = labels.get(h) || (labelOf && labelOf(h));
      if (label) p.getObjectHint = function () { return label; };
      p.$drawListTips = true;
      var tips = p.getBinTooltips;
      p.getBinTooltips = function () {
        var lines = tips.apply(this, arguments);
        if (!Array.isArray(lines) || lines.some(function (l) { return /^error/.test(l); })) return lines;
        var histo = this.getHisto(), bin;
        if (arguments.length === 1) bin = arguments[0] + 1;
        else if (arguments.length === 2 && histo.getBin) bin = histo.getBin(arguments[0] + 1, arguments[1] + 1);
        if (bin !== undefined && histo.getBinError) {
          var err = histo.getBinError(bin);
          if (Number.isFinite(err)) lines.push('error = ' + Number(err.toPrecision(4)));
        }
        return lines;
      };
    });
  }

  // The ratio view, a stack of each run's ratio to the first: its y axis
  // named as its histograms name it ("ratio to <first>"), and for 1-D a
  // legend of the runs, each labelled as the pad's legend labels it, with the
  // factor the pad scaled it by.
  // `scaleOf(label)`, when given, says by how much the pad scaled a run.
  function drawRatio(dom, stack, option, scaleOf) {
    prepare(stack);
    var hists = list(stack.fHists);
    var yTitle = hists.length && hists[0].fYaxis ? hists[0].fYaxis.fTitle : '';
    // Each ratio is titled "<run> / <first run>", its y axis "ratio to <first run>".
    var first = ' / ' + String(yTitle).replace(/^ratio to /, '');
    var label = function (h) {
      var t = String(h.fTitle || h.fName);
      return t.length > first.length && t.slice(-first.length) === first ? t.slice(0, -first.length) : t;
    };
    var oneD = hists.length && hists[0]._typename.indexOf('TH1') === 0;
    return J.draw(dom, stack, option).then(function (painter) {
      var pp = painter.getPadPainter ? painter.getPadPainter() : null;
      var main = pp && pp.getMainPainter();
      var axes = main && main.getHisto && main.getHisto();
      var done = Promise.resolve();
      if (axes && yTitle && !axes.fYaxis.fTitle) {
        axes.fYaxis.fTitle = yTitle;
        axes.fYaxis.fTitleOffset = axes.fYaxis.fTitleOffset || 1;
        done = pp.redrawPad();
      }
      if (oneD) {
        var legend = J.create('TLegend');
        var height = Math.min(0.06 * hists.length + 0.02, 0.75);
        Object.assign(legend, { fX1NDC: 0.62, fX2NDC: 0.89, fY1NDC: 0.89 - height, fY2NDC: 0.89, fName: 'runs',
          fBorderSize: 1, fFillColor: 0, fFillStyle: 1001, fTextFont: 42, fTextSize: 0, fNColumns: 1 });
        hists.forEach(function (h) {
          var e = J.create('TLegendEntry');
          var scale = scaleOf && scaleOf(label(h));
          Object.assign(e, { fObject: h, fLabel: label(h) + (scale ? ' (scaled ' + scale + ')' : ''), fOption: 'lp',
            fLineColor: h.fLineColor, fLineStyle: h.fLineStyle, fLineWidth: h.fLineWidth,
            fMarkerColor: h.fMarkerColor, fMarkerStyle: h.fMarkerStyle, fMarkerSize: h.fMarkerSize,
            fFillColor: 0, fFillStyle: 0, fTextColor: 1, fTextFont: 42, fTextSize: 0, fTextAlign: 12 });
          legend.fPrimitives.Add(e, '');
        });
        done = done.then(function () { return J.draw(dom, legend, ''); });
      }
      return done.then(function () {
        finish(painter, label);
        return painter;
      });
    });
  }

  window.drawListLive = { prepare: prepare, finish: finish, drawRatio: drawRatio };
})();
