// An edit of any source is rebuilt by the next .L from any other folder,
// whichever folder the build before ran in. The library is built from a
// scratch copy of the tree: first from a folder one level below it, where
// every "../plotting/..." of the unity build exists relative to the working
// folder; then, after an edit, from macros/src/, where "../inc/..." does; then,
// after an edit of each kind, loaded from folders where none of these exist.
#include "harness/TestHarness.h"

#include "../common/inc/DependencyFile.h"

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

/// The rewrite itself, on dependency files written by hand in a small tree
/// with a folder "with space" in it.
void CheckRewrite()
{
   using DrawListLib::EDependencyFix;
   const std::string here = gSystem->WorkingDirectory();
   const std::string tree = here + "/small", build = tree + "/build";
   gSystem->mkdir((tree + "/with space/inc").c_str(), kTRUE);
   gSystem->mkdir(build.c_str(), kTRUE);
   gSystem->mkdir((here + "/outside").c_str(), kTRUE);
   for (const std::string &f : {tree + "/a.cxx", tree + "/with space/inc/b.h", here + "/outside/c.h"})
      std::ofstream(f) << "//\n";
   const std::string head = "\n# DO NOT DELETE\n\n";
   const std::string version = "lib_C__ROOTBUILDVERSION= 6.40.00\n";
   struct RewriteCase {
      const char *what;
      std::string deps;     // the rules as rmkdepend wrote them from build/
      EDependencyFix fix;
      std::string after;    // the rules afterwards ("" when the file is gone)
   };
   const std::vector<RewriteCase> cases = {
      {"relative names of the tree made absolute, escaped spaces kept",
       "lib_C.so: ../a.cxx\nlib_C.so: ../with\\ space/inc/b.h /usr/include/stdio.h\n", EDependencyFix::kRewritten,
       "lib_C.so: " + tree + "/a.cxx\nlib_C.so: " + Replace(tree, " ", "\\ ") +
          "/with\\ space/inc/b.h /usr/include/stdio.h\n"},
      {"absolute names left as they are", "lib_C.so: " + tree + "/a.cxx\n", EDependencyFix::kUntouched,
       "lib_C.so: " + tree + "/a.cxx\n"},
      {"a name that is no file from here: written from another folder", "lib_C.so: ../a.cxx ../gone.h\n",
       EDependencyFix::kRemoved, ""},
      {"a name outside the tree from here: written from another folder", "lib_C.so: ../../outside/c.h\n",
       EDependencyFix::kRemoved, ""},
   };
   for (const RewriteCase &rc : cases) {
      const std::string dep = here + "/lib_C.d";
      std::ofstream(dep) << head << rc.deps << version;
      EXPECT_TRUE(DrawListLib::MakeDependenciesAbsolute(dep.c_str(), build.c_str(), tree.c_str()) == rc.fix ||
                  (std::cerr << rc.what << "\n", false));
      EXPECT_TEXT(ReadFile(dep), rc.after.empty() ? "" : head + rc.after + version);
   }
   // No dependency file: nothing to do, nothing made.
   EXPECT_TRUE(DrawListLib::MakeDependenciesAbsolute((here + "/none_C.d").c_str(), build.c_str(), tree.c_str()) ==
               EDependencyFix::kUntouched);
   EXPECT_TRUE(!FileExists(here + "/none_C.d"));
}

void test_rebuild_on_edit()
{
   CheckRewrite();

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
