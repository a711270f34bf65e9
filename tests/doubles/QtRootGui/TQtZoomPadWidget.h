// Test double of the GUI library's zoom widget, written from the signature
// the library calls only. Each construction is logged (see QtRootGuiDouble.cxx).
#ifndef TQtZoomPadWidget_h
#define TQtZoomPadWidget_h

#include <QtCore/qflags.h>
#include <QtCore/qnamespace.h>

class QWidget;
class TVirtualPad;

class TQtZoomPadWidget {
public:
   TQtZoomPadWidget(TVirtualPad *pad = nullptr, QWidget *parent = nullptr, const char *name = nullptr,
                    QFlags<Qt::WindowType> f = QFlags<Qt::WindowType>());
   virtual ~TQtZoomPadWidget();
};

#endif
