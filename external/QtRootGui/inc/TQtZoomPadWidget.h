// Stand-in for the zoom widget of the Qt-based ROOT GUI library (libQtRootGui).
// No Qt window is opened: the zoom view lives in the page that TQtCanvas2Html
// publishes, and this widget paints its pictures, one pad alone, enlarged.
#ifndef TQtZoomPadWidget_h
#define TQtZoomPadWidget_h

#if !__has_include(<QtCore/qflags.h>)
#error "Qt 5 headers not found: add -I<Qt include dir> to ACLiC.IncludePaths in .rootrc (see README)"
#endif
#include <QtCore/qflags.h>
#include <QtCore/qnamespace.h>

#include <string>

class QWidget;
class TVirtualPad;

class TQtZoomPadWidget {
public:
   TQtZoomPadWidget(TVirtualPad *pad = nullptr, QWidget *parent = nullptr, const char *name = nullptr,
                    QFlags<Qt::WindowType> f = QFlags<Qt::WindowType>());
   virtual ~TQtZoomPadWidget();

   TVirtualPad *GetPad() const { return fPad; }
   /// Makes `pad` the one the zoom view shows, without painting it (its
   /// picture was painted elsewhere).
   void SetPad(TVirtualPad *pad) { fPad = pad; }

   /// Shows `pad` in the zoom view: paints it alone at `w` x `h` into `png`
   /// (PNG bytes). False, after ROOT's Error, when nothing could be painted.
   bool Zoom(TVirtualPad *pad, unsigned int w, unsigned int h, std::string &png);

private:
   TVirtualPad *fPad;
};

#endif
