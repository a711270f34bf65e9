// The scan of every open file shared by DrawFList and DrawF2List: its console
// lines, which names get a pad and in which order, and the bad inputs.
#include "harness/FileFixture.h"
#include "harness/TestHarness.h"

#include "THStack.h"
#include "TMemFile.h"

using namespace dltest;

// Three open files: on disk in two folders and in memory, names overlapping.
//   runA/scan.root  keys m_1 m_2 m_empty(no entries) m_named(TNamed) other;
//                in memory m_mem, and m_1 again (so m_1 counts twice)
//   mem.root     in memory m_2 m_4, key m_5
//   runB/scan.root  keys m_1 m_6
//   runC/none.root  keys other only: a "File " line and nothing else
static void OpenFixture()
{
   WriteFile("runA/scan.root", {{"m_1", 1, 5}, {"m_2", 1, 5}, {"m_empty", 1, 0}, {"other", 1, 5}}, {"m_named"});
   WriteFile("runB/scan.root", {{"m_1", 2, 5}, {"m_6", 2, 5}});
   WriteFile("runC/none.root", {{"other", 3, 5}});
   TFile *a = TFile::Open("runA/scan.root");
   a->cd();
   Peak("m_mem", 1);
   Peak("m_1", 1, 5, "a in memory");
   TMemFile *mem = new TMemFile("mem.root", "RECREATE");
   mem->cd();
   Peak("m_5", 4)->Write();
   mem->GetList()->Clear(); // m_5 as a key only
   Peak("m_2", 4);
   Peak("m_4", 4);
   TFile::Open("runB/scan.root");
   TFile::Open("runC/none.root");
}

static std::vector<std::string> PadNames(TCanvas *c)
{
   std::vector<std::string> names;
   for (TH1 *h : PadHistograms(c))
      names.push_back(h ? h->GetName() : "");
   return names;
}

