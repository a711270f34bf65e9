// Files that hold much more than histograms: every procedure reads only keys
// of a histogram class and selects, draws, prints and records exactly what it
// does for a file holding the histograms alone.
#include "harness/TestHarness.h"
#include "harness/FileFixture.h"
#include "harness/ForeignKeyFixture.h"

#include "../plotting/inc/HistogramKey.h"

#include "THStack.h"
#include "TKey.h"

#include <algorithm>
#include <functional>

using namespace dltest;

namespace {

/// Keys of the mixed file that are no histograms in this process.
const std::vector<std::string> kNotHistograms = {
   "xforeignhist", "xforeignrecord", "xforeignobject", "xstring", "xline_1", "xvector", "xntuple", "xtree",
   "xdir",         "xobjstring",     "xsparse",        "xgraph",  "xmap_1",  "xrenamed", "xunknown"};

/// The histogram drawn first in a pad, or the first of its stack (DrawFList).
TH1 *FirstHistogram(TVirtualPad *pad)
{
   if (TH1 *h = PadPrimitive<TH1>(pad))
      return h;
   THStack *stack = PadPrimitive<THStack>(pad);
   return stack && stack->GetHists() ? static_cast<TH1 *>(stack->GetHists()->First()) : nullptr;
}

struct TRun {
   std::string out;       ///< the console, standard output and error in order
   std::string records;   ///< what the call appended to Tcheb.out
   std::vector<std::string> pads; ///< the histogram drawn first in each pad
   std::vector<int> logz; ///< each pad's z scale
   std::vector<std::string> readIntoMemory; ///< non-histogram keys found in the file's memory afterwards
};

TRun RunOn(const char *file, const char *canvas, const std::function<void()> &call)
{
   CloseAll();
   TFile *f = TFile::Open(file);
   TRun run;
   const size_t before = ReadFile("Tcheb.out").size();
   run.out = Capture(call);
   run.records = ReadFile("Tcheb.out").substr(before);
   TCanvas *c = FindCanvas(canvas);
   for (int i = 1; c && c->GetPad(i); i++)
      if (TH1 *h = FirstHistogram(c->GetPad(i)))
         run.pads.push_back(h->GetName());
   for (int i = 1; c && c->GetPad(i); i++)
      run.logz.push_back(c->GetPad(i)->GetLogz());
   // A tree or a folder read from its key would stay in the file's memory.
   for (const std::string &name : kNotHistograms)
      if (TObject *obj = f->GetList()->FindObject(name.c_str()))
         if (!obj->InheritsFrom(TH1::Class()))
            run.readIntoMemory.push_back(name);
   return run;
}

void ExpectSameAsClean(const char *what, const char *canvas, const std::function<void()> &call, bool logPads)
{
   // ROOT's slice fits start from where the fits of the call before ended:
   // both runs compared follow one identical call.
   RunOn("clean.root", canvas, call);
   const TRun clean = RunOn("clean.root", canvas, call);
   const TRun mixed = RunOn("mixed.root", canvas, call);
   std::cout << "checked: " << what << std::endl;
   EXPECT_TEXT(Replace(mixed.out, "mixed.root", "clean.root"), clean.out);
   EXPECT_TEXT(mixed.records, clean.records);
   std::string pads;
   for (const std::string &p : mixed.pads)
      pads += p + " ";
   std::string expected;
   for (const std::string &p : FixtureHistogramNames())
      expected += p + " ";
   EXPECT_TEXT(pads, expected);
   EXPECT_EQ(mixed.readIntoMemory.size(), size_t(0));
   // Pads 9 and 10, the map without a finite value and the one whose lowest
   // positive value is 1e40, are the only ones on a linear z scale.
   if (logPads) {
      std::vector<int> expectedLogz(FixtureHistogramNames().size(), 1);
      expectedLogz[8] = expectedLogz[9] = 0;
      std::vector<int> logz = mixed.logz;
      logz.resize(expectedLogz.size());
      EXPECT_TRUE(logz == expectedLogz);
   }
}

} // namespace

