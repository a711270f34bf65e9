// Every procedure over files served by a real XRootD server on the loopback:
// the same canvases, records and pages as over the same files opened locally,
// the names as opened on the console and in the legends, one read request per
// file for the selection, the file's own read cache left alone, and a server
// that goes away or a remote zombie handled without a crash.
#include "harness/FileFixture.h"
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"
#include "harness/XrootdServer.h"

#include "../examples/MakeExampleData.C"
#include "../plotting/inc/HistogramKey.h"
#include "../plotting/inc/KeyPrefetch.h"
#include "../plotting/inc/MultiFileScan.h"

#include "TF1.h"
#include "TFileCacheRead.h"
#include "THStack.h"
#include "TKey.h"
#include "TLegend.h"
#include "TPluginManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

using namespace dltest;

namespace {

XrootdServer *gServer = nullptr;
const char *kRuns[3] = {"run1/tpc.root", "run2/tpc.root", "run3/tpc.root"};

std::string LocalRun(int r)
{
   return std::string("runs/") + kRuns[r];
}

/// A fingerprint of a histogram: what it is and every bin content.
std::string DescribeHist(const TH1 *h)
{
   double sum = 0, weighted = 0;
   for (Int_t i = 0; i < h->GetNcells(); ++i) {
      sum += h->GetBinContent(i);
      weighted += h->GetBinContent(i) * (i + 1);
   }
   return Form("%s %s \"%s\" cells %d entries %.17g sum %.17g w %.17g max %.17g", h->ClassName(), h->GetName(),
               h->GetTitle(), h->GetNcells(), h->GetEntries(), sum, weighted, h->GetMaximum());
}

/// Everything a pad shows, pads within it included, in drawing order.
void DescribePad(TVirtualPad *pad, std::string &out)
{
   TObjLink *lnk = pad->GetListOfPrimitives()->FirstLink();
   for (; lnk; lnk = lnk->Next()) {
      TObject *obj = lnk->GetObject();
      out += std::string("  [") + lnk->GetOption() + "] ";
      if (obj->InheritsFrom(TVirtualPad::Class())) {
         out += std::string("pad ") + obj->GetName() + "\n";
         DescribePad(static_cast<TVirtualPad *>(obj), out);
      } else if (obj->InheritsFrom(TH1::Class())) {
         out += DescribeHist(static_cast<TH1 *>(obj)) + "\n";
         TIter fn(static_cast<TH1 *>(obj)->GetListOfFunctions());
         while (TObject *f = fn())
            if (f->InheritsFrom(TF1::Class())) {
               TF1 *tf = static_cast<TF1 *>(f);
               out += std::string("    fn ") + tf->GetName();
               for (Int_t p = 0; p < tf->GetNpar(); ++p)
                  out += Form(" %.12g", tf->GetParameter(p));
               out += "\n";
            }
      } else if (obj->InheritsFrom(THStack::Class())) {
         out += std::string("stack ") + obj->GetName() + "\n";
         TIter next(static_cast<THStack *>(obj)->GetHists());
         while (TObject *h = next())
            out += "    " + DescribeHist(static_cast<TH1 *>(h)) + "\n";
      } else if (obj->InheritsFrom(TLegend::Class())) {
         out += "legend";
         TIter next(static_cast<TLegend *>(obj)->GetListOfPrimitives());
         while (TObject *e = next())
            out += std::string(" | ") + static_cast<TLegendEntry *>(e)->GetLabel();
         out += "\n";
      } else {
         out += std::string(obj->ClassName()) + " " + obj->GetName() + "\n";
      }
   }
}

/// What one session left: the canvases it made, its console, its records, its files.
struct Session {
   std::string canvases, console, tcheb;
   std::vector<std::string> files;
};

/// Runs `draw` in a fresh working folder `dir` after `open` has opened the files.
Session RunIn(const std::string &dir, const std::function<void()> &open, const std::function<void()> &draw)
{
   CloseAll();
   const std::string home = gSystem->WorkingDirectory();
   gSystem->mkdir(dir.c_str(), kTRUE);
   gSystem->ChangeDirectory(dir.c_str());
   Session s;
   open();
   s.console = Capture(draw);
   TIter next(gROOT->GetListOfCanvases());
   while (TObject *c = next()) {
      s.canvases += std::string("canvas ") + c->GetName() + "\n";
      DescribePad(static_cast<TVirtualPad *>(c), s.canvases);
   }
   s.tcheb = ReadFile("Tcheb.out");
   s.files = DirEntries(".");
   std::sort(s.files.begin(), s.files.end());
   gSystem->ChangeDirectory(home.c_str());
   CloseAll();
   return s;
}

/// The remote base ("root://127.0.0.1:PORT//store/drawlist") in place of the local one.
std::string AsLocal(const std::string &text)
{
   return Replace(text, gServer->BaseUrl(), "runs/");
}

TFile *OpenRemote(int r)
{
   return TFile::Open(gServer->Url(kRuns[r]).c_str());
}

/// True when two texts agree word for word, numbers to a relative 1e-5: the
/// slice fits of a session start from where the last fit of the process left
/// Minuit, which moves their last digits.
bool SameText(const std::string &a, const std::string &b)
{
   std::stringstream sa(a), sb(b);
   std::string wa, wb;
   while (true) {
      const bool more = bool(sa >> wa);
      if (more != bool(sb >> wb))
         return false;
      if (!more)
         return true;
      if (wa == wb)
         continue;
      char *ea = nullptr, *eb = nullptr;
      const double x = std::strtod(wa.c_str(), &ea), y = std::strtod(wb.c_str(), &eb);
      if (*ea || *eb || ea == wa.c_str() || eb == wb.c_str())
         return false;
      if (std::fabs(x - y) > 1e-5 * std::max(std::fabs(x), std::fabs(y)))
         return false;
   }
}

/// An object in a directory's memory that runs `fire` the first time its
/// name is asked for: a way into the middle of a procedure's call.
class TTripwire : public TNamed {
public:
   explicit TTripwire(std::function<void()> fire) : TNamed("tripwire", ""), fFire(std::move(fire)) {}
   const char *GetName() const override
   {
      if (fFire) {
         std::function<void()> fire;
         std::swap(fire, fFire);
         fire();
      }
      return TNamed::GetName();
   }

private:
   mutable std::function<void()> fFire;
};

struct ProcedureCase {
   const char *name;
   bool multiFile; ///< three remote runs and one local file, or a remote current directory
   std::function<void()> draw;
};

void TestEveryProcedure()
{
   const std::vector<ProcedureCase> cases = {
      {"DrawList", false, [] { DrawList("TimeRcFWHMNoise", "", 2, 2, 0, 2, -0.4, 0.6, 9, kTRUE); }},
      {"DrawLaser", false, [] { DrawLaser("^SL.*", "fits", 0, 0, 0, 2, 0, 0, 7); }},
      {"DrawFits", false, [] { DrawFits("Rc"); }},
      {"DrawPads", false, [] { DrawPads("^RC"); }},
      {"DrawFList", true, [] { DrawFList("OuterPadRcNoiseConv*", "", 0, 0); }},
      {"DrawF2List", true, [] { DrawF2List("^pad_eta_RC", "", 0, 0); }},
      {"DrawFAll", true, [] { DrawFAll("Rc", ""); }},
   };
   // The local file of the multi-file sessions stands between the remote runs.
   gSystem->CopyFile(LocalRun(1).c_str(), "laptop/tpc.root", kTRUE);
   for (const ProcedureCase &pc : cases) {
      std::function<void()> openLocal, openRemote;
      if (pc.multiFile) {
         openLocal = [] {
            TFile::Open(("../" + LocalRun(0)).c_str());
            TFile::Open("../laptop/tpc.root");
            TFile::Open(("../" + LocalRun(1)).c_str());
            TFile::Open(("../" + LocalRun(2)).c_str());
         };
         openRemote = [] {
            OpenRemote(0);
            TFile::Open("../laptop/tpc.root");
            OpenRemote(1);
            OpenRemote(2);
         };
      } else {
         openLocal = [] { TFile::Open(("../" + LocalRun(0)).c_str())->cd(); };
         openRemote = [] {
            TFile *f = OpenRemote(0);
            if (f)
               f->cd();
         };
      }
      const Session local = RunIn(std::string("local_") + pc.name, openLocal, pc.draw);
      const Session remote = RunIn(std::string("remote_") + pc.name, openRemote, pc.draw);
      const std::string what = pc.name;

      EXPECT_TRUE(!local.canvases.empty());
      // The same canvases, pads, histograms, contents and fits; legends differ
      // only by the names the files were opened under.
      const std::string localView = Replace(local.canvases, "../runs/", "runs/");
      const bool sameCanvases = SameText(AsLocal(remote.canvases), localView);
      if (!sameCanvases)
         std::cerr << what << ": remote canvases differ\n--- remote:\n"
                   << AsLocal(remote.canvases).substr(0, 3000) << "\n--- local:\n"
                   << localView.substr(0, 3000) << std::endl;
      EXPECT_TRUE(sameCanvases);
      EXPECT_TRUE(SameText(AsLocal(WithoutRootMessages(remote.console)),
                           Replace(WithoutRootMessages(local.console), "../runs/", "runs/")));
      // Records and pages in the local working folder, the same as from local files.
      EXPECT_TRUE(SameText(remote.tcheb, local.tcheb));
      EXPECT_EQ(Lines(remote.tcheb).size(), Lines(local.tcheb).size());
      EXPECT_TRUE(remote.files == local.files);
      EXPECT_TRUE(std::find(remote.files.begin(), remote.files.end(), "index.html") != remote.files.end() ||
                  what == "DrawF2List");
      if (!Contains(remote.console, "root://") && pc.multiFile)
         std::cerr << what << ": no URL on the console" << std::endl;
      if (pc.multiFile) {
         // The names as opened: "File <url>" and "Add <i>\t<url>\t<n>".
         EXPECT_TRUE(Contains(remote.console, "File " + gServer->Url(kRuns[0]) + "\n"));
         EXPECT_TRUE(Contains(remote.console, "Add 0\t" + gServer->Url(kRuns[0]) + "\t"));
         EXPECT_TRUE(Contains(remote.console, "File ../laptop/tpc.root\nAdd 1\t../laptop/tpc.root\t"));
      }
      if (what == "DrawFList")
         EXPECT_TRUE(Contains(remote.canvases, "legend | " + gServer->Url("run1") + " | ../laptop | " +
                                                   gServer->Url("run2") + " | " + gServer->Url("run3") + "\n"));
   }
}

/// Read requests of each file made during `draw`.
std::vector<int> RequestsDuring(const std::vector<TFile *> &files, const std::function<void()> &draw)
{
   std::vector<int> before;
   for (TFile *f : files)
      before.push_back(f->GetReadCalls());
   Capture(draw);
   std::vector<int> n;
   for (size_t i = 0; i < files.size(); ++i)
      n.push_back(files[i]->GetReadCalls() - before[i]);
   return n;
}

void TestOneRequestPerFile()
{
   CloseAll();
   std::vector<TFile *> files = {OpenRemote(0), OpenRemote(1), OpenRemote(2)};
   // 176 histograms per run, every one selected by "*".
   std::vector<int> n = RequestsDuring(files, [] { DrawF2List("*", "", 0, 0); });
   for (int k : n)
      EXPECT_EQ(k, 1);
   CloseAll();

   // The file's own read cache is left in place, and still serves the file;
   // with none, none is left behind.
   files = {OpenRemote(0), OpenRemote(1)};
   TFileCacheRead *own = new TFileCacheRead(files[0], 100000);
   EXPECT_TRUE(files[0]->GetCacheRead() == own);
   n = RequestsDuring(files, [] { DrawF2List("^pad_X_", "", 0, 0); });
   EXPECT_TRUE(n[0] == 1 && n[1] == 1);
   EXPECT_TRUE(files[0]->GetCacheRead() == own && own->GetFile() == files[0]);
   EXPECT_TRUE(files[1]->GetCacheRead() == nullptr);
   CloseAll();

   // The prefetch takes exactly the keys the pass reads: a name held in memory
   // is not read by DrawList, several cycles may each be read, and a key of
   // another class never is.
   TFile *f = TFile::Open(gServer->Url("cycles/c.root").c_str());
   EXPECT_TRUE(f != nullptr);
   if (!f)
      return;
   Peak("c_held", 2); // in memory (the current directory is f): its key stays unread
   struct PlanCase {
      const char *what;
      std::function<bool(TKey *)> willRead;
      int expected;
   };
   // Through DrawListLib::TKeyPrefetch directly: c.root holds keys c_a, c_b;1,
   // c_b;2, c_held, c_named (TNamed).
   const std::vector<PlanCase> plans = {
      {"every key", [](TKey *) { return true; }, 5},
      {"histogram keys", [](TKey *k) { return DrawListLib::IsHistogramKey(k); }, 4},
      {"one key only", [](TKey *k) { return std::string(k->GetName()) == "c_a"; }, 0},
      {"nothing", [](TKey *) { return false; }, 0},
   };
   for (const PlanCase &pc : plans) {
      std::vector<TKey *> keys;
      TIter all(f->GetListOfKeys());
      while (TKey *k = static_cast<TKey *>(all()))
         if (pc.willRead(k))
            keys.push_back(k);
      DrawListLib::TKeyPrefetch prefetch(f, keys);
      if (prefetch.NKeys() != pc.expected)
         std::cerr << pc.what << ": " << prefetch.NKeys() << " keys planned" << std::endl;
      EXPECT_EQ(prefetch.NKeys(), pc.expected);
   }
   EXPECT_TRUE(f->GetCacheRead() == nullptr);
   // Through DrawList: exactly the bytes of c_a and both cycles of c_b come, in
   // one request; c_held's key stays on the server.
   Long64_t planned = 0;
   TIter keys(f->GetListOfKeys());
   while (TKey *k = static_cast<TKey *>(keys()))
      if (TString(k->GetName()).BeginsWith("c_a") || TString(k->GetName()).BeginsWith("c_b"))
         planned += k->GetNbytes();
   f->cd();
   const Long64_t bytesBefore = f->GetBytesRead();
   n = RequestsDuring({f}, [] { DrawList("^c_[abh]", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_EQ(n[0], 1);
   EXPECT_EQ(f->GetBytesRead() - bytesBefore, planned);
   TCanvas *c = FindCanvas("c_[abh]");
   std::vector<std::string> shown;
   for (TH1 *h : PadHistograms(c))
      if (h)
         shown.push_back(DescribeHist(h));
   // c_held from memory, then c_a and the newest cycle of c_b, read from the cache.
   EXPECT_EQ(shown.size(), size_t(3));
   if (shown.size() == 3) {
      EXPECT_TRUE(Contains(shown[0], "c_held") && Contains(shown[1], "c_a") && Contains(shown[2], "c_b"));
      EXPECT_TRUE(shown[2].size() > 6 && shown[2].compare(shown[2].size() - 6, 6, " max 7") == 0);
   }
   CloseAll();
}

void TestWindows()
{
   // A selection larger than one window is fetched window by window, one
   // request each, and every key still reads right.
   CloseAll();
   TFile *f = TFile::Open(gServer->Url("windows/w.root").c_str());
   EXPECT_TRUE(f != nullptr);
   if (!f)
      return;
   Long64_t total = 0;
   TIter next(f->GetListOfKeys());
   while (TKey *k = static_cast<TKey *>(next()))
      total += k->GetNbytes();
   EXPECT_TRUE(total > 2 * DrawListLib::TKeyPrefetch::kWindowBytes);
   DrawListLib::TMultiFileScan scan("test", "^w_", "", DrawListLib::ESelectionVariant::kDrawF2List);
   Int_t NF = 0;
   std::vector<int> n = RequestsDuring({f}, [&] { NF = scan.Run(); });
   const Long64_t window = DrawListLib::TKeyPrefetch::kWindowBytes;
   EXPECT_EQ(NF, 40);
   EXPECT_EQ(n[0], int((total + window - 1) / window));
   int right = 0;
   for (Int_t i = 0; i < NF; ++i) {
      TH1 *h = static_cast<TH1 *>(scan.sel.array.At(i));
      if (h->GetBinContent(7) == 1 + std::atoi(h->GetName() + 2) && h->GetNbinsX() == 500000)
         ++right;
   }
   EXPECT_EQ(right, 40);
   CloseAll();
}

void TestFaults()
{
   // A remote zombie in the list of open files: its Warning, passed over.
   CloseAll();
   {
      FILE *junk = fopen(gServer->Path("junk.root").c_str(), "w");
      fputs("not a ROOT file\n", junk);
      fclose(junk);
   }
   const std::string junkUrl = gServer->Url("junk.root");
   TFile *zombie = nullptr;
   Capture([&] {
      TPluginHandler *h = gROOT->GetPluginManager()->FindHandler("TFile", junkUrl.c_str());
      if (h && h->LoadPlugin() == 0)
         zombie = reinterpret_cast<TFile *>(h->ExecPlugin(5, junkUrl.c_str(), "", "", 505, 0));
   });
   EXPECT_TRUE(zombie != nullptr && zombie->IsZombie());
   TFile *run1 = OpenRemote(0);
   if (zombie && !gROOT->GetListOfFiles()->FindObject(zombie))
      gROOT->GetListOfFiles()->Add(zombie);
   std::string out = Capture([] { DrawFList("OuterPadRcNoiseConv*", "", 0, 0); });
   EXPECT_TRUE(Contains(out, "Warning in <DrawFList>: " + junkUrl + " is not a readable file: passed over"));
   EXPECT_TRUE(Contains(out, "Add 0\t" + gServer->Url(kRuns[0]) + "\t"));
   EXPECT_TRUE(Contains(out, "no. of histograms "));
   EXPECT_TRUE(gDirectory == run1);
   CloseAll();

   // The server stopped in the middle of a call: ROOT's Error, no crash, the
   // call ends; what was read before is drawn, what is written is whole. The
   // local file's memory pass stops it, after the first remote run was read
   // and before the others are.
   gSystem->mkdir("stopped", kTRUE);
   gSystem->ChangeDirectory("stopped");
   TFile *remote1 = OpenRemote(0);
   TFile *laptop = TFile::Open("../laptop/tpc.root");
   TFile *remote2 = OpenRemote(1);
   OpenRemote(2);
   laptop->GetList()->Add(new TTripwire([] { gServer->Stop(); }));
   out = Capture([] { DrawFList("OuterPadRcNoiseConv*", "", 0, 0); });
   EXPECT_TRUE(!gServer->IsUp());
   EXPECT_TRUE(Contains(out, "Error in <"));
   EXPECT_TRUE(Contains(out, "Add 0\t" + gServer->Url(kRuns[0]) + "\t"));
   EXPECT_TRUE(Contains(out, "Add 1\t../laptop/tpc.root\t"));
   EXPECT_TRUE(!Contains(out, "Add 2"));
   TCanvas *c = FindCanvas("OuterPadRcNoiseConv");
   EXPECT_TRUE(c != nullptr);
   if (c) {
      // Each pad overlays the two files that could be read.
      THStack *stack = PadPrimitive<THStack>(c->GetPad(1));
      EXPECT_TRUE(stack && stack->GetHists()->GetSize() == 2);
      if (stack && stack->GetHists()->GetSize() == 2) {
         EXPECT_TRUE(remote1->GetList()->FindObject(stack->GetHists()->At(0)));
         EXPECT_TRUE(laptop->GetList()->FindObject(stack->GetHists()->At(1)));
      }
   }
   // A remote current directory of the stopped server: nothing can be read,
   // so nothing is drawn and no record is written.
   remote2->cd();
   const int canvases = gROOT->GetListOfCanvases()->GetSize();
   out = Capture([] { DrawPads("^RC"); });
   EXPECT_TRUE(Contains(out, "Error in <"));
   EXPECT_EQ(gROOT->GetListOfCanvases()->GetSize(), canvases);
   EXPECT_TRUE(!FileExists("Tcheb.out"));
   // Only whole files: the page of what was read with every picture and pad
   // script it shows, every page ends, and no temporary is left anywhere
   // under the folder, the pages' generation folders included.
   EXPECT_TRUE(FileExists("OuterPadRcNoiseConv.html"));
   int shown = 0;
   EXPECT_TEXT(PageProblems(".", "OuterPadRcNoiseConv", &shown), "");
   EXPECT_TRUE(shown > 0);
   const std::string generation = "./OuterPadRcNoiseConv.files/" + ShownGeneration("OuterPadRcNoiseConv") + "/";
   int inGeneration = 0;
   for (const std::string &name : TreeEntries(".")) {
      const std::string base = name.substr(name.rfind('/') + 1);
      EXPECT_TRUE(!Contains(base, ".part") && !Contains(base, ".tmp"));
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0)
         EXPECT_TRUE(Contains(ReadFile(name), "</html>"));
      if (name.rfind(generation, 0) == 0)
         ++inGeneration;
   }
   EXPECT_TRUE(inGeneration >= shown);
   gSystem->ChangeDirectory("..");
   CloseAll();
}

/// The example runs on the server, the same files locally, and the small
/// fixtures of the prefetch tests.
void WriteRuns()
{
   for (int r = 0; r < 3; ++r) {
      gSystem->mkdir(gSystem->GetDirName(LocalRun(r).c_str()).Data(), kTRUE);
      Capture([&] { MakeExampleData(LocalRun(r).c_str(), r + 1); });
      gSystem->CopyFile(LocalRun(r).c_str(), gServer->Path(kRuns[r]).c_str(), kTRUE);
   }
   gSystem->mkdir("laptop", kTRUE);
   {
      TFile file(gServer->Path("cycles/c.root").c_str(), "RECREATE");
      Peak("c_a", 3)->Write();
      TH1 *b = Peak("c_b", 5);
      b->Write();
      b->SetBinContent(3, 7);
      b->Write();
      Peak("c_held", 9)->Write();
      TNamed("c_named", "not a histogram").Write();
      file.Close();
   }
   {
      // 40 histograms of 4 MB each, stored uncompressed: three windows and more.
      TFile file(gServer->Path("windows/w.root").c_str(), "RECREATE", "", 0);
      for (int i = 0; i < 40; ++i) {
         TH1D h(Form("w_%d", i), "", 500000, 0, 1);
         h.SetBinContent(7, 1 + i);
         h.SetEntries(1);
         h.Write();
      }
      file.Close();
   }
   gROOT->cd();
}

} // namespace

void test_remote_files()
{
   {
      // Stopped and removed at the end of this block, before Finish exits.
      XrootdServer server;
      gServer = &server;
      EXPECT_TRUE(server.IsUp());
      if (server.IsUp()) {
         // Nothing but the loopback address listens: 127.0.0.1, or ::ffff:127.0.0.1.
         const std::vector<std::string> listening = server.ListeningAddresses();
         EXPECT_TRUE(!listening.empty());
         for (const std::string &addr : listening)
            EXPECT_TRUE(addr == "0100007F" || addr == "0000000000000000FFFF00000100007F");
         WriteRuns();
         TestEveryProcedure();
         TestOneRequestPerFile();
         TestWindows();
         TestFaults();
      } else {
         std::cerr << "the XRootD server did not start:\n" << server.Log() << std::endl;
      }
      gServer = nullptr;
   }
   Finish("test_remote_files");
}
