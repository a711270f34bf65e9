// Built against the outside libraries (played by the doubles in tests/doubles:
// DRAWLIST_USE_QTROOTGUI and DRAWLIST_USE_KESTRELROOT), a session calls the GUI
// library's publisher as the contract says and leaves everything it wrote in
// the working directory as it wrote it; the library's own pages, index and
// compare.html go to drawlist-pages/; the fits use the analysis library's
// polynomials.
#include "harness/TestHarness.h"

#include "TSystem.h"

#include <set>

using namespace dltest;

namespace {

const char *kDoubleMarker = "written by the QtRootGui double: ";

/// Every file the double writes for one publication in "./" of canvas `name`.
std::vector<std::string> DoubleFiles(const std::string &name)
{
   return {"./" + name + ".html", "./index.html", "./compare.html", "./" + name + ".files/canvas.png",
           "./jsroot/jsroot.min.js"};
}

} // namespace

void test_outside_libraries()
{
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   const int rc = gSystem->Exec(TString::Format("%s/scripts/root -l -b -q '%s/tests/harness/session_with_doubles.C(\"%s\")' "
                                                ">session.log 2>&1",
                                                src.Data(), src.Data(), src.Data()));
   EXPECT_EQ(rc, 0);
   const std::string log = ReadFile("session.log");
   EXPECT_TEXT(RootErrors(log), "");
   EXPECT_TRUE(!Contains(log, "Warning"));

   // The contract's calls, in order: a new widget with no pad, parent, name or
   // flags, then the publisher with the canvas, 900, 600, "./" and the widget.
   EXPECT_TEXT(ReadFile("qtrootgui-double.log"),
               "TQtZoomPadWidget pad=null parent=null name=null flags=0\n"
               "TQtCanvas2Html canvas=pad_X_RC width=900 height=600 folder=./ zoomer=set\n"
               "TQtZoomPadWidget pad=null parent=null name=null flags=0\n"
               "TQtCanvas2Html canvas=cmp_ width=900 height=600 folder=./ zoomer=set\n");

   // What the GUI library wrote is as it wrote it; the library adds nothing
   // to the working directory but its own folder (and Tcheb.out, its records).
   for (const char *canvas : {"pad_X_RC", "cmp_"})
      for (const std::string &f : DoubleFiles(canvas))
         EXPECT_TEXT(ReadFile(f), std::string(kDoubleMarker) + f + "\n");
   EXPECT_TRUE(Listing(".") == std::set<std::string>({"build", "cmp_.files", "cmp_.html", "compare.html", "drawlist-pages",
                                                      "index.html", "jsroot", "kestrelroot-double.log",
                                                      "pad_X_RC.files", "pad_X_RC.html", "qtrootgui-double.log",
                                                      "run1", "run2", "session.log", "Tcheb.out"}));
   EXPECT_TRUE(Listing("pad_X_RC.files") == std::set<std::string>({"canvas.png"}));

   // Our page set, with live pads, the index of both and the comparison summary.
   const std::string own = "drawlist-pages/";
   for (const char *page : {"pad_X_RC.html", "cmp_.html"}) {
      const std::string html = ReadFile(own + page);
      EXPECT_TRUE(Contains(html, "<section id=\"canvas\"") && Contains(html, "src=\"jsroot/jsroot.min.js\""));
      EXPECT_TRUE(Contains(ReadFile(own + "index.html"), std::string("href=\"") + page + "\""));
   }
   EXPECT_TRUE(FileExists(own + "jsroot/jsroot.min.js"));
   EXPECT_TRUE(Contains(ReadFile(own + "cmp_.html"), "data-badge=\"0 of 1 differ\""));
   EXPECT_TRUE(Contains(ReadFile(own + "compare.html"), "data-name=\"cmp_h\""));

   // The fits call the analysis library: its functions, their names and
   // arguments, and its parameter 0 in the records.
   const std::vector<std::string> calls = Lines(ReadFile("kestrelroot-double.log"));
   EXPECT_TRUE(!calls.empty());
   for (const std::string &c : calls)
      EXPECT_TRUE(c.rfind("MakePoly Tcheb_", 0) == 0 &&
                  (Contains(c, " 8 -0.5 0.5") || Contains(c, " 7 -0.5 0.5")));
   const std::string records = ReadFile("Tcheb.out");
   EXPECT_TRUE(Contains(records, "{\"pad_X_RC_a_1\",\"Tcheb\",0,0, 2,8, 1002, ") &&
               Contains(records, "{\"pad_X_RC_a_2\",\"Tcheb\",0,0, 1,7, 1001, "));
   Finish("test_outside_libraries");
}
