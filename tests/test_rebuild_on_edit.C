// An edit of any source is rebuilt by the next .L from any other folder,
// whichever folder the build before ran in. The library is built from a
// scratch copy of the tree: first from a folder one level below it, where
// every "../plotting/..." of the unity build exists relative to the working
// folder; then, after an edit, from macros/src/, where "../inc/..." does; then,
// after an edit of each kind, loaded from folders where none of these exist.
#include "harness/TestHarness.h"

using namespace dltest;

namespace {

/// One ROOT session in `folder`: `.L <copy>/macros/DrawList.C+`, then the
/// probe (a 1 x 1 DrawList of one histogram, no page); its console.
std::string Session(const TString &src, const TString &copy, const TString &folder)
{
   gSystem->mkdir(folder, kTRUE);
   TString cmd = TString::Format("cd '%s' && '%s/scripts/root' -l -b -q -e '.L %s/macros/DrawList.C+' '%s/probe.C' 2>&1",
                                 folder.Data(), src.Data(), copy.Data(), gSystem->WorkingDirectory());
   return gSystem->GetFromPipe(cmd).Data();
}

/// Replaces `from` by `to` in a file of the copy; false when `from` is not there.
bool Edit(const TString &path, const std::string &from, const std::string &to)
{
   const std::string text = ReadFile(path.Data());
   if (!Contains(text, from))
      return false;
   // Past the second the library was written in: ACLiC compares whole seconds.
   gSystem->Sleep(1100);
   std::ofstream(path.Data(), std::ios::binary) << Replace(text, from, to);
   return true;
}

} // namespace

void test_rebuild_on_edit()
{
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   const TString here = gSystem->WorkingDirectory();
   const TString copy = here + "/tree";
   // The sources without the builds, outputs and installed packages.
   EXPECT_EQ(gSystem->Exec(TString::Format("mkdir -p '%s' && tar -C '%s' --exclude=./build --exclude=./.git "
                                           "--exclude=./.venv --exclude=./node_modules --exclude='./*-out' "
                                           "--exclude='*_C.so' --exclude='*_C.d' --exclude='*.pcm' -cf - . "
                                           "| tar -C '%s' -xf -",
                                           copy.Data(), src.Data(), copy.Data())),
             0);
   std::ofstream("probe.C") << "#include \"" << copy << "/macros/DrawList.h\"\n"
                            << "#include \"TH1F.h\"\n#include \"TROOT.h\"\n"
                            << "void probe() {\n"
                            << "   gROOT->mkdir(\"probe\")->cd();\n"
                            << "   (new TH1F(\"probe_h\", \"\", 10, 0, 1))->Fill(0.5);\n"
                            << "   DrawList(\"probe_h\", \"\", 1, 1, 0, 0, 0, 0, 9, kFALSE);\n"
                            << "}\n";
   const std::string built = "creating shared library";

   // 1. Built from one level below the tree.
   std::string out = Session(src, copy, copy + "/build");
   EXPECT_TRUE(Contains(out, built));
   EXPECT_TRUE(Contains(out, "no. of histograms 1 nx x ny 1 x 1"));

   // 2. A source edited, loaded (and so built) from macros/src/.
   EXPECT_TRUE(Edit(copy + "/plotting/src/CanvasGrid.cxx", "no. of histograms", "no. of HISTOGRAMS"));
   out = Session(src, copy, copy + "/macros/src");
   EXPECT_TRUE(Contains(out, built));
   EXPECT_TRUE(Contains(out, "no. of HISTOGRAMS 1 nx x ny 1 x 1"));

   // 3. A header edited (a greeting as the library loads), loaded from outside the tree.
   EXPECT_TRUE(Edit(copy + "/macros/inc/FitAndDraw.h", "namespace DrawListLib {",
                    "#include <cstdio>\nnamespace { struct TEditProbe { TEditProbe() { std::printf(\"edited "
                    "header\\n\"); } } gEditProbe; }\nnamespace DrawListLib {"));
   out = Session(src, copy, here + "/elsewhere");
   EXPECT_TRUE(Contains(out, built));
   EXPECT_TRUE(Contains(out, "edited header"));
   EXPECT_TRUE(Contains(out, "no. of HISTOGRAMS 1 nx x ny 1 x 1"));

   // 4. Nothing edited: loaded from a fourth folder without a rebuild, the last build's code.
   out = Session(src, copy, copy + "/tests");
   EXPECT_TRUE(!Contains(out, built));
   EXPECT_TRUE(Contains(out, "edited header"));
   EXPECT_TRUE(Contains(out, "no. of HISTOGRAMS 1 nx x ny 1 x 1"));
   if (Failures())
      std::cout << "last session:\n" << out << std::endl;
   else
      gSystem->Exec(TString::Format("rm -rf '%s'", copy.Data()));
   Finish("test_rebuild_on_edit");
}
