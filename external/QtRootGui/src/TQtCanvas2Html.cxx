#include "../inc/TQtCanvas2Html.h"

#include "../inc/TQtCanvasPage.h"
#include "../inc/TQtFileStem.h"
#include "../inc/TQtPageIndex.h"
#include "../inc/TQtFileWriter.h"
#include "../inc/TQtJsroot.h"
#include "../inc/TQtPadCaption.h"
#include "../inc/TQtPadImage.h"
#include "../inc/TQtPadJson.h"
#include "../inc/TQtParallelPictures.h"
#include "../inc/TQtZoomPadWidget.h"

#include "TCanvas.h"
#include "TError.h"
#include "TH1.h"
#include "THStack.h"
#include "TList.h"
#include "TPRegexp.h"
#include "TSystem.h"

#include <set>

namespace QtRootGui {

namespace {

/// Pictures larger than this a side are refused: they are typing errors and
/// would take the memory of a whole session.
constexpr unsigned int kMaxPictureSide = 10000;

/// The pads of `top` that show something, in the order they were made, with
/// their places in the picture of `top`; `padObjects` gets the pads themselves.
std::vector<TQtPadView> PadsOf(TVirtualPad *top, const TString &pictureFolder, std::vector<TVirtualPad *> &padObjects)
{
   std::vector<TQtPadView> pads;
   std::set<Int_t> numbers;
   Int_t order = 0;
   TIter next(top->GetListOfPrimitives());
   while (TObject *obj = next()) {
      if (!obj->InheritsFrom(TVirtualPad::Class()))
         continue;
      ++order;
      TVirtualPad *pad = static_cast<TVirtualPad *>(obj);
      TList *content = pad->GetListOfPrimitives();
      if (!content || content->IsEmpty())
         continue;
      TQtPadView view;
      // ROOT's own pad number where it has one, so that "#pad3" is ROOT's pad 3.
      view.number = pad->GetNumber() > 0 && !numbers.count(pad->GetNumber()) ? pad->GetNumber() : order;
      while (numbers.count(view.number))
         ++view.number;
      numbers.insert(view.number);
      view.left = (pad->GetAbsXlowNDC() - top->GetAbsXlowNDC()) / top->GetAbsWNDC();
      view.width = pad->GetAbsWNDC() / top->GetAbsWNDC();
      view.height = pad->GetAbsHNDC() / top->GetAbsHNDC();
      view.top = 1. - (pad->GetAbsYlowNDC() - top->GetAbsYlowNDC()) / top->GetAbsHNDC() - view.height;
      TIter items(content);
      // A comparison pad shows a stack of histograms: it is named by the stack.
      while (TObject *item = items())
         if (item->InheritsFrom(TH1::Class()) || item->InheritsFrom(THStack::Class())) {
            view.name = item->GetName();
            view.title = item->GetTitle();
            break;
         }
      view.picture = pictureFolder + TString::Format("/pad%d.png", view.number);
      view.data = pictureFolder + TString::Format("/pad%d.js", view.number);
      view.captionHtml = PadCaptionHtml(pad);
      pads.push_back(view);
      padObjects.push_back(pad);
   }
   return pads;
}

/// Removes from the picture folder the pad pictures and data (and partial
/// files) of an earlier publication that this one did not write.
void RemoveStalePictures(const TString &folder, const std::vector<TQtPadView> &pads, bool withData)
{
   std::set<TString> current;
   for (const TQtPadView &pad : pads) {
      current.insert(TString::Format("pad%d.png", pad.number));
      if (withData)
         current.insert(TString::Format("pad%d.js", pad.number));
   }
   TPRegexp ours("^(pad[0-9]+\\.(png|js)|(canvas\\.png|pad[0-9]+\\.(png|js))\\.part)$");
   std::vector<TString> stale;
   if (void *dir = gSystem->OpenDirectory(folder)) {
      while (const char *entry = gSystem->GetDirEntry(dir)) {
         TString file = entry;
         if (file.Contains(ours) && !current.count(file))
            stale.push_back(file);
      }
      gSystem->FreeDirectory(dir);
   }
   for (const TString &file : stale)
      gSystem->Unlink(folder + "/" + file);
}

void Publish(TVirtualPad *top, unsigned int width, unsigned int height, const char *folder,
             TQtZoomPadWidget &zoomer)
{
   if (!top) {
      Error("TQtCanvas2Html", "no canvas to publish");
      return;
   }
   if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
      Error("TQtCanvas2Html", "cannot publish %s at %u x %u: each side must be 1 to %u pixels", top->GetName(),
            width, height, kMaxPictureSide);
      return;
   }
   TCanvas *c = top->GetCanvas();
   if (!c) {
      Error("TQtCanvas2Html", "the pad %s is on no canvas: nothing published", top->GetName());
      return;
   }
   TString base = folder && *folder ? folder : ".";
   if (!base.EndsWith("/"))
      base += "/";
   const TString stem = FileStem(top->GetName());
   const TString pictureFolder = stem + ".files";
   const TString pagePath = base + stem + ".html";

   TQtPageContent content;
   content.canvasName = top->GetName();
   content.canvasTitle = top->GetTitle();
   content.picture = pictureFolder + "/canvas.png";
   content.width = width;
   content.height = height;
   std::vector<TVirtualPad *> padObjects;
   content.pads = PadsOf(top, pictureFolder, padObjects);

   if (!MakeFolder(base + pictureFolder, pagePath))
      return;
   content.renderer = ProvideJsroot(base, pagePath);
   // The pads' data are written while the workers paint the pictures.
   auto writePadData = [&] {
      if (content.renderer.Length())
         for (size_t i = 0; i < content.pads.size(); ++i) {
            const std::string json = PadJson(padObjects[i]);
            if (json.empty() || !WriteFileReplacing(base + content.pads[i].data, PadDataScript(content.pads[i].number, json)))
               content.pads[i].data = "";
         }
   };
   std::vector<TQtPictureJob> pictures{{top, false, width, height, base + content.picture}};
   for (size_t i = 0; i < content.pads.size(); ++i)
      pictures.push_back({padObjects[i], true, width, height, base + content.pads[i].picture});
   for (bool written : RenderPictures(pictures, zoomer, writePadData))
      if (!written)
         return;
   if (!WriteFileReplacing(pagePath, MakeCanvasPage(content)))
      return;
   RemoveStalePictures(base + pictureFolder, content.pads, content.renderer.Length() > 0);
   UpdatePageIndex(base);
}

} // namespace

} // namespace QtRootGui

TQtCanvas2Html::TQtCanvas2Html(TVirtualPad *canvas, unsigned int width, unsigned int height, const char *folder,
                               TQtZoomPadWidget *zoomer)
{
   TQtZoomPadWidget ownZoomer;
   QtRootGui::Publish(canvas, width, height, folder, zoomer ? *zoomer : ownZoomer);
}

TQtCanvas2Html::~TQtCanvas2Html() {}
