// Test double of the GUI library's canvas publisher, written from the
// signature the library calls only: it logs the call and writes, into the
// folder it is given, files under the names the library's own pages would
// take there, so that a test sees whether anything overwrote them.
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