static void TestLinesAndOrder()
{
   OpenFixture();
   TFile *a = static_cast<TFile *>(gROOT->GetListOfFiles()->FindObject("runA/scan.root"));
   TH1 *aMem1 = static_cast<TH1 *>(a->GetList()->FindObject("m_1"));

   const std::string lines = "No. input files 4\n"
                             "File runA/scan.root\n"
                             "Add 0\trunA/scan.root\t4\n"
                             "File mem.root\n"
                             "Add 1\tmem.root\t3\n"
                             "File runB/scan.root\n"
                             "Add 2\trunB/scan.root\t2\n"
                             "File runC/none.root\n";
   // Memory before keys, file after file; each name once.
   const std::vector<std::string> order = {"m_mem", "m_1", "m_2", "m_4", "m_5", "m_6"};

   std::string out = Capture([] { DrawF2List("^m_", "", 0, 0); });
   EXPECT_TEXT(out, lines + "no. of histograms 6 nx x ny 3 x 2\n");
   TCanvas *c2 = FindCanvas("m_");
   EXPECT_TRUE(c2 != nullptr);
   std::vector<std::string> got = PadNames(c2);
   EXPECT_TRUE(got == order);
   // The pad shows the object the scan met first: a's in-memory m_1, unrestyled,
   // and the pads keep their linear z scale.
   std::vector<TH1 *> shown = PadHistograms(c2);
   EXPECT_TRUE(shown.size() == 6 && shown[1] == aMem1);
   EXPECT_EQ(aMem1->GetMarkerStyle(), Style_t(1));
   EXPECT_EQ(c2->GetPad(1)->GetLogz(), 0);
   EXPECT_TEXT(PadDrawOption(c2->GetPad(2), aMem1), "colz");
   // The last open file stays current.
   EXPECT_TEXT(gDirectory->GetName(), "runC/none.root");
   delete c2;

   // The second call finds in memory what the first read from keys: those
   // histograms now count twice in nh, but the names and their order stay.
   out = Capture([] { DrawFList("^m_", "", 0, 0); });
   EXPECT_TEXT(WithoutRootMessages(out), "No. input files 4\n"
                    "File runA/scan.root\n"
                    "Add 0\trunA/scan.root\t6\n"
                    "File mem.root\n"
                    "Add 1\tmem.root\t4\n"
                    "File runB/scan.root\n"
                    "Add 2\trunB/scan.root\t4\n"
                    "File runC/none.root\n"
                    "no. of histograms 6 nx x ny 3 x 2\n");
   TCanvas *c = FindCanvas("m_");
   EXPECT_TRUE(c != nullptr && c->GetPad(1)->GetLogz() == 1);
   got.clear();
   for (int i = 1; c && c->GetPad(i); ++i) {
      THStack *stack = PadPrimitive<THStack>(c->GetPad(i));
      got.push_back(stack ? stack->GetName() : "");
   }
   EXPECT_TRUE(got == order);

   // Later calls take again the copies the first call read from the keys,
   // as they are now: one copy per key stays in memory, the lines and pads
   // stay those of the second call, and the replaced canvas takes its stacks
   // and legends with it.
   auto copies = [a](const char *name) {
      int n = 0;
      TIter next(a->GetList());
      while (TObject *obj = next())
         n += TString(obj->GetName()) == name;
      return n;
   };
   const int objects = a->GetList()->GetSize();
   TH1 *aKey2 = static_cast<TH1 *>(a->GetList()->FindObject("m_2"));
   const int cleanups = gROOT->GetListOfCleanups()->GetSize();
   for (int call = 3; call <= 4; call++) {
      const std::string again = Capture([] { DrawFList("^m_", "", 0, 0); });
      EXPECT_TEXT(WithoutRootMessages(again), WithoutRootMessages(out));
      EXPECT_EQ(a->GetList()->GetSize(), objects);
      EXPECT_EQ(gROOT->GetListOfCleanups()->GetSize(), cleanups);
      c = FindCanvas("m_");
      THStack *stack = c ? PadPrimitive<THStack>(c->GetPad(3)) : nullptr;
      EXPECT_TRUE(stack && stack->GetHists()->First() == aKey2);
   }
   EXPECT_EQ(copies("m_1"), 2); // the one made in memory and the key's copy
   // A copy deleted meanwhile is read again, once: that call counts it only
   // under its key, as the first did, and the next one twice again.
   delete aKey2;
   EXPECT_TEXT(WithoutRootMessages(Capture([] { DrawFList("^m_", "", 0, 0); })),
               Replace(WithoutRootMessages(out), "runA/scan.root\t6", "runA/scan.root\t5"));
   EXPECT_TEXT(WithoutRootMessages(Capture([] { DrawFList("^m_", "", 0, 0); })), WithoutRootMessages(out));
   EXPECT_EQ(copies("m_2"), 1);
   EXPECT_EQ(a->GetList()->GetSize(), objects);

   // Canvas names of the multi-file procedures: ".*", "^", "$", "*" removed in
   // that order, ctitle included; "*" selects every name in every file.
   struct NameCase {
      const char *pattern, *ctitle, *canvas;
   };
   for (NameCase nc : {NameCase{"^m_.*$", "", "m_"}, NameCase{"^m_6", ".^*B", "m_6.B"},
                       NameCase{"m_4*", "$x", "m_4x"}, NameCase{"*", "all", "all"}}) {
      Capture([&] { DrawF2List(nc.pattern, nc.ctitle, 0, 0); });
      EXPECT_TRUE(FindCanvas(nc.canvas) != nullptr);
   }
   delete FindCanvas("all");
   EXPECT_TEXT(Lines(Capture([] { DrawF2List("*", "all", 0, 0); })).back(), "no. of histograms 7 nx x ny 4 x 2");

   // Nothing matches: the scan's lines, no grid line, no canvas.
   int canvases = gROOT->GetListOfCanvases()->GetSize();
   for (auto draw : {DrawFList, DrawF2List}) {
      out = Capture([&] { draw("^nothing", "", 0, 0); });
      EXPECT_TEXT(out, "No. input files 4\nFile runA/scan.root\nFile mem.root\nFile runB/scan.root\nFile runC/none.root\n");
   }
   EXPECT_EQ(gROOT->GetListOfCanvases()->GetSize(), canvases);
   CloseAll();
}

