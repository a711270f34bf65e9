/*
 * Keeps a pad pointer; the constructor ignores its other three arguments.
 */
#include "../inc/TQtZoomPadWidget.h"

TQtZoomPadWidget::TQtZoomPadWidget(TVirtualPad *pad, QWidget *, const char *, QFlags<Qt::WindowType>) : fPad(pad) {}

TQtZoomPadWidget::~TQtZoomPadWidget() {}
