#include "../inc/PagePublisher.h"
#include "../inc/PageEngineName.h"

#include "../inc/CanvasPage.h"
#include "../inc/FileStem.h"
#include "../inc/PageIndex.h"
#include "../../common/inc/FileWriter.h"
#include "../../common/inc/FolderLock.h"
#include "../../common/inc/HtmlText.h"
#include "../../common/inc/InterruptDeferral.h"
#include "../inc/Jsroot.h"
#include "../inc/PadCaption.h"
#include "../inc/PadImage.h"
#include "../inc/PadJson.h"
#include "../inc/ParallelPictures.h"
#include "../inc/PlaceholderPicture.h"
#include "../inc/PublishExtras.h"

#include "TCanvas.h"
#include "TError.h"
#include "TH1.h"
#include "THStack.h"
#include "TList.h"
#include "TPRegexp.h"
#include "TSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DrawListLib {

namespace {

/// Pictures larger than this a side are refused: they are typing errors and
/// would take the memory of a whole session.
constexpr unsigned int kMaxPictureSide = 10000;

/// The pads of `top` that show something, in the order they were made, with
/// their places in the picture of `top`; `padObjects` gets the pads themselves.
std::vector<TPadView> PadsOf(TVirtualPad *top, const TString &pictureFolder, std::vector<TVirtualPad *> &padObjects,
                               std::vector<std::string> &ratios)
{
   TPublishExtras *extras = CurrentPublishExtras();
   std::vector<TPadView> pads;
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
      TPadView view;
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
      TPadExtras padExtras;
      padExtras.picture = view.picture;
      if (extras)
         extras->ForPad(pad, view.number, padExtras);
      view.captionHtml = PadCaptionHtml(pad, padExtras.files);
      if (!padExtras.ratioJson.empty()) {
         view.ratioData = pictureFolder + TString::Format("/pad%d.ratio.js", view.number);
         view.ratioOption = padExtras.ratioOption;
         view.ratioCoarser = padExtras.ratioCoarser;
      }
      pads.push_back(view);
      padObjects.push_back(pad);
      ratios.push_back(std::move(padExtras.ratioJson));
   }
   return pads;
}


/// A generation folder's name: "gen" and six letters or digits.
const char *kGenerationPattern = "^gen[A-Za-z0-9]{6}$";

/// A new generation folder in `pictureFolder`, made exclusively, so no
/// other session's and nothing planted there; its name, or empty.
TString MakeGeneration(const TString &pictureFolder, const TString &page)
{
   const TString made = MakeFreshFolder(pictureFolder + "/gen");
   if (!made.Length()) {
      Error(kPageEngine, "cannot write %s: cannot make a folder in %s: %s", page.Data(), pictureFolder.Data(),
            std::strerror(errno));
      return "";
   }
   return gSystem->BaseName(made.Data());
}

/// The generation the page at `pagePath` shows, read from its pictures'
/// links; empty when there is no such page.
TString ShownGeneration(const TString &pagePath, const TString &pictureFolder)
{
   if (!IsPlainFile(pagePath))
      return "";
   std::ifstream in(pagePath.Data(), std::ios::binary);
   const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   const std::string prefix = std::string("src=\"") + UrlEscapePath(pictureFolder + "/").Data() + "gen";
   const size_t at = page.find(prefix);
   if (at == std::string::npos || at + prefix.size() + 6 > page.size())
      return "";
   const TString gen = TString("gen") + page.substr(at + prefix.size(), 6).c_str();
   TPRegexp generation(kGenerationPattern);
   return gen.Contains(generation) ? gen : TString("");
}

