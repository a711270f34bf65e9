// Pictures painted by worker processes: the same bytes and the same console as
// serial painting, a worker that dies, what the session keeps, the setting
// that fixes the number of workers, and a session with graphics.
#include "harness/TestHarness.h"
#include "harness/SliceFixtures.h"
#include "harness/PageFiles.h"

#include "../external/QtRootGui/inc/TQtCanvas2Html.h"
#include "../publishing/inc/ParallelPictures.h"
#include "../external/QtRootGui/inc/TQtZoomPadWidget.h"

#include "TEnv.h"
#include "TFile.h"
#include "TH1F.h"
#include "TLatex.h"

#include <csignal>
#include <sched.h>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <unistd.h>

using namespace dltest;

namespace {

pid_t gSessionPid = getpid();

/// A primitive that says when it is painted (mode 0), or kills the worker
/// process that paints its pad enlarged (mode 1), or throws there (mode 2);
/// in the session itself it does neither.
class PaintProbe : public TObject {
public:
   PaintProbe(const char *name, int mode) : fName(name), fMode(mode) {}
   const char *GetName() const override { return fName.Data(); }
   void Paint(Option_t *) override
   {
      if (fMode == 0)
         ::Warning("PaintProbe", "painted %s", fName.Data());
      else if (getpid() != gSessionPid && gPad && gPad->GetAbsWNDC() > 0.99) {
         if (fMode == 2)
            throw std::runtime_error("boom in a worker");
         kill(getpid(), SIGKILL);
      }
   }

private:
   TString fName;
   int fMode;
};

void MarkExitHandler()
{
   std::ofstream("exit-handler-ran") << getpid() << "\n";
}

/// Publishes `c` into `folder` with QTROOTGUI_WORKERS set to `workers`;
/// returns what the console showed.
std::string PublishWith(TCanvas *c, const char *workers, const std::string &folder)
{
   gSystem->Setenv("QTROOTGUI_WORKERS", workers);
   gSystem->mkdir(folder.c_str(), kTRUE);
   std::string out = Capture([&] { TQtCanvas2Html(c, 900, 600, folder.c_str(), nullptr); });
   gSystem->Unsetenv("QTROOTGUI_WORKERS");
   return out;
}

/// The size, pads' places and contents of a canvas, and the current pad.
std::string SessionState(TCanvas *c)
{
   std::stringstream s;
   s.precision(17);
   s << c->GetWw() << "x" << c->GetWh() << " current " << (gPad ? gPad->GetName() : "-") << " dir "
     << gDirectory->GetPath() << " batch " << gROOT->IsBatch() << "\n";
   for (int i = 1; c->GetPad(i); ++i) {
      double x1, y1, x2, y2;
      c->GetPad(i)->GetPadPar(x1, y1, x2, y2);
      s << i << ": " << x1 << " " << y1 << " " << x2 << " " << y2 << " |";
      TIter next(c->GetPad(i)->GetListOfPrimitives());
      while (TObject *o = next())
         s << " " << o->ClassName() << ":" << o->GetName();
      s << "\n";
   }
   return s.str();
}

/// A 3 x 6 grid: twelve 2-D maps with their fitted slices, six 1-D
/// histograms with the fit overlay and its legend, probes that say when
/// they are painted in three pads of different rows, and two texts that
/// reach out of their pads into the rows above and below.
TCanvas *MapsAndOverlays()
{
   for (int i = 0; i < 12; ++i)
      KnownSlices(Form("mix_%02d", i), 100 + i);
   TRandom3 rnd(5);
   for (int i = 12; i < 18; ++i) {
      TH1F *h = new TH1F(Form("mix_%02d", i), "width", 40, -4, 4);
      TH1F *fit = new TH1F(Form("mix_%02d_1", i), "fit", 40, -4, 4);
      for (int k = 0; k < 4000; ++k) {
         h->Fill(rnd.Gaus(0, 1 + 0.1 * i));
         fit->Fill(rnd.Gaus(0, 1 + 0.1 * i));
      }
      fit->Fit("gaus", "Q0");
   }
   Capture([] { DrawList("^mix_[0-9]+$", "", 3, 6, 0, 2, -0.4, 0.6, 9, kFALSE); });
   TCanvas *c = FindCanvas("mix_[0-9]+$");
   if (!c)
      return nullptr;
   for (int pad : {2, 9, 17}) {
      c->cd(pad);
      (new PaintProbe(Form("probe%d", pad), 0))->Draw();
   }
   for (const auto &text : {std::make_pair(10, 1.08), std::make_pair(12, -0.06)}) {
      c->cd(text.first);
      TLatex *l = new TLatex(0.5, text.second, "across the edge");
      l->SetNDC();
      l->SetTextSize(0.2);
      l->SetTextAlign(22);
      l->Draw();
   }
   c->cd(1);
   return c;
}

void CheckSamePictures()
{
   TFile *f = TFile::Open("maps.root", "RECREATE");
   TCanvas *c = MapsAndOverlays();
   EXPECT_TRUE(c != nullptr);
   if (!c)
      return;
   const std::string stem = "mix_+5B0+2D9+5D+2B+24";
   const std::string state = SessionState(c);
   const std::string serialOut = PublishWith(c, "1", "serial");
   // The canvas painted, then each probed pad alone, in pad order.
   EXPECT_TEXT(serialOut, "Warning in <PaintProbe>: painted probe2\nWarning in <PaintProbe>: painted probe9\n"
                          "Warning in <PaintProbe>: painted probe17\nWarning in <PaintProbe>: painted probe2\n"
                          "Warning in <PaintProbe>: painted probe9\nWarning in <PaintProbe>: painted probe17\n");
   // The folder of the pictures each page shows, and its page with that
   // folder's name (made at random) taken out.
   auto shown = [&](const std::string &folder) {
      return folder + "/" + stem + ".files/" + ShownGeneration(folder + "/" + stem);
   };
   auto page = [&](const std::string &folder) {
      TString text = ReadFile(folder + "/" + stem + ".html").c_str();
      text.ReplaceAll(ShownGeneration(folder + "/" + stem).c_str(), "gen");
      return std::string(text.Data());
   };
   const std::set<std::string> files = Listing(shown("serial"));
   EXPECT_EQ(files.size(), size_t(1 + 2 * 18)); // the canvas, and a picture and data per pad
   // The pad data are written by the session before any picture: serial
   // painting leaves its marks (sizes laid out, pads no longer modified) in
   // the data of a later publication, so only pictures are compared.
   // 2 workers paint the canvas whole, 4 and 7 in two and three strips.
   for (const char *workers : {"2", "4", "7"}) {
      const std::string folder = std::string("workers") + workers;
      EXPECT_TEXT(PublishWith(c, workers, folder), serialOut);
      EXPECT_TRUE(Listing(shown(folder)) == files);
      for (const std::string &file : files) {
         if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0)
            continue;
         const std::string a = ReadFile(shown("serial") + "/" + file);
         const std::string b = ReadFile(shown(folder) + "/" + file);
         EXPECT_TRUE(!a.empty() && a == b);
         if (a != b)
            std::cerr << workers << " workers: " << file << " differs\n";
      }
      EXPECT_TEXT(page(folder), page("serial"));
      EXPECT_TEXT(SessionState(c), state);
   }
   // The zoom view ends on the same pad whoever painted the pictures.
   std::vector<TVirtualPad *> shownLast;
   for (const char *workers : {"1", "4"}) {
      TQtZoomPadWidget zoomer;
      gSystem->Setenv("QTROOTGUI_WORKERS", workers);
      gSystem->mkdir("zoomview", kTRUE);
      Capture([&] { TQtCanvas2Html(c, 900, 600, "zoomview", &zoomer); });
      gSystem->Unsetenv("QTROOTGUI_WORKERS");
      shownLast.push_back(zoomer.GetPad());
   }
   EXPECT_TRUE(shownLast[0] != nullptr && shownLast[0] == shownLast[1]);
   f->Close();
}

