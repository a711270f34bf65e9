// A session of a site that has both outside libraries, played by the test
// doubles of tests/doubles: builds the doubles and the library against their
// headers (DRAWLIST_USE_QTROOTGUI, DRAWLIST_USE_KESTRELROOT) in ./build, then
// fits and publishes a DrawList canvas and compares two runs with DrawFList.
// Used by test_outside_libraries, in a process of its own.
#include "TFile.h"

#include "FileFixture.h"
#include "TestHarness.h"
#include "SliceFixtures.h"

#include "TROOT.h"
#include "TSystem.h"

void session_with_doubles(const char *src)
{
   const TString doubles = TString(src) + "/tests/doubles";
   gSystem->AddIncludePath(TString::Format("-I%s/QtRootGui -I%s/KestrelRoot -DDRAWLIST_USE_QTROOTGUI "
                                           "-DDRAWLIST_USE_KESTRELROOT",
                                           doubles.Data(), doubles.Data()));
   gSystem->mkdir("build");
   const TString build = TString(gSystem->WorkingDirectory()) + "/build";
   for (const char *lib : {"QtRootGui/QtRootGuiDouble.cxx", "KestrelRoot/KestrelRootDouble.cxx"})
      if (!gSystem->CompileMacro(doubles + "/" + lib, "k", "", build))
         gSystem->Exit(2);
   if (!gSystem->CompileMacro(TString(src) + "/macros/DrawList.C", "k", "DrawListWithDoubles", build))
      gSystem->Exit(3);

   gROOT->cd();
   dltest::KnownSlices("pad_X_RC_a");
   dltest::KnownSlices("pad_X_RC_b", 17);
   gROOT->ProcessLine("DrawList(\"^pad_X_RC\", \"\", 2, 1, 0, 2, -0.4, 0.6, 9, kTRUE);");

   dltest::WriteFile("run1/f.root", {{"cmp_h", 10, 100}});
   dltest::WriteFile("run2/f.root", {{"cmp_h", 30, 100}});
   TFile::Open("run1/f.root");
   TFile::Open("run2/f.root");
   gROOT->ProcessLine("DrawFList(\"^cmp_\", \"\", 0, 0);");
}
