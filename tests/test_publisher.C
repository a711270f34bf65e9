// Publishing a canvas: the files written and their names, what the page
// shows, republishing, pictures, and folders that cannot be written.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"

#include "../external/QtRootGui/inc/TQtCanvas2Html.h"

#include "TFile.h"
#include "TH1F.h"
#include "TImage.h"
#include "TRandom3.h"

#include <set>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace dltest;

static TH1F *Filled(const char *name, const char *title, Color_t fill, double mean = 0.)
{
   static TRandom3 rnd(11);
   TH1F *h = new TH1F(name, title, 40, -4, 4);
   for (int i = 0; i < 3000; ++i)
      h->Fill(rnd.Gaus(mean, 0.8));
   h->SetFillColor(fill);
   h->SetFillStyle(1001);
   return h;
}

/// Share of pixels of a picture that are not white; -1 when it cannot be read.
static double InkShare(const std::string &path, unsigned &w, unsigned &h)
{
   w = h = 0;
   TImage *img = TImage::Open(path.c_str());
   if (!img || !img->IsValid()) {
      delete img;
      return -1;
   }
   w = img->GetWidth();
   h = img->GetHeight();
   UInt_t *argb = img->GetArgbArray();
   size_t ink = 0;
   for (size_t i = 0; i < size_t(w) * h; ++i)
      if ((argb[i] & 0xFFFFFF) != 0xFFFFFF)
         ++ink;
   delete img;
   return w && h ? double(ink) / (double(w) * h) : -1;
}

/// What a user can see of a canvas: its size, its pads' places and contents.
static std::string CanvasState(TCanvas *c)
{
   std::stringstream s;
   s.precision(17);
   s << c->GetName() << " " << c->GetWw() << "x" << c->GetWh() << " " << c->GetWindowWidth() << "x"
     << c->GetWindowHeight() << "\n";
   for (int i = 1; c->GetPad(i); ++i) {
      TVirtualPad *p = c->GetPad(i);
      double x1, y1, x2, y2;
      p->GetPadPar(x1, y1, x2, y2);
      s << i << ": " << x1 << " " << y1 << " " << x2 << " " << y2 << " " << p->GetAbsWNDC() << " "
        << p->GetAbsHNDC() << " " << p->GetLogz() << " |";
      TIter next(p->GetListOfPrimitives());
      while (TObject *o = next())
         s << " " << o->ClassName() << ":" << o->GetName();
      s << "\n";
   }
   return s.str();
}

