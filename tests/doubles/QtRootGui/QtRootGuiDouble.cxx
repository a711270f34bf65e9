// The test double of the GUI library (see its headers beside this file). The
// log, "qtrootgui-double.log" in the working directory, has one line a call.
#ifndef __CLING__
#include "TQtCanvas2Html.h"
#include "TQtZoomPadWidget.h"

#include "TString.h"
#include "TSystem.h"
#include "TVirtualPad.h"

#include <fstream>

namespace {

void Log(const TString &line)
{
   std::ofstream("qtrootgui-double.log", std::ios::app) << line << "\n";
}

/// What the double writes: a marker that names the file, so a test can tell
/// an untouched file from one written over.
void WriteMarked(const TString &path)
{
   std::ofstream(path.Data(), std::ios::binary) << "written by the QtRootGui double: " << path << "\n";
}

} // namespace

TQtZoomPadWidget::TQtZoomPadWidget(TVirtualPad *pad, QWidget *parent, const char *name, QFlags<Qt::WindowType> f)
{
   Log(TString::Format("TQtZoomPadWidget pad=%s parent=%s name=%s flags=%d", pad ? "set" : "null",
                       parent ? "set" : "null", name ? name : "null", int(f)));
}

TQtZoomPadWidget::~TQtZoomPadWidget() {}

TQtCanvas2Html::TQtCanvas2Html(TVirtualPad *canvas, unsigned int width, unsigned int height, const char *folder,
                               TQtZoomPadWidget *zoomer)
{
   const TString name = canvas ? canvas->GetName() : "";
   Log(TString::Format("TQtCanvas2Html canvas=%s width=%u height=%u folder=%s zoomer=%s", name.Data(), width,
                       height, folder ? folder : "null", zoomer ? "set" : "null"));
   TString base = folder ? folder : "";
   // The names the library's own pages, folders and index would take.
   WriteMarked(base + name + ".html");
   WriteMarked(base + "index.html");
   WriteMarked(base + "compare.html");
   gSystem->mkdir(base + name + ".files", kTRUE);
   WriteMarked(base + name + ".files/canvas.png");
   gSystem->mkdir(base + "jsroot", kTRUE);
   WriteMarked(base + "jsroot/jsroot.min.js");
}

TQtCanvas2Html::~TQtCanvas2Html() {}
#endif
