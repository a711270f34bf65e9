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
#include <memory>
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
      view.failing = padExtras.failing;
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

/// One page on its way: its names, its page lock (held from its generation's
/// making to the page's rename), the generation it writes, what it shows.
struct TPagePublication {
   TVirtualPad *top = nullptr;
   TPublishExtras *extras = nullptr;
   TString stem, pictureFolder, pagePath, generation, shown, replaced;
   std::unique_ptr<TFolderLock> lock;
   TPageContent content;
   std::vector<TVirtualPad *> padObjects;
   std::vector<std::string> ratios;
   bool ready = false; ///< prepared; its files are to be written
};

/// Checks the canvas, takes its page's lock and makes its generation; asks
/// its extras for each pad and the page. False, after ROOT's Error, when the
/// page cannot be published.
bool PreparePage(TPagePublication &p, unsigned int width, unsigned int height, const TString &base)
{
   TVirtualPad *top = p.top;
   if (!top) {
      Error(kPageEngine, "no canvas to publish");
      return false;
   }
   if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
      Error(kPageEngine, "cannot publish %s at %u x %u: each side must be 1 to %u pixels", top->GetName(),
            width, height, kMaxPictureSide);
      return false;
   }
   if (!top->GetCanvas()) {
      Error(kPageEngine, "the pad %s is on no canvas: nothing published", top->GetName());
      return false;
   }
   p.stem = FileStem(top->GetName());
   p.pictureFolder = p.stem + ".files";
   p.pagePath = base + p.stem + ".html";
   if (!MakeFolder(base + p.pictureFolder, p.pagePath, kPageEngine))
      return false;
   p.lock.reset(new TFolderLock(base + p.pictureFolder, PageLockFileName(), kPageEngine));
   if (!p.lock->IsLocked())
      return false;
   p.generation = MakeGeneration(base + p.pictureFolder, p.pagePath);
   if (!p.generation.Length())
      return false;
   p.shown = p.pictureFolder + "/" + p.generation;

   TPublishExtrasScope installed(p.extras);
   TPageContent &content = p.content;
   content.canvasName = top->GetName();
   content.canvasTitle = top->GetTitle();
   content.picture = p.shown + "/canvas.png";
   content.width = width;
   content.height = height;
   content.pads = PadsOf(top, p.shown, p.padObjects, p.ratios);
   if (p.extras) {
      TPageExtras pageExtras;
      p.extras->ForPage(top, pageExtras);
      content.badge = pageExtras.badge;
      content.weight = pageExtras.weight;
      content.summary = pageExtras.summary;
      content.script = pageExtras.script;
      content.links = pageExtras.links;
   }
   content.renderer = ProvideJsroot(base, p.pagePath);
   p.replaced = ShownGeneration(p.pagePath, p.pictureFolder);
   RemoveLeftTemporaries(p.pagePath);
   p.ready = true;
   return true;
}

/// A page that is not to be: its generation goes, its lock is let go.
void AbandonPage(TPagePublication &p, const TString &base)
{
   if (TInterruptDeferral::Interrupted())
      Warning(kPageEngine, "publishing %s was interrupted: the page stays as it was", p.pagePath.Data());
   if (p.shown.Length()) {
      std::error_code ec;
      std::filesystem::remove_all((base + p.shown).Data(), ec);
   }
   p.ready = false;
   p.lock.reset();
}