void test_foreign_keys()
{
   const std::string src = gSystem->DirName(gSystem->DirName(__FILE__));
   EXPECT_TRUE(WriteMixedAndCleanFiles(src));

   ExpectSameAsClean("DrawList with slices", "x", [] { DrawList("*", "x"); }, true);
   ExpectSameAsClean("DrawList maps", "x", [] { DrawList("*", "x", 0, 0, 0, 0, 0, 0, 9, kFALSE); }, true);
   ExpectSameAsClean("DrawLaser", "x", [] { DrawLaser("*", "x"); }, true);
   ExpectSameAsClean("DrawFList .", ".x", [] { DrawFList(".", "x"); }, true);
   ExpectSameAsClean("DrawFList *", "x", [] { DrawFList("*", "x"); }, true);
   ExpectSameAsClean("DrawF2List", ".x", [] { DrawF2List(".", "x"); }, false);

   // Key by key: exactly the histograms are histogram keys, and a look-up by
   // name finds exactly them, reading nothing else.
   {
      CloseAll();
      TFile *f = TFile::Open("mixed.root");
      const std::vector<std::string> &hists = FixtureHistogramNames();
      auto isHist = [&](const std::string &n) { return std::find(hists.begin(), hists.end(), n) != hists.end(); };
      int keys = 0;
      TIter next(f->GetListOfKeys());
      while (TKey *key = static_cast<TKey *>(next())) {
         keys++;
         const bool expected = isHist(key->GetName());
         if (DrawListLib::IsHistogramKey(key) != expected)
            EXPECT_TEXT(std::string(key->GetName()) + " " + key->GetClassName(), expected ? "a histogram" : "none");
         TH1 *found = DrawListLib::FindHistogram(f, key->GetName());
         EXPECT_TRUE(expected ? found && found->GetName() == std::string(key->GetName()) : !found);
      }
      EXPECT_EQ(keys, int(hists.size() + kNotHistograms.size()));
      EXPECT_TRUE(!DrawListLib::IsHistogramKey(nullptr) && !DrawListLib::FindHistogram(f, "absent"));
      // An object in memory stands for its name, as in TDirectory::Get.
      TH1F *inMemory = Peak("xmemory", 2);
      EXPECT_TRUE(DrawListLib::FindHistogram(f, "xmemory") == inMemory);
      f->GetList()->Remove(f->GetList()->FindObject("xline"));
      f->GetList()->Add(new TNamed("xline", "in memory, no histogram"));
      EXPECT_TRUE(!DrawListLib::FindHistogram(f, "xline"));
   }

   // The map with no finite value: drawn, said so, its slices neither fitted nor recorded.
   TRun slices = RunOn("mixed.root", "x", [] { DrawList("*", "x"); });
   EXPECT_TRUE(Contains(slices.out, "Warning in <DrawList>: xnanmap holds no finite value: drawn on a linear z "
                                    "scale, its slices are not fitted\n"));
   EXPECT_TRUE(!Contains(slices.out, "Fit xnanmap"));
   EXPECT_TRUE(Contains(slices.records, "\"xmap_1\"") && !Contains(slices.records, "xnanmap"));
   EXPECT_TRUE(FileExists("x.html"));
   TRun maps = RunOn("mixed.root", "x", [] { DrawList("*", "x", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TRUE(Contains(maps.out, "Warning in <DrawList>: xnanmap holds no finite value: drawn on a linear z scale\n"));
   EXPECT_TRUE(Contains(maps.out, "Warning in <DrawList>: xhugemap holds no positive value below 3.40282e+38: "
                                  "drawn on a linear z scale\n"));
   EXPECT_TRUE(!Contains(maps.out, "xpartnan"));
   EXPECT_TRUE(Contains(slices.records, "\"xhugemap_1\""));

   // The overlay of one histogram looked up where a std::string stands:
   // nothing is laid over.
   TRun overlay = RunOn("mixed.root", "xline$", [] { DrawList("^xline$", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   EXPECT_TEXT(overlay.out, "no. of histograms 1 nx x ny 1 x 1\n");
   TCanvas *c = FindCanvas("xline$");
   EXPECT_TRUE(c && !PadPrimitive<TLegend>(c->GetPad(1)));

   // The multi-file overlay meets a std::string of the pad's name in the
   // second file: that file draws only its own histogram.
   CloseAll();
   WriteFile("shared.root", {{"xshared", 4, 10}});
   {
      TFile other("other.root", "RECREATE");
      std::string text = "same name, no histogram";
      other.WriteObject(&text, "xshared");
      Peak("xother", 3)->Write();
      other.Close();
   }
   TFile::Open("shared.root");
   TFile::Open("other.root");
   std::string out = Capture([] { DrawFList("^x(shared|other)$"); });
   EXPECT_TEXT(WithoutRootMessages(out), "No. input files 2\nFile shared.root\nAdd 0\tshared.root\t1\n"
                                         "File other.root\nAdd 1\tother.root\t1\nno. of histograms 2 nx x ny 2 x 1\n");
   c = FindCanvas("x(shared|other)");
   for (int pad = 1; pad <= 2; pad++) {
      THStack *stack = c ? PadPrimitive<THStack>(c->GetPad(pad)) : nullptr;
      EXPECT_TRUE(stack && stack->GetHists() && stack->GetHists()->GetSize() == 1);
   }
   CloseAll();
   Finish("test_foreign_keys");
}
