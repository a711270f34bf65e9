// Stand-in for the canvas-to-HTML publisher of the Qt-based ROOT GUI library.
// Constructing it publishes the canvas; nothing else is called on it.
//
// Into `folder` go, for a canvas whose name gives the file stem S (see
// TQtFileStem.h):
//   S.html                      the page: the canvas picture, each pad a link to its zoom view
//   S.files/genXXXXXX/canvas.png  the whole canvas, width x height
//   S.files/genXXXXXX/pad<N>.png  pad N alone, enlarged to width x height (pads with content)
//   S.files/genXXXXXX/pad<N>.js   pad N's ROOT JSON, for JSROOT
// Each publication writes a new generation folder and then renames the page,
// which names it, into place, so the page and its files change together.
// Publishing a canvas of the same name again replaces these; the generation
// the page replaced is kept, older ones are removed; nothing else is touched.
#ifndef TQtCanvas2Html_h
#define TQtCanvas2Html_h

class TVirtualPad;
class TQtZoomPadWidget;

class TQtCanvas2Html {
public:
   TQtCanvas2Html(TVirtualPad *canvas, unsigned int width, unsigned int height, const char *folder,
                  TQtZoomPadWidget *zoomer);
   virtual ~TQtCanvas2Html();
};

#endif
