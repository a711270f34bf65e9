// A session that drew with the procedures ends with their canvases already
// gone when ROOT deletes the histograms its files hold (each of those
// deletions would otherwise walk every pad): ended at the prompt (".q") or by
// "root -q", after DrawFList and after DrawList, also when the user has
// closed the procedure's canvas before. A canvas of the user's own stays
// until ROOT ends, as ever.
#include "harness/TestHarness.h"

#include "TFile.h"
#include "TH1.h"

using namespace dltest;

namespace {

/// The file the probe session wrote and left open, as a new session reads it:
/// every histogram whole, its folder too.
void CheckWritten(const TString &dir)
{
   TFile f(dir + "/written.root");
   int whole = 0;
   for (int i = 0; i < 30; ++i) {
      auto *h = f.Get<TH1>(Form("w%03d", i));
      whole += h && h->GetBinContent(h->FindBin(0.5)) == i + 1;
   }
   EXPECT_TEXT(std::string(dir.Data()) + ": " + std::to_string(whole) + " of 30, inner " +
                  std::to_string(f.Get("sub/inner") != nullptr),
               std::string(dir.Data()) + ": 30 of 30, inner 1");
}

/// The canvases open when a session's end deleted the first file's histogram,
/// after session_end_probe(procedure, closeOurs, mine), the session ended by `end`.
std::string OpenAtTheEnd(const TString &src, const char *procedure, bool closeOurs, const char *end, bool mine = true)
{
   const TString dir =
      TString::Format("%s-%d-%s%s", procedure, int(closeOurs), end[0] == '.' ? "prompt" : "q", mine ? "" : "-alone");
   gSystem->mkdir(dir);
   const TString call = TString::Format("session_end_probe(\"%s\", %s, %s)", procedure, closeOurs ? "true" : "false",
                                        mine ? "true" : "false");
   const TString root = TString::Format("%s/scripts/root -l -b -e '.L %s/macros/DrawList.C+' "
                                        "-e '.L %s/tests/harness/session_end_probe.C+'",
                                        src.Data(), src.Data(), src.Data());
   const TString cmd =
      TString(end) == ".q"
         ? TString::Format("cd %s && printf '%%s\\n' '%s' '.q' | %s > log.txt 2>&1", dir.Data(), call.Data(), root.Data())
         : TString::Format("cd %s && %s -q -e '%s' > log.txt 2>&1", dir.Data(), root.Data(), call.Data());
   EXPECT_EQ(gSystem->Exec(cmd), 0);
   const std::string log = ReadFile((dir + "/log.txt").Data());
   EXPECT_TRUE(log.find("Break") == std::string::npos);
   EXPECT_TEXT(RootErrors(log), "");
   CheckWritten(dir);
   EXPECT_TRUE(FileExists((dir + "/end.txt").Data()));
   std::string open = ReadFile((dir + "/end.txt").Data());
   while (!open.empty() && open.back() == '\n')
      open.pop_back();
   return open;
}

} // namespace

void test_session_end()
{
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   for (const char *procedure : {"DrawFList", "DrawList"})
      for (const char *end : {".q", "-q"})
         EXPECT_TEXT(std::string(procedure) + " " + end + ": " + OpenAtTheEnd(src, procedure, false, end),
                     std::string(procedure) + " " + end + ": mine");
   EXPECT_TEXT("closed first: " + OpenAtTheEnd(src, "DrawFList", true, "-q"), "closed first: mine");
   // No canvas of the user's: ROOT's end walks nothing per object, and still
   // closes the written file whole and announces what requires it.
   for (const char *end : {".q", "-q"})
      EXPECT_TEXT(std::string("alone ") + end + ": [" + OpenAtTheEnd(src, "DrawFList", false, end, false) + "]",
                  std::string("alone ") + end + ": []");
   Finish("test_session_end");
}