void CheckDyingWorker()
{
   std::atexit(MarkExitHandler);
   TFile *f = TFile::Open("dying.root", "RECREATE");
   for (int i = 0; i < 6; ++i) {
      TH1F *h = new TH1F(Form("die_%d", i), "h", 20, -3, 3);
      h->FillRandom("gaus", 500);
   }
   Capture([] { DrawList("^die_", "", 3, 2, 0, 0, 0, 0, 9, kFALSE); });
   TCanvas *c = FindCanvas("die_");
   EXPECT_TRUE(c != nullptr);
   if (!c)
      return;
   // The page of before, published by the session alone.
   c->cd(3);
   PaintProbe *killer = new PaintProbe("killer", 1);
   killer->Draw();
   c->cd(1);
   EXPECT_TEXT(PublishWith(c, "1", "."), "");
   const std::string page = ReadFile("die_.html");
   const std::string pad5 = ReadFile(ShownFile("die_", "pad5.png"));
   EXPECT_TRUE(Contains(page, "href=\"#pad6\"") && !pad5.empty());

   const std::string state = SessionState(c);
   const std::string out = PublishWith(c, "4", ".");
   // The picture was to go into the new generation folder, named at random.
   TString shownOut = out.c_str();
   TPRegexp("/gen[A-Za-z0-9]{6}/").Substitute(shownOut, "/gen/");
   // It is told, and a placeholder stands in for the pad: the page is published.
   const char *placeholder = "Warning in <PublishPage>: could not paint pad 3 (die_2) into a 900 x 600 picture: "
                             "a placeholder says so in its place\n";
   EXPECT_TEXT(std::string(shownOut.Data()),
               std::string("Warning in <PublishPage>: the worker painting the pad die__3 was killed by signal 9: "
                           "./die_.files/gen/pad3.png not painted\n") + placeholder);
   EXPECT_TEXT(PageProblems(".", "die_"), "");
   EXPECT_TRUE(ReadFile("die_.html") != page);
   EXPECT_TEXT(SessionState(c), state);
   // Workers leave without the session's exit handlers.
   EXPECT_TRUE(!FileExists("exit-handler-ran"));

   // A worker whose painting throws tells it in the pad's place, like any
   // message, and a placeholder stands in for the pad.
   c->GetPad(3)->GetListOfPrimitives()->Remove(killer);
   c->cd(3);
   PaintProbe *thrower = new PaintProbe("thrower", 2);
   thrower->Draw();
   c->cd(1);
   TString thrown = PublishWith(c, "4", ".").c_str();
   TPRegexp("/gen[A-Za-z0-9]{6}/").Substitute(thrown, "/gen/");
   EXPECT_TEXT(std::string(thrown.Data()),
               std::string("Warning in <PublishPage>: painting ./die_.files/gen/pad3.png failed: boom in a worker\n") +
                  placeholder);
   EXPECT_TEXT(PageProblems(".", "die_"), "");
   c->GetPad(3)->GetListOfPrimitives()->Remove(thrower);
   c->cd(3);
   killer->Draw();
   c->cd(1);

   // The session goes on: without the probe, the workers publish the page.
   c->GetPad(3)->GetListOfPrimitives()->Remove(killer);
   static_cast<TH1 *>(gDirectory->Get("die_4"))->SetLineColor(kRed);
   EXPECT_TEXT(PublishWith(c, "4", "."), "");
   EXPECT_TRUE(ReadFile(ShownFile("die_", "pad5.png")) != pad5);
   EXPECT_TRUE(Contains(ReadFile("die_.html"), "href=\"#pad6\""));
   EXPECT_TRUE(!FileExists("exit-handler-ran"));

   // Where the session must paint alone, the probe never kills: one worker
   // asked for, and ROOT's implicit multi-threading.
   c->cd(3);
   killer->Draw();
   c->cd(1);
   EXPECT_TEXT(PublishWith(c, "1", "."), "");
   ROOT::EnableImplicitMT(2);
   if (ROOT::IsImplicitMTEnabled()) {
      EXPECT_TEXT(PublishWith(c, "4", "."), "");
      EXPECT_EQ(DrawListLib::PictureWorkers(20), 1);
      ROOT::DisableImplicitMT();
   }
   f->Close();
}

