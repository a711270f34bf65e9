// Values ROOT's painter cannot paint never end the session. Each kind of
// histogram is drawn in a child process twice: by bare ROOT, which shows
// where the painter aborts, and by each procedure (or, for scales the
// procedures never set, by publishing a canvas of the user's), which must
// end normally with one Warning naming the histogram where a guard holds.
#include "harness/TestHarness.h"
#include "../macros/inc/CanvasPublisher.h"
#include "../plotting/inc/PaintGuard.h"

#include "TCanvas.h"
#include "TF1.h"
#include "TFile.h"
#include "TH1D.h"
#include "TH2D.h"
#include "TH3D.h"
#include "THStack.h"
#include "TStyle.h"
#include "TImage.h"
#include "TMemFile.h"
#include "TRandom3.h"

#include <cmath>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using namespace dltest;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

/// What each procedure is expected to say of the histogram ("" for nothing).
struct TSaid {
   const char *list, *flist, *f2list, *laser;
};
const char *kNote = "is not drawn";
const char *kNoErrors = "is drawn without error bars";
const char *kLinearZ = "drawn on a linear z scale";
const char *kNoFunctions = "is drawn without its functions";

struct TKind {
   const char *name;        ///< the histogram's name (no "_": DrawLaser selects it too)
   int dim;
   std::function<void(TH1 *, TRandom3 &)> fill;
   bool logy;               ///< drawn on a logarithmic y scale: by bare ROOT and in a published canvas of the user's
   bool logz;               ///< bare ROOT's map on a logarithmic z scale (the procedures' own pads have one)
   TSaid said;
};

/// Every bin in range set to `value(bin)`, its error to `error(bin)` when given.
void SetAll(TH1 *h, std::function<double(int)> value, std::function<double(int)> error = nullptr)
{
   for (int b = 0; b < h->GetNcells(); b++) {
      if (h->IsBinUnderflow(b) || h->IsBinOverflow(b))
         continue;
      h->SetBinContent(b, value(b));
      if (error)
         h->SetBinError(b, error(b));
   }
   h->SetEntries(100);
}

/// Contents 1 to 2 with a stored function of `formula` whose parameter
/// `index` is `value` (the others as fitted).
std::function<void(TH1 *, TRandom3 &)> StoredFunction(const char *formula, int index, double value)
{
   return [=](TH1 *h, TRandom3 &r) {
      SetAll(h, [&](int) { return 1 + r.Uniform(); });
      TF1 *f = new TF1(Form("%s_fit", h->GetName()), formula, 0, 1);
      f->SetParameters(1.5, 0.5, 0.3);
      f->SetParameter(index, value);
      h->GetListOfFunctions()->Add(f);
   };
}

