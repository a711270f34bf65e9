// Stand-in for the zoom widget of the Qt-based ROOT GUI library (libQtRootGui).
// No Qt window is opened: the zoom view lives in the page that TQtCanvas2Html
// publishes; the widget keeps the pad that view was last asked to show.
#ifndef TQtZoomPadWidget_h
#define TQtZoomPadWidget_h

#if !__has_include(<QtCore/qflags.h>)
#error "Qt 5 headers not found: add -I<Qt include dir> to ACLiC.IncludePaths in .rootrc (see README)"
#endif
#include <QtCore/qflags.h>
#include <QtCore/qnamespace.h>

class QWidget;
class TVirtualPad;

class TQtZoomPadWidget {
public:
   TQtZoomPadWidget(TVirtualPad *pad = nullptr, QWidget *parent = nullptr, const char *name = nullptr,
                    QFlags<Qt::WindowType> f = QFlags<Qt::WindowType>());
   virtual ~TQtZoomPadWidget();

   TVirtualPad *GetPad() const { return fPad; }
   /// Makes `pad` the one the zoom view shows (its picture is painted by
   /// the publisher).
   void SetPad(TVirtualPad *pad) { fPad = pad; }

private:
   TVirtualPad *fPad;
};

#endif