static void TestBadInput()
{
   // No open file.
   CloseAll();
   for (auto draw : {DrawFList, DrawF2List})
      EXPECT_TEXT(Capture([&] { draw("^m_", "", 0, 0); }), "No. input files 0\n");
   EXPECT_EQ(gROOT->GetListOfCanvases()->GetSize(), 0);

   // A zombie in the list of open files (ROOT drops failed opens itself, but a
   // user can add one): reported, never made current, the others scanned.
   FILE *junk = fopen("junk.root", "w");
   fputs("not a ROOT file\n", junk);
   fclose(junk);
   TFile *zombie = nullptr;
   Capture([&] { zombie = new TFile("junk.root"); });
   EXPECT_TRUE(zombie->IsZombie());
   WriteFile("good.root", {{"z_1", 1, 5}});
   TFile *good = TFile::Open("good.root");
   gROOT->GetListOfFiles()->Add(zombie);
   std::string out = Capture([] { DrawFList("^z_", "", 0, 0); });
   EXPECT_TEXT(WithoutRootMessages(out), "No. input files 2\nFile good.root\nAdd 0\tgood.root\t1\n"
                                         "File junk.root\nno. of histograms 1 nx x ny 1 x 1\n");
   EXPECT_TRUE(Contains(out, "Warning in <DrawFList>: junk.root is not a readable file: passed over"));
   EXPECT_TRUE(gDirectory == good);
   CloseAll();

   // An invalid expression: ROOT's error, the file lines, each file made
   // current in turn, nothing selected, no canvas.
   WriteFile("one.root", {{"r_1", 1, 5}});
   WriteFile("two.root", {{"r_1", 1, 5}});
   TFile::Open("one.root");
   TFile *two = TFile::Open("two.root");
   gROOT->cd();
   for (auto draw : {DrawFList, DrawF2List}) {
      out = Capture([&] { draw("r_(", "", 0, 0); });
      EXPECT_TRUE(Contains(out, "Error in <Compile>"));
      EXPECT_TEXT(WithoutRootMessages(out), "No. input files 2\nFile one.root\nFile two.root\n");
      EXPECT_TRUE(gDirectory == two);
      EXPECT_EQ(gROOT->GetListOfCanvases()->GetSize(), 0);
   }
   CloseAll();

   // The same file opened twice: two contributing files, the second adds no
   // name; both copies are overlaid, each in its own colour.
   WriteFile("twice.root", {{"t_1", 3, 5}});
   TFile::Open("twice.root");
   TFile::Open("twice.root");
   out = Capture([] { DrawFList("^t_", "", 0, 0); });
   EXPECT_TEXT(WithoutRootMessages(out), "No. input files 2\nFile twice.root\nAdd 0\ttwice.root\t1\n"
                    "File twice.root\nAdd 1\ttwice.root\t1\nno. of histograms 1 nx x ny 1 x 1\n");
   TCanvas *c = FindCanvas("t_");
   THStack *stack = c ? PadPrimitive<THStack>(c->GetPad(1)) : nullptr;
   EXPECT_TRUE(stack && stack->GetHists()->GetSize() == 2);
   if (stack && stack->GetHists()->GetSize() == 2) {
      TH1 *h0 = static_cast<TH1 *>(stack->GetHists()->At(0));
      TH1 *h1 = static_cast<TH1 *>(stack->GetHists()->At(1));
      EXPECT_TRUE(h0 != h1);
      EXPECT_EQ(h0->GetLineColor(), Color_t(1));
      EXPECT_EQ(h1->GetLineColor(), Color_t(2));
   }
   CloseAll();
}

void test_multifile_scan()
{
   TestLinesAndOrder();
   TestBadInput();
   Finish("test_multifile_scan");
}