/// Writes the pad data, the canvas pictures and the pad pictures of every
/// ready page into `base`, the pictures of all pages painted by one set of
/// workers; a page whose picture cannot be written is abandoned (after
/// ROOT's Error), as are the pages whose pictures were not reached.
void WritePageFiles(std::vector<TPagePublication> &pages, unsigned int width, unsigned int height,
                    const TString &base, const TShowPad &showPad, const TPublishProgress &progress)
{
   std::vector<TPictureJob> pictures;
   std::vector<size_t> pageOf;
   std::vector<int> padOf; // -1: the canvas picture
   // The canvas pictures first: each paints a whole page, the longest jobs.
   for (size_t k = 0; k < pages.size(); ++k)
      if (pages[k].ready) {
         pictures.push_back({pages[k].top, false, width, height, base + pages[k].content.picture});
         pageOf.push_back(k);
         padOf.push_back(-1);
      }
   for (size_t k = 0; k < pages.size(); ++k)
      if (pages[k].ready)
         for (size_t i = 0; i < pages[k].content.pads.size(); ++i) {
            pictures.push_back(
               {pages[k].padObjects[i], true, width, height, base + pages[k].content.pads[i].picture});
            pageOf.push_back(k);
            padOf.push_back(int(i));
         }
   // The pads' data are written while the workers paint the pictures.
   size_t padsInAll = 0, padsDone = 0;
   for (const TPagePublication &p : pages)
      padsInAll += p.ready && p.content.renderer.Length() ? p.content.pads.size() : 0;
   auto writePadData = [&] {
      for (TPagePublication &p : pages) {
         if (!p.ready || !p.content.renderer.Length())
            continue;
         TPageContent &content = p.content;
         for (size_t i = 0; i < content.pads.size() && !TInterruptDeferral::Interrupted(); ++i) {
            const std::string json = PadJson(p.padObjects[i], kLivePadBytes, &content.pads[i].dataCoarser);
            if (json.empty() || !WriteFileReplacing(base + content.pads[i].data, PadDataScript(content.pads[i].number, json), kPageEngine))
               content.pads[i].data = "";
            if (content.pads[i].ratioData.Length() &&
                !WriteFileReplacing(base + content.pads[i].ratioData, RatioDataScript(content.pads[i].number, p.ratios[i]), kPageEngine))
               content.pads[i].ratioData = "";
            if (progress && (++padsDone % 100 == 0 || padsDone == padsInAll))
               progress("live data", padsDone, padsInAll);
         }
      }
   };
   std::vector<bool> unpainted;
   const std::vector<bool> written = RenderPictures(pictures, showPad, writePadData, &unpainted, progress);
   for (size_t j = 0; j < pictures.size(); ++j) {
      TPagePublication &p = pages[pageOf[j]];
      if (written[j] || !p.ready)
         continue;
      if (!unpainted[j] || TInterruptDeferral::Interrupted()) {
         AbandonPage(p, base);
         continue;
      }
      // A pad ROOT's painter cannot paint: the page says so in its place,
      // and its live view still draws it where JSROOT can.
      const int i = padOf[j];
      const TString what =
         i < 0 ? TString::Format("the canvas %s", p.top->GetName())
               : TString::Format("pad %d (%s)", p.content.pads[i].number,
                                 p.content.pads[i].name.Length() ? p.content.pads[i].name.Data() : p.padObjects[i]->GetName());
      Warning(kPageEngine, "could not paint %s into a %u x %u picture: a placeholder says so in its place",
              what.Data(), width, height);
      if (!WritePlaceholderPicture(pictures[j].path, what, width, height))
         AbandonPage(p, base);
   }
}

/// Renames the page into place (the switch), removes what no page shows and
/// tells its extras; under the page's lock, which it then lets go.
void FinishPage(TPagePublication &p, const TString &base)
{
   if (!p.ready)
      return;
   if (TInterruptDeferral::Interrupted() || !WriteFileReplacing(p.pagePath, MakeCanvasPage(p.content), kPageEngine)) {
      AbandonPage(p, base);
      return;
   }
   RemoveOlderGenerations(base + p.pictureFolder, {p.generation, p.replaced});
   // Still under the page's lock: what the caller keeps of this page (its
   // comparison record) changes with the page, not after another session's.
   if (p.extras) {
      TPublishExtrasScope installed(p.extras);
      p.extras->Published(base, p.stem + ".html");
   }
   p.lock.reset();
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
   PublishPages({{top, CurrentPublishExtras()}}, width, height, folder, showPad);
}

void PublishPages(const std::vector<TPageRequest> &requests, unsigned int width, unsigned int height,
                  const char *folder, const TShowPad &showPad, const TPublishProgress &progress)
{
   // A Ctrl-C abandons the publication at the next safe place below, with
   // every lock released and nothing half written; the session hears of it
   // once the outermost deferral ends.
   TInterruptDeferral deferral;
   TString base = folder && *folder ? folder : ".";
   if (!base.EndsWith("/"))
      base += "/";
   std::vector<TPagePublication> pages(requests.size());
   bool any = false;
   for (size_t k = 0; k < requests.size() && !TInterruptDeferral::Interrupted(); ++k) {
      pages[k].top = requests[k].canvas;
      pages[k].extras = requests[k].extras;
      if (!PreparePage(pages[k], width, height, base))
         AbandonPage(pages[k], base);
      any |= pages[k].ready;
   }
   if (!any)
      return;
   WritePageFiles(pages, width, height, base, showPad, progress);
   for (TPagePublication &p : pages)
      FinishPage(p, base);
   for (TPagePublication &p : pages)
      if (p.ready) {
         UpdatePageIndex(base);
         return;
      }
}

} // namespace DrawListLib
