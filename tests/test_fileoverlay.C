// DrawFList's overlay: per pad the same-named histograms of every contributing
// file, in the file's colour, scaled to the pad's first histogram, with the
// statistics boxes in a column and a legend of the files' folders.
#include "harness/FileFixture.h"
#include "harness/TestHarness.h"

#include "../comparison/inc/FileFolder.h"

#include "TF1.h"
#include "TMemFile.h"
#include "TPaveStats.h"

#include <cmath>
#include <map>

using namespace dltest;

// Per name, the maximum that file index l = 0..3 holds (NaN: the file has no
// histogram of that name; -1e9: a TNamed of that name), and what each must
// show after the call: its middle bin (the highest for a positive peak), and
// the displayed maximum (-1111 when none was set).
struct PadCase {
   const char *name;
   double held[4];
   double shown[4];
   double capped[4];
};
static const double kNo = NAN, kNamed = -1e9, kFree = -1111;
static const std::vector<PadCase> kPads = {
   // The first histogram sets the reference; the others follow it.
   {"OuterPadS", {10, 20, 40, 5}, {10, 10, 10, 10}, {kFree, kFree, kFree, kFree}},
   // "_p" anywhere: unscaled.
   {"OuterPadS_p", {10, 20, 40, 5}, {10, 20, 40, 5}, {kFree, kFree, kFree, kFree}},
   // A negative maximum sets no reference and is not scaled; neither is 0.
   {"OuterPadNeg", {-3, 3, 6, 0}, {-3, 3, 3, 0}, {kFree, kFree, kFree, kFree}},
   // Reference maximum 0: a factor 0 would wipe the contents out, so nothing is scaled.
   {"OuterPadZero", {0, 7, 9, 7}, {0, 7, 9, 7}, {kFree, kFree, kFree, kFree}},
   // InnerTime/OuterTime: displayed maximum capped at 2 after scaling, contents kept.
   {"InnerTimeW", {5, 10, 1.5, 1}, {5, 5, 5, 5}, {2, 2, 2, 2}},
   {"OuterTimeW_p", {1, 3, kNo, kNo}, {1, 3, kNo, kNo}, {kFree, 2, kNo, kNo}},
   {"InnerXTimeW", {5, 10, kNo, kNo}, {5, 5, kNo, kNo}, {kFree, kFree, kNo, kNo}},
   // An object of the name that is no histogram is passed over.
   {"OuterPadMixed", {4, kNamed, 8, kNo}, {4, kNo, 4, kNo}, {kFree, kNo, kFree, kNo}},
   // Found only in a later file: a pad of its own, that file sets the reference.
   {"OuterPadLate", {kNo, kNo, 6, 3}, {kNo, kNo, 6, 6}, {kNo, kNo, kFree, kFree}},
};
static const char *kFiles[3] = {"runOne/ov.root", "runTwo/ov.root", "runThree/ov.root"};
static const char *kLabels[4] = {"runOne", "runTwo", "runThree", "."};

// Layout for 4 contributing files.
static const double kYmax = 0.98, kYmin = 0.1 + 0.05 * 4, kDy = (0.98 - kYmin) / 5;

static bool Near(double a, double b)
{
   return std::fabs(a - b) < 1e-9 * (1 + std::fabs(b));
}

static void OpenFixture()
{
   for (int l = 0; l < 3; ++l) {
      std::vector<HistSpec> hists;
      std::vector<const char *> named;
      for (const PadCase &pc : kPads) {
         if (pc.held[l] == kNamed)
            named.push_back(pc.name);
         else if (!std::isnan(pc.held[l]))
            hists.push_back({pc.name, pc.held[l], 10});
      }
      WriteFile(kFiles[l], hists, named);
      TFile::Open(kFiles[l]);
   }
   // The fourth file lives in memory only.
   TMemFile *mem = new TMemFile("ovmem.root", "RECREATE");
   mem->cd();
   for (const PadCase &pc : kPads)
      if (!std::isnan(pc.held[3]))
         Peak(pc.name, pc.held[3]);
   // A fitted function on every OuterPadS, to be drawn in the file's colour.
   for (int l = 0; l < 4; ++l) {
      TFile *f = static_cast<TFile *>(gROOT->GetListOfFiles()->At(l));
      TH1 *h = static_cast<TH1 *>(f->Get("OuterPadS"));
      h->GetListOfFunctions()->Add(new TF1(Form("fit%d", l), "gaus", 0, 5));
   }
}