/// Removes the entry `name` of the folder open as `dirFd`, a folder with all
/// it holds; a link is removed itself, never followed. 0, or the errno of
/// the first entry that stays.
int RemoveAt(int dirFd, const char *name)
{
   if (::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT)
      return 0;
   if (errno != EISDIR && errno != EPERM)
      return errno;
   const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
   if (fd < 0)
      return errno;
   int failed = 0;
   if (DIR *dir = ::fdopendir(fd)) {
      std::vector<std::string> entries;
      while (struct dirent *e = ::readdir(dir))
         if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
            entries.push_back(e->d_name);
      for (const std::string &e : entries)
         if (const int err = RemoveAt(::dirfd(dir), e.c_str()))
            failed = failed ? failed : err;
      ::closedir(dir);
   } else {
      failed = errno;
      ::close(fd);
   }
   if (::unlinkat(dirFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT)
      failed = failed ? failed : errno;
   return failed;
}

/// Removes from the picture folder what no page shows any more: generations
/// but those in `keep`, the pictures and data that older versions wrote
/// straight into the folder, and temporaries of killed sessions. The folder
/// is opened once, never through a link, and everything is removed relative
/// to it, so a folder swapped for a link meanwhile loses nothing outside.
/// What cannot be removed (a generation another user made under umask 077,
/// which the group may not empty) stays, with a Warning.
void RemoveOlderGenerations(const TString &folder, const std::set<TString> &keep)
{
   TPRegexp generation(kGenerationPattern);
   TPRegexp flat("^(canvas\\.png|pad[0-9]+\\.(png|js|ratio\\.js))(\\.part(-[A-Za-z0-9]{6})?)?$");
   const int fd = ::open(folder.Data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
   DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
   if (!dir) {
      if (fd >= 0)
         ::close(fd);
      return;
   }
   std::vector<TString> stale;
   while (struct dirent *e = ::readdir(dir)) {
      TString file = e->d_name;
      if ((file.Contains(generation) && !keep.count(file)) || file.Contains(flat))
         stale.push_back(file);
   }
   for (const TString &file : stale)
      if (const int err = RemoveAt(::dirfd(dir), file.Data()))
         Warning(kPageEngine, "cannot remove %s/%s, files of an older publication: %s (its owner's umask "
                 "keeps them from the group?)", folder.Data(), file.Data(), std::strerror(err));
   ::closedir(dir);
}

/// Writes the pad data, the canvas picture and the pad pictures of `content`
/// into `base`; false, after ROOT's Error, when one of them cannot be written.
bool WritePageFiles(TVirtualPad *top, unsigned int width, unsigned int height, const TString &base,
                    TPageContent &content, const std::vector<TVirtualPad *> &padObjects,
                    const std::vector<std::string> &ratios, const TShowPad &showPad)
{
   // The pads' data are written while the workers paint the pictures.
   auto writePadData = [&] {
      if (content.renderer.Length())
         for (size_t i = 0; i < content.pads.size() && !TInterruptDeferral::Interrupted(); ++i) {
            const std::string json = PadJson(padObjects[i], kLivePadBytes, &content.pads[i].dataCoarser);
            const int number = content.pads[i].number;
            if (json.empty() || !WriteFileReplacing(base + content.pads[i].data, PadDataScript(number, json), kPageEngine))
               content.pads[i].data = "";
            if (content.pads[i].ratioData.Length() &&
                !WriteFileReplacing(base + content.pads[i].ratioData, RatioDataScript(number, ratios[i]), kPageEngine))
               content.pads[i].ratioData = "";
         }
   };
   std::vector<TPictureJob> pictures{{top, false, width, height, base + content.picture}};
   for (size_t i = 0; i < content.pads.size(); ++i)
      pictures.push_back({padObjects[i], true, width, height, base + content.pads[i].picture});
   std::vector<bool> unpainted;
   const std::vector<bool> written = RenderPictures(pictures, showPad, writePadData, &unpainted);
   for (size_t j = 0; j < pictures.size(); ++j) {
      if (written[j])
         continue;
      if (!unpainted[j] || TInterruptDeferral::Interrupted())
         return false;
      // A pad ROOT's painter cannot paint: the page says so in its place,
      // and its live view still draws it where JSROOT can.
      const TString what = j == 0 ? TString::Format("the canvas %s", top->GetName())
                                  : TString::Format("pad %d (%s)", content.pads[j - 1].number,
                                                    content.pads[j - 1].name.Length() ? content.pads[j - 1].name.Data()
                                                                                      : padObjects[j - 1]->GetName());
      Warning(kPageEngine, "could not paint %s into a %u x %u picture: a placeholder says so in its place",
              what.Data(), width, height);
      if (!WritePlaceholderPicture(pictures[j].path, what, width, height))
         return false;
   }
   return true;
}

} // namespace

const char *PageLockFileName()
{
   return "publish.lock";
}

/// A page and the files it shows change together: every publication writes
/// its pictures and pad data into a generation folder of its own, and the
/// page, renamed into place last, is what switches from the old set to the
/// new one. Until then the old page shows its own complete set; a session
/// killed before leaves only an unlisted generation, removed by the next
/// publication. The generation the page replaced is kept for readers who
/// loaded the old page, older ones go.
void PublishPage(TVirtualPad *top, unsigned int width, unsigned int height, const char *folder,
                 const TShowPad &showPad)
{
   if (!top) {
      Error(kPageEngine, "no canvas to publish");
      return;
   }
   if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
      Error(kPageEngine, "cannot publish %s at %u x %u: each side must be 1 to %u pixels", top->GetName(),
            width, height, kMaxPictureSide);
      return;
   }
   TCanvas *c = top->GetCanvas();
   if (!c) {
      Error(kPageEngine, "the pad %s is on no canvas: nothing published", top->GetName());
      return;
   }
   // A Ctrl-C abandons the publication at the next safe place below, with
   // every lock released and nothing half written; the session hears of it
   // once the outermost deferral ends.
   TInterruptDeferral deferral;
   TString base = folder && *folder ? folder : ".";
   if (!base.EndsWith("/"))
      base += "/";
   const TString stem = FileStem(top->GetName());
   const TString pictureFolder = stem + ".files";
   const TString pagePath = base + stem + ".html";

   if (!MakeFolder(base + pictureFolder, pagePath, kPageEngine))
      return;
   TPublishExtras *extras = CurrentPublishExtras();
   {
      TFolderLock pageLock(base + pictureFolder, PageLockFileName(), kPageEngine);
      if (!pageLock.IsLocked())
         return;
      const TString generation = MakeGeneration(base + pictureFolder, pagePath);
      if (!generation.Length())
         return;
      const TString shown = pictureFolder + "/" + generation;

      TPageContent content;
      content.canvasName = top->GetName();
      content.canvasTitle = top->GetTitle();
      content.picture = shown + "/canvas.png";
      content.width = width;
      content.height = height;
      std::vector<TVirtualPad *> padObjects;
      std::vector<std::string> ratios;
      content.pads = PadsOf(top, shown, padObjects, ratios);
      if (extras) {
         TPageExtras pageExtras;
         extras->ForPage(top, pageExtras);
         content.badge = pageExtras.badge;
         content.weight = pageExtras.weight;
         content.summary = pageExtras.summary;
         content.script = pageExtras.script;
      }
      content.renderer = ProvideJsroot(base, pagePath);

      const TString replaced = ShownGeneration(pagePath, pictureFolder);
      RemoveLeftTemporaries(pagePath);
      const bool written = !TInterruptDeferral::Interrupted() &&
                           WritePageFiles(top, width, height, base, content, padObjects, ratios, showPad);
      // The page's rename is the switch: interrupted before it, the old page stays.
      if (!written || TInterruptDeferral::Interrupted() ||
          !WriteFileReplacing(pagePath, MakeCanvasPage(content), kPageEngine)) {
         if (TInterruptDeferral::Interrupted())
            Warning(kPageEngine, "publishing %s was interrupted: the page stays as it was", pagePath.Data());
         std::error_code ec;
         std::filesystem::remove_all((base + shown).Data(), ec);
         return;
      }
      RemoveOlderGenerations(base + pictureFolder, {generation, replaced});
      // Still under the page's lock: what the caller keeps of this page (its
      // comparison record) changes with the page, not after another session's.
      if (extras)
         extras->Published(base, stem + ".html");
   }
   UpdatePageIndex(base);
}

} // namespace DrawListLib
