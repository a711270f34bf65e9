// index.html of the publishing folder: every canvas page once, newest first,
// names escaped, rewritten whole, other HTML files left out.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"
#include "../publishing/inc/CanvasPage.h"

#include "TDirectory.h"
#include "TH1F.h"

using namespace dltest;

static void Publish(const char *name)
{
   TH1F *h = new TH1F(name, "t", 10, 0, 1);
   h->Fill(0.5);
   DrawList(Form("^%s", name), "", 0, 0, 0, 0, 0, 0, 9, kTRUE);
   gSystem->Sleep(20); // distinct write times
}

void test_page_index()
{
   gROOT->mkdir("pages")->cd();
   // Files that are not canvas pages, however much they look like one
   // further in: a page of one's own, a large one holding a canvas section,
   // the start of a canvas page cut short.
   { std::ofstream("notes.html") << "<html><body>my own notes</body></html>"; }
   {
      std::ofstream big("big.html");
      big << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>big</title>\n";
      big << std::string(8 << 20, 'x');
      big << "<section id=\"canvas\" data-canvas=\"forged\"><img src=\"forged.png\"></section></html>\n";
   }
   { std::ofstream("cut.html") << DrawListLib::CanvasPageStart(); }
   Publish("alpha");
   Publish("beta");
   Publish("a<b>&c");
   std::string html = ReadFile("index.html");
   std::vector<std::string> links = IndexLinks(html);
   std::vector<std::string> expected = {"a%2B3Cb%2B3E%2B26c.html", "beta.html", "alpha.html"};
   EXPECT_EQ(links.size(), expected.size());
   for (size_t i = 0; i < std::min(links.size(), expected.size()); ++i)
      EXPECT_TEXT(links[i], expected[i]);
   EXPECT_TRUE(Contains(html, ">a&lt;b&gt;&amp;c</a></li>"));
   EXPECT_TRUE(Contains(html, "<img src=\"" + ShownFile("beta", "canvas.png") + "\""));
   EXPECT_TRUE(!Contains(html, "notes.html") && !Contains(html, "big.html") && !Contains(html, "cut.html") &&
               !Contains(html, "forged"));
   EXPECT_TRUE(!Contains(html, "<b>"));

   // Publishing one again moves it to the top, listed once.
   Publish("alpha");
   links = IndexLinks(ReadFile("index.html"));
   EXPECT_TRUE(links.size() == 3 && links[0] == "alpha.html" && links[1] == "a%2B3Cb%2B3E%2B26c.html");

   // Canvases named like the folder's own pages get pages of their own; a page
   // whose name fills far more than its first 64 KB is listed all the same.
   const std::string huge(70000, 'n');
   for (const char *name : {"index", "compare", "jsroot", "index.lock"})
      Publish(name);
   {
      // Too long for a pattern: "*" with the canvas named by ctitle.
      TDirectory *pages = gDirectory;
      gROOT->mkdir("huge")->cd();
      (new TH1F("one", "t", 10, 0, 1))->Fill(0.5);
      DrawList("*", huge.c_str(), 0, 0, 0, 0, 0, 0, 9, kTRUE);
      pages->cd();
   }
   html = ReadFile("index.html");
   links = IndexLinks(html);
   EXPECT_TRUE(html.rfind("<!DOCTYPE html>", 0) == 0 && Contains(html, "<h1>Published canvases</h1>"));
   EXPECT_TRUE(links.size() == 8 && links[1] == "index%2B2Elock.html" && links[2] == "jsroot.html" &&
               links[3] == "%2B63ompare.html" && links[4] == "%2B69ndex.html");
   EXPECT_TRUE(links.size() == 8 && links[0].rfind("nnnn", 0) == 0 && Contains(html, ">" + huge + "</a></li>"));
   // The lock and the renderer's folder are what they were.
   FileStat_t st;
   EXPECT_TRUE(gSystem->GetPathInfo("index.lock", st) == 0 && R_ISREG(st.fMode) && st.fSize == 0);
   EXPECT_TRUE(gSystem->GetPathInfo("jsroot", st) != 0 || R_ISDIR(st.fMode)); // made when JSROOT is installed
   EXPECT_TRUE(Contains(ReadFile("+69ndex.html"), "<h1>index</h1>"));
   EXPECT_TEXT(PageProblems(".", "+69ndex"), "");

   // An index that cannot be written: ROOT's Error naming it, the page is still there.
   gSystem->Unlink("index.html");
   gSystem->mkdir("index.html");
   std::string out = Capture([] { Publish("gamma"); });
   EXPECT_TRUE(Contains(out, "Error in <PublishPage>: cannot write ./index.html"));
   EXPECT_TRUE(FileExists("gamma.html"));
   EXPECT_TRUE(FindCanvas("gamma") != nullptr);
   gSystem->Unlink("index.html");
   gROOT->cd();
   Finish("test_page_index");
}
