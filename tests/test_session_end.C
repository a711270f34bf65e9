// A session that drew with the procedures ends with their canvases already
// gone when ROOT deletes the histograms its files hold (each of those
// deletions would otherwise walk every pad): ended at the prompt (".q") or by
// "root -q", after DrawFList and after DrawList, also when the user has
// closed the procedure's canvas before. A canvas of the user's own stays
// until ROOT ends, as ever.
#include "harness/TestHarness.h"

using namespace dltest;

namespace {

/// The canvases open when a session's end deleted the first file's histogram,
/// after session_end_probe(procedure, closeOurs), the session ended by `end`.
std::string OpenAtTheEnd(const TString &src, const char *procedure, bool closeOurs, const char *end)
{
   const TString dir = TString::Format("%s-%d-%s", procedure, int(closeOurs), end[0] == '.' ? "prompt" : "q");
   gSystem->mkdir(dir);
   const TString call = TString::Format("session_end_probe(\"%s\", %s)", procedure, closeOurs ? "true" : "false");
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
   Finish("test_session_end");
}