std::vector<TKind> Kinds()
{
   auto tiny = [](double scale) {
      return [scale](TH1 *h, TRandom3 &r) { SetAll(h, [&](int) { return scale * (1 + r.Uniform()); }); };
   };
   auto weighted = [](double sign) {
      return [sign](TH1 *h, TRandom3 &r) {
         for (int i = 0; i < 2000; i++) {
            if (h->GetDimension() == 1)
               h->Fill(r.Gaus(0.5, 0.2), sign * r.Uniform(0.5, 2));
            else
               static_cast<TH2 *>(h)->Fill(r.Uniform(), r.Gaus(0.5, 0.2), sign * r.Uniform(0.5, 2));
         }
      };
   };
   auto errors = [](double e) {
      return [e](TH1 *h, TRandom3 &r) { SetAll(h, [&](int) { return 1 + r.Uniform(); }, [e](int) { return e; }); };
   };
   const TSaid none{"", "", "", ""};
   const TSaid note{kNote, kNote, kNote, kNote};
   const TSaid noErrors{kNoErrors, kNoErrors, kNoErrors, kNoErrors};
   return {
      {"plain", 1, tiny(1), false, false, none},
      {"tiny", 1, tiny(1e-300), false, false, note},
      {"tinyrange", 1, [](TH1 *h, TRandom3 &r) { SetAll(h, [&](int) { return std::pow(10., -250 + 50 * r.Uniform()); }); },
       false, false, note},
      {"tinynegative", 1, tiny(-1e-300), false, false, note},
      {"tiny150", 1, tiny(1e-149), false, false, none},
      {"huge", 1, tiny(1e300), false, false, none},
      {"negweights", 1, weighted(-1), false, false, none},
      {"mixedweights", 1, [](TH1 *h, TRandom3 &r) { for (int i = 0; i < 2000; i++) h->Fill(r.Gaus(0.5, 0.2), r.Uniform(-1, 0.8)); },
       false, false, none},
      {"nanbin", 1, [](TH1 *h, TRandom3 &r) { SetAll(h, [&](int b) { return b == 3 ? kNaN : 1 + r.Uniform(); }); }, false,
       false, note},
      {"infbin", 1, [](TH1 *h, TRandom3 &r) { SetAll(h, [&](int b) { return b == 3 ? -kInf : 1 + r.Uniform(); }); }, false,
       false, note},
      {"nanerrors", 1, errors(kNaN), true, false, noErrors},
      {"inferrors", 1, errors(kInf), true, false, noErrors},
      {"hugeerrors", 1, errors(1e300), true, false, noErrors},
      {"hugerelerrors", 1, [](TH1 *h, TRandom3 &r) { SetAll(h, [&](int) { return 1e300 * (1 + r.Uniform()); }, [](int) { return 1e299; }); },
       true, false, noErrors},
      {"maptiny", 2, tiny(1e-300), false, false, {"", "", kNote, ""}},
      {"mapnegtiny", 2, tiny(-1e-300), false, false, {kNote, "", kNote, kNote}}, // on a linear z scale, nothing positive
      {"maphuge", 2, tiny(1e300), false, true, {kLinearZ, kLinearZ, "", kLinearZ}},
      {"mapnan", 2, [](TH1 *h, TRandom3 &) { SetAll(h, [](int) { return kNaN; }); }, false, true,
       {kLinearZ, kLinearZ, "", kLinearZ}},
      {"mapnegweights", 2, weighted(-1), false, true, {kLinearZ, kLinearZ, "", kLinearZ}},
      {"mapmixed", 2, [](TH1 *h, TRandom3 &) { SetAll(h, [](int b) { return b % 2 ? 1e300 : 1e-300; }); }, false, false,
       {"", "", kNote, ""}},
      {"fitnan", 1, StoredFunction("gaus", 1, kNaN), true, false, {kNoFunctions, "", "", ""}},
      {"fitinf", 1, StoredFunction("gaus", 0, kInf), true, false, {kNoFunctions, "", "", ""}},
      {"fitoverflow", 1, StoredFunction("expo", 0, 1e300), true, false, {kNoFunctions, "", "", ""}},
      {"cubetiny", 3, tiny(1e-300), false, false, {"", "", kNote, ""}}, // DrawF2List draws it "colz"
      {"cubenan", 3, [](TH1 *h, TRandom3 &r) { SetAll(h, [&](int b) { return b == 30 ? kNaN : 1 + r.Uniform(); }); }, false,
       false, none},
   };
}

TH1 *Make(const TKind &k)
{
   TRandom3 r(7);
   TH1 *h;
   if (k.dim == 1)
      h = new TH1D(k.name, k.name, 20, 0, 1);
   else if (k.dim == 2)
      h = new TH2D(k.name, k.name, 10, 0, 1, 10, 0, 1);
   else
      h = new TH3D(k.name, k.name, 5, 0, 1, 5, 0, 1, 5, 0, 1);
   h->Sumw2();
   k.fill(h, r);
   return h;
}

