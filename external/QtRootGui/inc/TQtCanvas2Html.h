// Stand-in for the canvas-to-HTML publisher of the Qt-based ROOT GUI library.
// Constructing it publishes the canvas; nothing else is called on it. It
// hands the canvas to the library's page engine (publishing/PagePublisher.h).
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