static void TestOverlay()
{
   OpenFixture();
   std::vector<std::string> before = DirEntries();
   std::string out = Capture([] { DrawFList("Time|Pad", "", 0, 0); });
   // OuterPadS of the files on disk is in memory and under its key: it counts twice.
   EXPECT_TEXT(WithoutRootMessages(out), "No. input files 4\n"
                                         "File runOne/ov.root\nAdd 0\trunOne/ov.root\t9\n"
                                         "File runTwo/ov.root\nAdd 1\trunTwo/ov.root\t8\n"
                                         "File runThree/ov.root\nAdd 2\trunThree/ov.root\t8\n"
                                         "File ovmem.root\nAdd 3\tovmem.root\t6\n"
                                         "no. of histograms 9 nx x ny 3 x 3\n");
   // Published: the call leaves something new in the working directory.
   EXPECT_TRUE(DirEntries().size() > before.size());

   TCanvas *c = FindCanvas("Time|Pad");
   EXPECT_TRUE(c != nullptr);
   if (!c)
      return;
   for (size_t i = 0; i < kPads.size(); ++i) {
      const PadCase &pc = kPads[i];
      TVirtualPad *pad = c->GetPad(i + 1);
      THStack *stack = PadPrimitive<THStack>(pad);
      TLegend *leg = PadPrimitive<TLegend>(pad);
      EXPECT_TRUE(stack != nullptr && leg != nullptr);
      if (!stack || !leg)
         continue;
      EXPECT_EQ(pad->GetLogz(), 1);
      EXPECT_TEXT(PadDrawOption(pad, stack), "nostack");
      EXPECT_TEXT(stack->GetName(), pc.name);
      EXPECT_TRUE(Near(leg->GetX1NDC(), 0.66) && Near(leg->GetY1NDC(), 0.1) && Near(leg->GetX2NDC(), 0.98) &&
                  Near(leg->GetY2NDC(), kYmin));

      std::vector<TH1 *> stacked;
      TIter nextHist(stack->GetHists());
      while (TObject *obj = nextHist())
         stacked.push_back(static_cast<TH1 *>(obj));
      std::vector<std::string> labels;
      TIter nextEntry(leg->GetListOfPrimitives());
      while (TLegendEntry *e = static_cast<TLegendEntry *>(nextEntry())) {
         labels.push_back(e->GetLabel());
         EXPECT_TEXT(e->GetOption(), "lpf");
      }
      std::vector<std::string> expectedLabels;
      size_t k = 0;
      for (int l = 0; l < 4; ++l) {
         if (std::isnan(pc.shown[l]))
            continue;
         expectedLabels.push_back(kLabels[l]);
         if (k >= stacked.size())
            break;
         TH1 *h = stacked[k++];
         TFile *file = static_cast<TFile *>(gROOT->GetListOfFiles()->At(l));
         // A scaled histogram with a fit is shown by a copy without it (the
         // scaled curve takes its place); any other is the file's own.
         TH1 *own = static_cast<TH1 *>(file->Get(pc.name));
         EXPECT_TRUE(own && (h == own || (TString(h->GetName()) == own->GetName() &&
                                          !h->GetListOfFunctions()->FindObject(Form("fit%d", l)))));
         if (!own)
            continue;
         EXPECT_TRUE(Near(h->GetBinContent(3), pc.shown[l]));
         EXPECT_TRUE(Near(h->GetMaximumStored(), pc.capped[l]));
         EXPECT_EQ(h->GetMarkerStyle(), Style_t(20));
         EXPECT_EQ(h->GetMarkerColor(), Color_t(l + 1));
         EXPECT_EQ(h->GetLineColor(), Color_t(l + 1));
         if (k == 1)
            EXPECT_TEXT(stack->GetTitle(), h->GetTitle());
         // The box of file index l sits in slot l+1 of the column, whichever
         // files the pad lacks.
         TPaveStats *st = static_cast<TPaveStats *>(h->GetListOfFunctions()->FindObject("stats"));
         EXPECT_TRUE(st != nullptr);
         if (st) {
            EXPECT_TRUE(Near(st->GetX1NDC(), 0.72) && Near(st->GetX2NDC(), 0.98));
            EXPECT_TRUE(Near(st->GetY1NDC(), kYmax - (l + 1) * kDy));
            EXPECT_TRUE(Near(st->GetY2NDC(), kYmax - l * kDy));
            // The box says whose it is: the file's label and colour.
            EXPECT_EQ(st->GetLineColor(), Color_t(l + 1));
            EXPECT_EQ(st->GetTextColor(), Color_t(l + 1));
            TText *first = static_cast<TText *>(st->GetListOfLines()->First());
            EXPECT_TEXT(first ? first->GetTitle() : "", kLabels[l]);
         }
         if (TF1 *fit = static_cast<TF1 *>(own->GetListOfFunctions()->FindObject(Form("fit%d", l))))
            EXPECT_EQ(fit->GetLineColor(), Color_t(l + 1));
         else
            EXPECT_TRUE(std::string(pc.name) != "OuterPadS");
      }
      EXPECT_EQ(stacked.size(), expectedLabels.size());
      EXPECT_TRUE(labels == expectedLabels);
   }
   EXPECT_TRUE(c->GetPad(10) == nullptr);

   // Every call publishes, whatever was published before.
   before = DirEntries();
   Capture([] { DrawFList("^OuterPadS$", "again", 0, 0); });
   EXPECT_TRUE(DirEntries().size() > before.size());
   CloseAll();
}