/// Runs `f` in a child process with its output in `log`; its exit status
/// (0 for a normal end, the signal number plus 128 for one that killed it).
int InChild(const std::string &log, const std::function<void()> &f)
{
   std::cout.flush();
   fflush(stdout);
   fflush(stderr);
   const pid_t pid = fork();
   if (pid == 0) {
      gSystem->RedirectOutput(log.c_str(), "w");
      f();
      std::cout.flush();
      fflush(stdout);
      fflush(stderr);
      _exit(0);
   }
   int status = 0;
   waitpid(pid, &status, 0);
   return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// Bare ROOT: the histogram drawn as the procedures draw it, painted into a picture.
int BareRoot(const TKind &k)
{
   return InChild(std::string("bare_") + k.name + ".log", [&] {
      TCanvas *c = new TCanvas("bare", "bare", 900, 600);
      c->SetLogy(k.logy);
      c->SetLogz(k.logz);
      TH1 *h = Make(k);
      h->Draw(k.dim > 1 ? "colz" : "");
      c->Update();
      std::unique_ptr<TImage> img(TImage::Create());
      img->FromPad(c);
   });
}

int Count(const std::string &text, const std::string &part)
{
   int n = 0;
   for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      n++;
   return n;
}

/// One procedure (or the user's published canvas) in a child: ends normally,
/// and says `said` of the histogram once, or nothing of it when "".
void CheckOurs(const TKind &k, const char *procedure, const char *said, const std::function<void()> &draw)
{
   const std::string log = std::string(procedure) + "_" + k.name + ".log";
   const int status = InChild(log, draw);
   const std::string out = ReadFile(log);
   const std::string what = std::string(procedure) + " on " + k.name;
   EXPECT_TEXT(what + ": status " + std::to_string(status), what + ": status 0");
   const std::string named = std::string("Warning in <") + procedure + ">: " + k.name + " ";
   if (*said)
      EXPECT_TEXT(what + ": " + std::to_string(Count(out, named)) + " " + std::to_string(Count(out, said)),
                  what + ": 1 1");
   else
      EXPECT_TEXT(what + ": " + std::to_string(Count(out, named)), what + ": 0");
}

void CheckKind(const TKind &k)
{
   const int bare = BareRoot(k);
   const bool guarded = *k.said.list || *k.said.flist || *k.said.f2list || *k.said.laser;
   printf("test_paint_guards: %-14s bare ROOT %-9s guard: %s\n", k.name, bare ? "aborts" : "paints",
          guarded ? (*k.said.f2list ? k.said.f2list : k.said.list) : "none");
   // Wherever bare ROOT aborts, the table has a guard.
   EXPECT_TRUE(!bare || guarded);

   if (k.logy) {
      // The procedures' pads never have a logarithmic y scale: a canvas of the
      // user's that has one is settled when it is published.
      CheckOurs(k, "PublishCanvas", k.said.list, [&] {
         TCanvas *c = new TCanvas(k.name, k.name, 900, 600);
         c->SetLogy(1);
         Make(k)->Draw("");
         DrawListLib::PublishCanvas(c);
      });
      return;
   }
   const std::string pattern = std::string("^") + k.name + "$";
   CheckOurs(k, "DrawList", k.said.list, [&] {
      Make(k);
      DrawList(pattern.c_str(), "", 1, 1, 0, 0, 0, 0, 9, kTRUE);
   });
   CheckOurs(k, "DrawLaser", k.said.laser, [&] {
      Make(k);
      DrawLaser(pattern.c_str(), "", 1, 1, 0, 0, 0, 0, 7);
   });
   for (const char *procedure : {"DrawFList", "DrawF2List"})
      CheckOurs(k, procedure, procedure == std::string("DrawFList") ? k.said.flist : k.said.f2list, [&] {
         TMemFile *f = new TMemFile(Form("%s.root", k.name), "RECREATE");
         f->cd();
         Make(k);
         if (procedure == std::string("DrawFList"))
            DrawFList(pattern.c_str(), "", 1, 1);
         else
            DrawF2List(pattern.c_str(), "", 1, 1);
      });
}

/// Over several runs, each held-back histogram's Warning names its run.
void CheckRunNamed()
{
   for (const TKind &k : Kinds()) {
      if (!*k.said.flist || k.logy)
         continue;
      const std::string log = std::string("DrawFList_runs_") + k.name + ".log";
      const int status = InChild(log, [&] {
         for (const char *run : {"runA", "runB"}) {
            TMemFile *f = new TMemFile(Form("%s/%s.root", run, k.name), "RECREATE");
            f->cd();
            Make(k);
         }
         DrawFList((std::string("^") + k.name + "$").c_str(), "", 1, 1);
      });
      const std::string out = ReadFile(log);
      const std::string named = std::string("Warning in <DrawFList>: ") + k.name + " of ";
      EXPECT_TEXT(std::string(k.name) + ": status " + std::to_string(status) + ", runA " +
                     std::to_string(Count(out, named + "runA ")) + ", runB " + std::to_string(Count(out, named + "runB ")),
                  std::string(k.name) + ": status 0, runA 1, runB 1");
      return; // one kind shows it
   }
}

/// Stacks over several runs: bare ROOT's stack of the runs' histograms on
/// the pad's logarithmic scale, DrawFList over the runs, and a canvas of the
/// user's with that stack, published.
void CheckStacks()
{
   struct TStackKind {
      const char *name;
      int dim;
      double value;       ///< every bin's content in run A (twice that in run B)
      const char *stack;  ///< the stack's option in bare ROOT and the user's canvas
      const char *flist;  ///< what DrawFList says of each run's histogram ("" for nothing)
   };
   const TStackKind kinds[] = {
      {"negmap", 2, -1, "nostack", kLinearZ},
      {"zeromap", 2, 0, "nostack", ""},
      {"zerosum", 1, 0, "", ""},
   };
   for (const TStackKind &k : kinds) {
      auto make = [&](int run) {
         TH1 *h = k.dim == 1 ? static_cast<TH1 *>(new TH1D(k.name, k.name, 20, 0, 1))
                             : static_cast<TH1 *>(new TH2D(k.name, k.name, 10, 0, 1, 10, 0, 1));
         SetAll(h, [&](int b) { return (run + 1) * k.value * (1 + 0.01 * b); });
         return h;
      };
      auto userCanvas = [&] {
         TCanvas *c = new TCanvas(k.name, k.name, 900, 600);
         (k.dim == 1 ? c->SetLogy(1) : c->SetLogz(1));
         THStack *stack = new THStack(Form("%s_stack", k.name), k.name);
         for (int run = 0; run < 2; run++) {
            TH1 *h = make(run);
            h->SetName(Form("%s%d", k.name, run));
            stack->Add(h);
         }
         stack->Draw(k.stack);
         return c;
      };
      const int bare = InChild(std::string("bare_stack_") + k.name + ".log", [&] {
         TCanvas *c = userCanvas();
         c->Update();
         std::unique_ptr<TImage> img(TImage::Create());
         img->FromPad(c);
      });
      printf("test_paint_guards: stack %-9s bare ROOT %s\n", k.name, bare ? "aborts" : "paints");
      // The user's canvas: where bare ROOT aborts, the stack is left out with one Warning.
      const std::string published = std::string("stack_published_") + k.name + ".log";
      const int status = InChild(published, [&] { DrawListLib::PublishCanvas(userCanvas()); });
      const std::string said = std::string("Warning in <PublishCanvas>: ") + k.name + "_stack is not drawn";
      EXPECT_TEXT(std::string(k.name) + " published: status " + std::to_string(status) + ", " +
                     std::to_string(Count(ReadFile(published), said)),
                  std::string(k.name) + " published: status 0, " + (bare ? "1" : "0"));
      if (k.dim == 1)
         continue; // DrawFList never sums its stacks
      // DrawFList over two runs: each run's histogram gets its Warning, and the page is written.
      const std::string log = std::string("stack_flist_") + k.name + ".log";
      const int flist = InChild(log, [&] {
         for (int run = 0; run < 2; run++) {
            TMemFile *f = new TMemFile(Form("run%c/%s.root", 'A' + run, k.name), "RECREATE");
            f->cd();
            make(run);
         }
         DrawFList((std::string("^") + k.name + "$").c_str(), "", 1, 1);
      });
      const std::string out = ReadFile(log);
      const std::string named = std::string("Warning in <DrawFList>: ") + k.name + " ";
      EXPECT_TEXT(std::string(k.name) + " DrawFList: status " + std::to_string(flist) + ", " +
                     std::to_string(Count(out, named)) + " " + std::to_string(*k.flist ? Count(out, k.flist) : 0) + ", page " +
                     std::to_string(FileExists(std::string(k.name) + ".html")),
                  std::string(k.name) + " DrawFList: status 0, " + (*k.flist ? "2 2" : "0 0") + ", page 1");
   }
}

/// Under a style whose pads have a logarithmic y scale, the procedures draw
/// a stored function that ROOT cannot paint there without it (DrawFList's
/// scaled curve of a second run included), once per histogram.
void CheckStyleLogy()
{
   const TKind *fit = nullptr;
   for (const TKind &k : Kinds())
      if (std::string(k.name) == "fitnan")
         fit = new TKind(k);
   const std::string pattern = std::string("^") + fit->name + "$";
   CheckOurs(*fit, "DrawList", kNoFunctions, [&] {
      gStyle->SetOptLogy(1);
      Make(*fit);
      DrawList(pattern.c_str(), "", 1, 1, 0, 0, 0, 0, 9, kTRUE);
   });
   const std::string log = "DrawFList_logy_fitnan.log";
   const int status = InChild(log, [&] {
      gStyle->SetOptLogy(1);
      for (int run = 0; run < 2; run++) {
         TMemFile *f = new TMemFile(Form("run%c/%s.root", 'A' + run, fit->name), "RECREATE");
         f->cd();
         TH1 *h = Make(*fit);
         h->Scale(run + 1); // the second run is scaled back, its curve with it
      }
      DrawFList(pattern.c_str(), "", 1, 1);
   });
   const std::string out = ReadFile(log);
   EXPECT_TEXT("DrawFList on log y: status " + std::to_string(status) + ", " +
                  std::to_string(Count(out, std::string("Warning in <DrawFList>: ") + fit->name + " of run")) + " " +
                  std::to_string(Count(out, kNoFunctions)),
               "DrawFList on log y: status 0, 2 2");
   delete fit;
}

/// The ratio view copies histograms without their functions: ROOT's TFormula
/// streamer crashes under TH1::Clone on a parameter named sig"ma or with ']'.
void CheckQuotedParameterNames()
{
   // Two runs of a histogram fitted by a Gaussian whose third parameter is named `par`.
   auto writeRuns = [](const char *file, const char *name, int bins, int entries, const char *par) {
      for (int run = 1; run <= 2; run++) {
         gSystem->mkdir(Form("run%d", run));
         TFile f(Form("run%d/%s", run, file), "RECREATE");
         TH1D h(name, name, bins, -3, 3);
         TRandom3 r(run);
         for (int i = 0; i < entries; i++)
            h.Fill(r.Gaus());
         h.Fit("gaus", "Q0");
         h.GetFunction("gaus")->SetParName(2, par);
         h.Write();
      }
   };
   for (const char *par : {"sig\"ma", "sig]ma"}) {
      writeRuns("fit.root", "h", 40, 2000, par);
      const int status = InChild("parname.log", [] {
         TFile::Open("run1/fit.root");
         TFile::Open("run2/fit.root");
         DrawFList("^h$", "", 1, 1);
      });
      EXPECT_TEXT(std::string(par) + ": status " + std::to_string(status), std::string(par) + ": status 0");
      // A pad too large for its live view gets a copy with merged bins, and
      // its fit along: copied, never streamed through a clone.
      writeRuns("large.root", "big", 200000, 20000, par);
      const int large = InChild("parname_large.log", [] {
         TFile::Open("run1/large.root");
         TFile::Open("run2/large.root");
         DrawFList("^big$", "", 1, 1);
         static_cast<TFile *>(gROOT->GetListOfFiles()->At(0))->cd();
         DrawList("^big$", "large", 1, 1, 0, 0, 0, 0);
      });
      EXPECT_TEXT(std::string(par) + ": large pads, status " + std::to_string(large),
                  std::string(par) + ": large pads, status 0");
   }
   // The histogram keeps its fit and statistics box.
   TH1D *h = new TH1D("kept", "kept", 10, 0, 1);
   h->Sumw2();
   h->Fill(0.5);
   h->Fit("pol0", "Q");
   const int before = h->GetListOfFunctions()->GetSize();
   TMemFile *a = new TMemFile("a/kept.root", "RECREATE");
   a->cd();
   h->Clone("kept");
   TMemFile *b = new TMemFile("b/kept.root", "RECREATE");
   b->cd();
   TH1 *hb = static_cast<TH1 *>(h->Clone("kept"));
   Capture([] { DrawFList("^kept$", "", 1, 1); });
   EXPECT_EQ(hb->GetListOfFunctions()->GetSize(), before + 1); // and now its statistics box
   EXPECT_TRUE(hb->GetFunction("pol0") != nullptr);
   delete a;
   delete b;
}

} // namespace

void test_paint_guards()
{
   for (const TKind &k : Kinds())
      CheckKind(k);
   CheckRunNamed();
   CheckStacks();
   CheckStyleLogy();
   CheckQuotedParameterNames();
   Finish("test_paint_guards");
}