void CheckWorkerSetting()
{
   cpu_set_t set;
   const int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : int(sysconf(_SC_NPROCESSORS_ONLN));
   struct SettingCase {
      const char *env;   // QTROOTGUI_WORKERS, null: unset
      const char *rc;    // QtRootGui.Workers, null: unset
      size_t jobs;
      int workers;       // expected; 0: one per core, at most one per job
      const char *told;  // the console after notCount ("" for none)
   };
   const char *notCount = "Warning in <PublishPage>: QTROOTGUI_WORKERS=";
   const std::vector<SettingCase> cases = {
      {nullptr, nullptr, 20, 0, ""},
      {nullptr, nullptr, 2, 1, ""},  // a canvas of one pad: forking would cost more
      {nullptr, nullptr, 3, 0, ""},
      {"3", nullptr, 20, 3, ""},
      {"3", nullptr, 2, 2, ""},      // never more workers than pictures
      {"1", nullptr, 20, 1, ""},
      {"0", nullptr, 20, 0, ""},
      {nullptr, "5", 20, 5, ""},
      {"2", "5", 20, 2, ""},         // the environment wins
      // A value that is not a count means one per core (more jobs than any
      // machine's cores, so a negative count taken as a huge one shows), and
      // is told once per session.
      {"-2", nullptr, 1000, 0, "-2 is not a number of workers: one per core is used\n"},
      {"many", nullptr, 1000, 0, ""},
   };
   for (const SettingCase &sc : cases) {
      if (sc.env)
         gSystem->Setenv("QTROOTGUI_WORKERS", sc.env);
      else
         gSystem->Unsetenv("QTROOTGUI_WORKERS");
      gEnv->SetValue("QtRootGui.Workers", sc.rc ? sc.rc : "");
      int got = 0;
      const std::string out = Capture([&] { got = DrawListLib::PictureWorkers(sc.jobs); });
      const int expected = sc.workers ? sc.workers : std::min(cores, int(sc.jobs));
      EXPECT_EQ(got, expected);
      EXPECT_TEXT(out, *sc.told ? notCount + std::string(sc.told) : "");
      if (got != expected)
         std::cerr << "for " << (sc.env ? sc.env : "-") << " / " << (sc.rc ? sc.rc : "-") << "\n";
   }
   gSystem->Unsetenv("QTROOTGUI_WORKERS");
   gEnv->SetValue("QtRootGui.Workers", "");
}