// Thirty contributing files: the box height turns negative; the boxes still
// follow the same formulas and nothing breaks.
static void TestThirtyFiles()
{
   for (int l = 0; l < 30; ++l) {
      TMemFile *f = new TMemFile(Form("many%02d.root", l), "RECREATE");
      f->cd();
      Peak("w_a", l + 1);
   }
   std::string out = Capture([] { DrawFList("^w_", "", 0, 0); });
   EXPECT_TRUE(Contains(out, "Add 29\tmany29.root\t1\nno. of histograms 1 nx x ny 1 x 1\n"));
   const double ymin = 0.1 + 0.05 * 30, dy = (0.98 - ymin) / 31;
   EXPECT_TRUE(dy < 0);
   for (int l : {0, 29}) {
      TFile *f = static_cast<TFile *>(gROOT->GetListOfFiles()->At(l));
      TH1 *h = static_cast<TH1 *>(f->Get("w_a"));
      EXPECT_TRUE(Near(h->GetBinContent(3), 1));
      TPaveStats *st = static_cast<TPaveStats *>(h->GetListOfFunctions()->FindObject("stats"));
      EXPECT_TRUE(st && Near(st->GetY1NDC(), 0.98 - (l + 1) * dy) && Near(st->GetY2NDC(), 0.98 - l * dy));
   }
   THStack *stack = PadPrimitive<THStack>(FindCanvas("w_") ? FindCanvas("w_")->GetPad(1) : nullptr);
   EXPECT_TRUE(stack && stack->GetHists()->GetSize() == 30);
   CloseAll();
}

// The legend labels each file with its folder, as opened: one-letter folders
// and long paths included, at ROOT's own text size that fits each label in.
static void TestFolderLabels()
{
   struct FolderCase {
      const char *path, *folder;
   };
   for (FolderCase fc : {FolderCase{"a/f1.root", "a"}, FolderCase{"b/f2.root", "b"}, FolderCase{"f.root", "."},
                         FolderCase{"./f.root", "."}, FolderCase{"", "."}, FolderCase{"run1/tpc.root", "run1"},
                         FolderCase{"../x/f.root", "../x"}, FolderCase{"a/b/f.root", "a/b"},
                         FolderCase{"x//f.root", "x"}, FolderCase{"xy/z/", "xy"}, FolderCase{"a/b/", "a"},
                         FolderCase{"/f.root", "/"}, FolderCase{"//f.root", "/"}, FolderCase{"/a/f.root", "/a"},
                         FolderCase{"/data/calib/2026/run1/tpc.root", "/data/calib/2026/run1"},
                         FolderCase{"root://host//a/f.root", "root://host//a"},
                         FolderCase{"root://host//data/run1/f.root", "root://host//data/run1"},
                         FolderCase{"root://host/f.root", "root://host"}, FolderCase{"root://host//f.root", "root://host"},
                         FolderCase{"http://h:8080/d/f.root", "http://h:8080/d"}, FolderCase{"c:/x", "c:"}})
      EXPECT_TEXT(DrawListLib::FileFolder(fc.path).Data(), fc.folder);

   const char *paths[3] = {"a/lab.root", "b/lab.root", "calib/2026/run1/tpc/lab.root"};
   for (const char *path : paths) {
      WriteFile(path, {{"lab_h", 4, 10}});
      TFile::Open(path);
   }
   Capture([] { DrawFList("^lab_", "", 0, 0); });
   TLegend *leg = PadPrimitive<TLegend>(FindCanvas("lab_") ? FindCanvas("lab_")->GetPad(1) : nullptr);
   EXPECT_TRUE(leg != nullptr);
   if (leg) {
      std::vector<std::string> labels;
      TIter next(leg->GetListOfPrimitives());
      while (TLegendEntry *e = static_cast<TLegendEntry *>(next()))
         labels.push_back(e->GetLabel());
      EXPECT_TRUE(labels == std::vector<std::string>({"a", "b", "calib/2026/run1/tpc"}));
      EXPECT_EQ(leg->GetTextSize(), 0.f);
   }
   CloseAll();
}

void test_fileoverlay()
{
   TestOverlay();
   TestThirtyFiles();
   TestFolderLabels();
   Finish("test_fileoverlay");
}
