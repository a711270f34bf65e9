/*
 * Publishes a canvas on construction: PublishPage gets the arguments and a callback that points
 * the zoom widget, if one is given, at the pad passed in.
 */
#include "../inc/TQtCanvas2Html.h"

#include "../inc/TQtZoomPadWidget.h"
#include "../../../publishing/inc/PagePublisher.h"

TQtCanvas2Html::TQtCanvas2Html(TVirtualPad *canvas, unsigned int width, unsigned int height, const char *folder,
                               TQtZoomPadWidget *zoomer)
{
   DrawListLib::PublishPage(canvas, width, height, folder, [zoomer](TVirtualPad *pad) {
      if (zoomer)
         zoomer->SetPad(pad);
   });
}

TQtCanvas2Html::~TQtCanvas2Html() {}
