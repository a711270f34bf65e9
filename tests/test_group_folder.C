// Two users of one group publishing into a set-group-id folder with umask
// 002: every file and folder either makes is writable by the group (modes
// 0666 and 0777 less the umask), so each publishes, republishes the other's
// canvas, takes the other's locks and appends to the other's records; the
// index and compare.html list the pages of both. Needs root, to act as the
// two users (setpriv); skipped with a message elsewhere.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace dltest;

namespace {

constexpr int kGroup = 64120;
constexpr int kUsers[2] = {64121, 64122};

/// Runs the member macro as user `uid` of the group, umask 002, in "shared".
int PublishAs(int uid, const char *tag)
{
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   return gSystem->Exec(TString::Format(
      "cd shared && umask 002 && HOME=$PWD/../home%d setpriv --reuid=%d --regid=%d --clear-groups -- "
      "%s/scripts/root -l -b -q -e 'gSystem->Load(\"%s/macros/DrawList_C.so\")' "
      "'%s/tests/harness/publish_as_member.C(\"%s\")' >>../member_%s.log 2>&1",
      uid, uid, kGroup, src.Data(), src.Data(), src.Data(), tag, tag));
}

/// User `uid` publishing a canvas "private_h" in "shared" under `umask`.
int PublishPlainAs(int uid, const char *umask)
{
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   return gSystem->Exec(TString::Format(
      "cd shared && umask %s && HOME=$PWD/../home%d setpriv --reuid=%d --regid=%d --clear-groups -- "
      "%s/scripts/root -l -b -q -e 'gSystem->Load(\"%s/macros/DrawList_C.so\")' -e 'TH1F *h = new "
      "TH1F(\"private_h\", \"h\", 20, -3, 3); h->FillRandom(\"gaus\", 500); DrawList(\"^private_h\", \"\", 0, 0, "
      "0, 0, 0, 0, 9, kTRUE);' >../private_%d_%s.log 2>&1",
      umask, uid, uid, kGroup, src.Data(), src.Data(), uid, umask));
}

/// Entries of the folder tree that the group cannot write.
std::vector<std::string> NotGroupWritable(const std::string &folder)
{
   std::vector<std::string> bad;
   for (const std::string &path : TreeEntries(folder)) {
      // The runs are ROOT's files, made with ROOT's own modes.
      if (path.find("/runs_") != std::string::npos)
         continue;
      struct stat st;
      if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
         continue;
      const bool dir = S_ISDIR(st.st_mode);
      const mode_t want = dir ? 0775 : 0664;
      if ((st.st_mode & 0777) != want || st.st_gid != gid_t(kGroup) || (dir && !(st.st_mode & S_ISGID)))
         bad.push_back(path + TString::Format(" %o", unsigned(st.st_mode & 07777)).Data());
   }
   return bad;
}

} // namespace

void test_group_folder()
{
   if (::geteuid() != 0 || gSystem->Exec("command -v setpriv >/dev/null 2>&1") != 0) {
      Skip("test_group_folder", "acting as two users needs root and setpriv");
      return;
   }
   gSystem->Exec("chmod 0755 .");
   gSystem->mkdir("shared");
   for (int uid : kUsers) {
      gSystem->mkdir(Form("home%d", uid));
      chown(Form("home%d", uid), uid, kGroup);
   }
   EXPECT_EQ(chown("shared", 0, kGroup), 0);
   EXPECT_EQ(chmod("shared", 02775), 0);

   // Each member in turn, twice: the second round republishes pages, takes
   // locks and appends to Tcheb.out that the other member made.
   for (int round = 0; round < 2; ++round)
      for (int k = 0; k < 2; ++k)
         EXPECT_EQ(PublishAs(kUsers[k], k ? "b" : "a"), 0);

   const std::string logs = ReadFile("member_a.log") + ReadFile("member_b.log");
   EXPECT_TEXT(RootErrors(logs), "");
   EXPECT_TRUE(!Contains(logs, "Permission denied"));
   for (const std::string &bad : NotGroupWritable("shared"))
      std::cerr << "not for the group: " << bad << "\n";
   EXPECT_TRUE(NotGroupWritable("shared").empty());

   const std::string index = ReadFile("shared/index.html");
   for (const char *page : {"a_.html", "b_.html", "shared_slices.html"})
      EXPECT_TRUE(Contains(index, Form("<a href=\"%s\">", page)));
   const std::string summary = ReadFile("shared/compare.html");
   EXPECT_TRUE(Contains(summary, "data-name=\"a_h\"") && Contains(summary, "data-name=\"b_h\""));
   // Four sessions' records of the same two slices, whole lines each.
   const std::vector<std::string> records = Lines(ReadFile("shared/Tcheb.out"));
   EXPECT_EQ(records.size(), size_t(8));
   EXPECT_TEXT(PageProblems("shared", "shared_slices"), "");

   // A member with a private umask republishes: its generation is its own,
   // which the other member's publication cannot remove; it stays, said by a
   // Warning, and the page is published.
   EXPECT_EQ(PublishPlainAs(kUsers[0], "002"), 0);
   EXPECT_EQ(PublishPlainAs(kUsers[0], "077"), 0);
   EXPECT_EQ(PublishPlainAs(kUsers[1], "002"), 0);
   const std::string log = ReadFile(Form("private_%d_002.log", kUsers[1]));
   EXPECT_TEXT(RootErrors(log), "");
   EXPECT_TRUE(Contains(log, "Warning in <PublishPage>: cannot remove ./private_h.files/gen") &&
               Contains(log, "files of an older publication: Permission denied"));
   EXPECT_TEXT(PageProblems("shared", "private_h"), "");
   Finish("test_group_folder");
}