/// A session with graphics (a virtual X server started for it): the workers
/// paint the pictures serial painting paints, and the session's window-system
/// connection still works afterwards.
void CheckSessionWithGraphics()
{
   if (gSystem->Which(gSystem->Getenv("PATH"), "xvfb-run") == nullptr) {
      std::cerr << "xvfb-run is missing (scripts/setup.sh installs it)\n";
      EXPECT_TRUE(false);
      return;
   }
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   const TString cmd = TString::Format(
      "xvfb-run -a -s '-screen 0 1280x1024x24' %s/scripts/root -l -q -e 'gSystem->Load(\"%s/macros/DrawList_C.so\")' "
      "'%s/tests/harness/publish_with_graphics.C' > graphics.log 2>&1",
      src.Data(), src.Data(), src.Data());
   EXPECT_EQ(gSystem->Exec(cmd), 0);
   const std::string log = ReadFile("graphics.log");
   EXPECT_TRUE(Contains(log, "graphics: TGX11"));
   EXPECT_TRUE(Contains(log, "graphics: window still answers"));
   EXPECT_TEXT(RootErrors(log), "");
   EXPECT_TRUE(!Contains(log, "X Error") && !Contains(log, "XIO"));
   if (!Contains(log, "window still answers"))
      std::cerr << log;
   const std::set<std::string> files = Listing("gserial/gfx.files/" + ShownGeneration("gserial/gfx"));
   EXPECT_EQ(files.size(), size_t(1 + 2 * 8));
   for (const std::string &file : files) {
      const std::string a = ReadFile(ShownFile("gserial/gfx", file));
      EXPECT_TRUE(!a.empty() && a == ReadFile(ShownFile("gparallel/gfx", file)));
   }
}

} // namespace

void test_parallel_pictures()
{
   CheckSamePictures();
   CheckDyingWorker();
   CheckWorkerSetting();
   CheckSessionWithGraphics();
   Finish("test_parallel_pictures");
}
