// index.html of the publishing folder: every canvas page once, newest first,
// names escaped, rewritten whole, other HTML files left out.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"
#include "harness/PageFiles.h"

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
   { std::ofstream("notes.html") << "<html><body>my own notes</body></html>"; }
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
   EXPECT_TRUE(!Contains(html, "notes.html"));
   EXPECT_TRUE(!Contains(html, "<b>"));

   // Publishing one again moves it to the top, listed once.
   Publish("alpha");
   links = IndexLinks(ReadFile("index.html"));
   EXPECT_TRUE(links.size() == 3 && links[0] == "alpha.html" && links[1] == "a%2B3Cb%2B3E%2B26c.html");

   // An index that cannot be written: ROOT's Error naming it, the page is still there.
   gSystem->Unlink("index.html");
   gSystem->mkdir("index.html");
   std::string out = Capture([] { Publish("gamma"); });
   EXPECT_TRUE(Contains(out, "Error in <TQtCanvas2Html>: cannot write ./index.html"));
   EXPECT_TRUE(FileExists("gamma.html"));
   EXPECT_TRUE(FindCanvas("gamma") != nullptr);
   gSystem->Unlink("index.html");
   gROOT->cd();
   Finish("test_page_index");
}
