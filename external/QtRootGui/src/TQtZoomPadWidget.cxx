#include "../inc/TQtZoomPadWidget.h"

#include "../inc/TQtPadImage.h"

TQtZoomPadWidget::TQtZoomPadWidget(TVirtualPad *pad, QWidget *, const char *, QFlags<Qt::WindowType>) : fPad(pad) {}

TQtZoomPadWidget::~TQtZoomPadWidget() {}

bool TQtZoomPadWidget::Zoom(TVirtualPad *pad, unsigned int w, unsigned int h, std::string &png)
{
   fPad = pad;
   return QtRootGui::PaintPadPng(pad, w, h, png);
}