static void CheckNames()
{
   TFile *f = TFile::Open("names.root", "RECREATE");
   Filled("h_one", "<i>one</i> & \"1\"", kRed);

   const std::string longTail(300, 'L');
   struct NameCase {
      std::string name, stem;
   };
   // The stem is the name with every byte but letters, digits and "_" as "+XX".
   const std::vector<NameCase> cases = {
      {"pad_X_RC", "pad_X_RC"},
      {"/", "+2F"},
      {"..", "+2E+2E"},
      {"../escape", "+2E+2E+2Fescape"},
      {".hidden", "+2Ehidden"},
      {"tab\there\nline\x01", "tab+09here+0Aline+01"},
      {"<b>&\"'$(x);|", "+3Cb+3E+26+22+27+24+28x+29+3B+7C"},
      // Names a sanitizer that maps odd characters to "_" would merge.
      {"a/b", "a+2Fb"},
      {"a b", "a+20b"},
      {"a_b", "a_b"},
      {"a+2Fb", "a+2B2Fb"},
      // Not the picture folder of the canvas "x".
      {"x.files", "x+2Efiles"},
      {"x", "x"},
      {"\xC2\xB5s", "+C2+B5s"},
   };
   for (const NameCase &nc : cases) {
      // "*" selects every histogram and leaves the canvas named by ctitle alone.
      std::string out = Capture([&] { DrawList("*", nc.name.c_str(), 0, 0, 0, 0, 0, 0, 9, kTRUE); });
      EXPECT_TEXT(out, "no. of histograms 1 nx x ny 1 x 1\n");
      const std::string page = ReadFile(nc.stem + ".html");
      EXPECT_TRUE(Contains(page, "<!DOCTYPE html>"));
      EXPECT_TRUE(FileExists(ShownFile(nc.stem, "canvas.png")));
      EXPECT_TRUE(FileExists(ShownFile(nc.stem, "pad1.png")));
      if (!FileExists(nc.stem + ".html"))
         std::cerr << "no page for canvas " << Quote(nc.name) << "\n";
   }
   // ROOT names a canvas made with an empty name "c1" (TCanvas::SetName too);
   // a name can still be emptied underneath, and its files must not be hidden.
   Capture([] { DrawList("*", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   TCanvas *unnamedCanvas = FindCanvas("c1");
   EXPECT_TRUE(unnamedCanvas != nullptr);
   if (unnamedCanvas) {
      unnamedCanvas->TPad::SetName("");
      EXPECT_TEXT(Capture([&] { TQtCanvas2Html(unnamedCanvas, 900, 600, "./", nullptr); }), "");
   }
   EXPECT_TRUE(FileExists("+.html") && FileExists(ShownFile("+", "pad1.png")));
   // Names too long for a file: a shortened stem ending in a digest, one per name.
   for (const char *end : {"1", "2"}) {
      std::string name = "long" + longTail + end;
      Capture([&] { DrawList("*", name.c_str(), 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   }

   // Nothing else was written, nothing outside the folder, no hidden file.
   // "jsroot" is the renderer's one copy, shared by every page of the folder.
   std::set<std::string> expected = {"names.root", "+.html", "+.files", "jsroot"};
   for (const NameCase &nc : cases) {
      expected.insert(nc.stem + ".html");
      expected.insert(nc.stem + ".files");
   }
   expected.insert("index.html"); // the folder's list of published pages
   expected.insert("index.lock"); // taken while index.html is rebuilt
   std::set<std::string> got = Listing(".");
   int longPages = 0;
   for (const std::string &e : got) {
      EXPECT_TRUE(e[0] != '.');
      bool plain = true;
      for (unsigned char ch : e)
         if (ch < 0x20 || ch == 0x7F || ch == '/')
            plain = false;
      EXPECT_TRUE(plain);
      if (e.rfind("long", 0) == 0) {
         EXPECT_TRUE(e.size() <= 205 + 6);
         EXPECT_TRUE(Contains(e, "+h"));
         if (e.size() > 5 && e.compare(e.size() - 5, 5, ".html") == 0)
            ++longPages;
         continue;
      }
      EXPECT_TRUE(expected.count(e) == 1);
      if (!expected.count(e))
         std::cerr << "unexpected file " << Quote(e) << "\n";
   }
   EXPECT_EQ(longPages, 2);
   EXPECT_EQ(got.size(), expected.size() + 4);
   EXPECT_TRUE(!FileExists("../escape.html") && !FileExists("../+2Fescape.html"));

   // Names and titles are escaped in the page; links are escaped for the files.
   std::string special = ReadFile("+3Cb+3E+26+22+27+24+28x+29+3B+7C.html");
   EXPECT_TRUE(Contains(special, "<h1>&lt;b&gt;&amp;&quot;&#39;$(x);|</h1>"));
   EXPECT_TRUE(!Contains(special, "<b>"));
   EXPECT_TRUE(Contains(special, "h_one \xE2\x80\x94 &lt;i&gt;one&lt;/i&gt; &amp; &quot;1&quot;"));
   EXPECT_TRUE(!Contains(special, "<i>"));
   const std::string specialGen = ShownGeneration("+3Cb+3E+26+22+27+24+28x+29+3B+7C");
   EXPECT_TRUE(Contains(special, "src=\"%2B3Cb%2B3E%2B26%2B22%2B27%2B24%2B28x%2B29%2B3B%2B7C.files/" + specialGen +
                                     "/canvas.png\""));
   EXPECT_TRUE(Contains(special, "src=\"%2B3Cb%2B3E%2B26%2B22%2B27%2B24%2B28x%2B29%2B3B%2B7C.files/" + specialGen +
                                     "/pad1.png\""));
   EXPECT_TRUE(Contains(special, "href=\"#pad1\""));
   std::string controls = ReadFile("tab+09here+0Aline+01.html");
   EXPECT_TRUE(Contains(controls, "<h1>tab&#x2409;here&#x240A;line&#x2401;</h1>"));
   std::string unnamed = ReadFile("+.html");
   EXPECT_TRUE(Contains(unnamed, "<title>(unnamed canvas)</title>"));
   EXPECT_TRUE(Contains(unnamed, "src=\"%2B.files/" + ShownGeneration("+") + "/canvas.png\""));
   // The page asks nothing from the network: its one script file is the shared copy.
   EXPECT_TRUE(!Contains(special, "http:") && !Contains(special, "https:"));
   EXPECT_TRUE(Contains(special, "<script src=\"jsroot/jsroot.min.js\"></script>"));
   f->Close();
}

static void CheckPictures()
{
   TFile *f = TFile::Open("pictures.root", "RECREATE");
   Filled("pic_a", "a", kRed, -1);
   Filled("pic_b", "b", kBlue, 0);
   Filled("pic_c", "c", kGreen, 1);
   // Three histograms on the default 7 x 2 grid: eleven empty pads.
   TCanvas *before = nullptr;
   std::string out = Capture([&] { DrawList("^pic_", "", 7, 2, 0, 0, 0, 0, 9, kFALSE); });
   before = FindCanvas("pic_");
   const std::string state = CanvasState(before);
   TVirtualPad *current = gPad;
   out = Capture([&] { TQtCanvas2Html(before, 900, 600, "./", nullptr); });
   EXPECT_TEXT(out, "");
   EXPECT_TEXT(CanvasState(before), state);
   EXPECT_TRUE(gPad == current);
   EXPECT_TRUE(gROOT->IsBatch());

   unsigned w, h;
   double ink = InkShare(ShownFile("pic_", "canvas.png"), w, h);
   EXPECT_EQ(w, 900u);
   EXPECT_EQ(h, 600u);
   EXPECT_TRUE(ink > 0.01);
   for (int pad = 1; pad <= 3; ++pad) {
      ink = InkShare(ShownFile("pic_", Form("pad%d.png", pad)), w, h);
      EXPECT_EQ(w, 900u);
      EXPECT_EQ(h, 600u);
      // The pad fills the picture: its filled histogram covers much of it.
      EXPECT_TRUE(ink > 0.1);
   }
   // Empty pads get no picture and no place in the page.
   EXPECT_TRUE(!FileExists(ShownFile("pic_", "pad4.png")));
   std::string page = ReadFile("pic_.html");
   EXPECT_TRUE(Contains(page, "href=\"#pad3\""));
   EXPECT_TRUE(!Contains(page, "href=\"#pad4\""));
   f->Close();
}

static void CheckRepublish()
{
   TFile *f = TFile::Open("republish.root", "RECREATE");
   for (int i = 0; i < 4; ++i)
      Filled(Form("rep_%d", i), "first", kRed);
   Filled("rep_other_0", "other", kBlue);
   Capture([] { DrawList("^rep_other", "", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   Capture([] { DrawList("^rep_[0-9]", "", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   const std::string stem = "rep_+5B0+2D9+5D";
   const std::string first = ShownGeneration(stem);
   EXPECT_TRUE(first.size() == 9 && FileExists(ShownFile(stem, "pad4.png")));
   std::ofstream(stem + ".files/notes.txt") << "mine\n";
   // What an older version wrote straight into the folder goes too.
   std::ofstream(stem + ".files/pad7.png") << "old layout\n";
   const std::string otherPage = ReadFile("rep_other.html");
   const std::string otherPicture = ReadFile(ShownFile("rep_other", "canvas.png"));
   const std::string oldPad1 = ReadFile(ShownFile(stem, "pad1.png"));
   const std::string oldPage = ReadFile(stem + ".html");

   // Again, with two histograms only: two pads now, in a generation of their own.
   delete gDirectory->Get("rep_2");
   delete gDirectory->Get("rep_3");
   static_cast<TH1 *>(gDirectory->Get("rep_0"))->SetFillColor(kMagenta);
   Capture([] { DrawList("^rep_[0-9]", "", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   const std::string second = ShownGeneration(stem);
   EXPECT_TRUE(second.size() == 9 && second != first);
   EXPECT_TRUE(FileExists(ShownFile(stem, "pad1.png")) && FileExists(ShownFile(stem, "pad2.png")));
   EXPECT_TRUE(!FileExists(ShownFile(stem, "pad3.png")) && !FileExists(ShownFile(stem, "pad4.png")));
   EXPECT_TRUE(ReadFile(ShownFile(stem, "pad1.png")) != oldPad1);
   EXPECT_TRUE(Contains(ReadFile(stem + ".html"), "href=\"#pad2\""));
   EXPECT_TRUE(!Contains(ReadFile(stem + ".html"), "href=\"#pad3\""));
   // A reader who loaded the page of before still finds what it shows.
   EXPECT_TEXT(ReadFile(stem + ".files/" + first + "/pad1.png"), oldPad1);
   EXPECT_TRUE(FileExists(stem + ".files/" + first + "/pad4.png"));
   EXPECT_TRUE(!FileExists(stem + ".files/pad7.png"));
   // Files that are not this canvas's, and other canvases', are left alone.
   EXPECT_TEXT(ReadFile(stem + ".files/notes.txt"), "mine\n");
   EXPECT_TEXT(ReadFile("rep_other.html"), otherPage);
   EXPECT_TEXT(ReadFile(ShownFile("rep_other", "canvas.png")), otherPicture);
   for (const std::string &e : Listing((stem + ".files/" + second).c_str()))
      EXPECT_TRUE(e == "canvas.png" || e == "pad1.png" || e == "pad2.png" || e == "pad1.js" || e == "pad2.js");
   EXPECT_TRUE(FileExists(ShownFile(stem, "pad2.js")) && !FileExists(ShownFile(stem, "pad3.js")));

   // A third time: the generation two publications old is gone.
   Capture([] { DrawList("^rep_[0-9]", "", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   const std::string third = ShownGeneration(stem);
   std::set<std::string> expected = {"notes.txt", "publish.lock", second, third};
   EXPECT_TRUE(Listing((stem + ".files").c_str()) == expected);
   EXPECT_TRUE(ReadFile(stem + ".html") != oldPage);
   f->Close();
}

static void CheckUnwritable()
{
   TFile *f = TFile::Open("unwritable.root", "RECREATE");
   Filled("bad_a", "a", kRed);
   Filled("bad_b", "b", kBlue);
   Capture([] { DrawList("^bad_", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   TCanvas *c = FindCanvas("bad_");
   const std::string state = CanvasState(c);

   struct FolderCase {
      std::string folder, file; // the folder given, the file the Error names (its start)
      rlim_t fileLimit = 0;     // the largest file the publication may write, 0: no limit
   };
   std::vector<FolderCase> cases;
   // A file where the folder should be: nothing can be made in it, even by root;
   // and a file where the picture folder should be.
   std::ofstream("blocked") << "a file\n";
   gSystem->mkdir("inTheWay");
   std::ofstream("inTheWay/bad_.files") << "a file\n";
   cases.push_back({"inTheWay", "inTheWay/bad_.html:"});
   cases.push_back({"blocked/", "blocked/bad_.html:"});
   // A read-only folder (root may write anyway: then only the other cases count).
   gSystem->mkdir("readonly");
   gSystem->Chmod("readonly", 0555);
   if (access("readonly", W_OK) != 0)
      cases.push_back({"readonly", "readonly/bad_.html:"});
   // A file that cannot grow (a quota, a full disk: a real full disk is in
   // test_full_disk): the canvas picture fails, the page of before stays.
   gSystem->mkdir("full");
   gSystem->mkdir("full/bad_.files");
   std::ofstream("full/bad_.html") << "the page of before\n";
   cases.push_back({"full", "full/bad_.files/gen", 4096});

   for (const FolderCase &fc : cases) {
      struct rlimit before;
      getrlimit(RLIMIT_FSIZE, &before);
      void (*xfsz)(int) = signal(SIGXFSZ, SIG_IGN);
      std::string out = Capture([&] {
         if (fc.fileLimit) {
            struct rlimit small = before;
            small.rlim_cur = fc.fileLimit;
            setrlimit(RLIMIT_FSIZE, &small);
         }
         TQtCanvas2Html(c, 900, 600, fc.folder.c_str(), nullptr);
         setrlimit(RLIMIT_FSIZE, &before);
      });
      signal(SIGXFSZ, xfsz);
      EXPECT_TRUE(Contains(out, "Error in <PublishPage>: cannot "));
      EXPECT_TRUE(Contains(out, fc.file));
      if (!Contains(out, fc.file))
         std::cerr << "for " << fc.folder << " got: " << out;
      EXPECT_TEXT(CanvasState(c), state);
      EXPECT_TRUE(gROOT->IsBatch());
   }
   // The page of before stays whole; no partial page nor picture is left.
   EXPECT_TEXT(ReadFile("full/bad_.html"), "the page of before\n");
   EXPECT_TRUE(Listing("full") == std::set<std::string>({"bad_.html", "bad_.files", "jsroot", "index.lock"}));
   EXPECT_TRUE(Listing("full/bad_.files") == std::set<std::string>({"publish.lock"}));
   gSystem->Chmod("readonly", 0755);

   // Sizes that make no picture are refused the same way.
   std::string out = Capture([&] { TQtCanvas2Html(c, 0, 600, "./", nullptr); });
   EXPECT_TRUE(Contains(out, "Error in <PublishPage>"));
   EXPECT_TRUE(!FileExists("bad_.html"));
   EXPECT_TEXT(CanvasState(c), state);
   f->Close();
}

void test_publisher()
{
   CheckNames();
   CheckPictures();
   CheckRepublish();
   CheckUnwritable();
   Finish("test_publisher");
}
