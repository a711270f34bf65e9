// The command's report on a disk that fills up (a small tmpfs mounted for
// the test; skipped where mounting is not allowed): whatever could not be
// written (the JSROOT copy, a picture, a page, compare.html) makes the status
// 2 with the counts still the last line; with room enough the report is
// whole and the status 0.
#include "harness/CompareCommand.h"
#include "harness/CompareRunsFixture.h"
#include "harness/PageFiles.h"

#include <fcntl.h>
#include <unistd.h>

using namespace dltest;

namespace {

const std::string kPassed = "PASSED: 13 histograms: 13 passed, 0 failed, 0 untestable, 0 missing";

/// A tmpfs mounted at `dir` while it lives (as tests/test_full_disk.C).
struct TSmallDisk {
   std::string dir;
   bool mounted = false;
   TSmallDisk(const std::string &d, const char *size) : dir(d)
   {
      gSystem->mkdir(dir.c_str());
      mounted = gSystem->Exec(Form("mount -t tmpfs -o size=%s,mode=0755 tmpfs %s 2>/dev/null", size, dir.c_str())) == 0;
   }
   ~TSmallDisk()
   {
      if (mounted)
         gSystem->Exec(Form("umount %s || umount -l %s", dir.c_str(), dir.c_str()));
   }
};

/// Fills the disk holding `path` to the last byte, then gives back `room` bytes.
void FillLeaving(const std::string &path, off_t room)
{
   const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
   const std::string block(65536, 'x');
   off_t size = 0;
   for (ssize_t n; (n = write(fd, block.data(), block.size())) > 0;)
      size += n;
   for (ssize_t n; (n = write(fd, block.data(), 1)) > 0;)
      size += n;
   if (ftruncate(fd, size > room ? size - room : 0) != 0)
      std::cerr << "cannot give room back\n";
   close(fd);
}

void FullDiskEndsWithTwo()
{
   const std::string disk = Form("%s/full_disk_%d", gSystem->WorkingDirectory(), gSystem->GetPid());
   {
      // Room for the JSROOT copy (2.4 MB), the pictures and pages (0.4 MB) and a temporary of each.
      TSmallDisk small(disk, "8m");
      if (!small.mounted)
         Skip("test_compare_runs_full_disk", "a tmpfs cannot be mounted here (needs root and mount rights)");
      int failed = 0, passed = 0;
      for (off_t room : {0, 1 << 20, 2560 << 10, 2700 << 10, 6 << 20}) {
         const std::string out = disk + Form("/report%d", int(room));
         FillLeaving(disk + "/filler", room);
         TCommandRun r = CompareCommand({"runs/ref.root", "runs/same.root", "--out", out, "--json", out + ".json"});
         gSystem->Unlink((disk + "/filler").c_str());
         std::cout << "room " << room << ": status " << r.status << "\n";
         // Whatever failed, the counts are the last line.
         EXPECT_TEXT(LastLine(r.out), kPassed);
         EXPECT_TRUE(r.status == 0 || r.status == 2);
         if (r.status == 2) {
            ++failed;
            EXPECT_TRUE(Contains(r.out, "No space left on device"));
         } else {
            ++passed;
            EXPECT_TRUE(ErrorLines(r.out).empty());
            for (const char *page : {"calib", "calib+2Fdeep", "map", "+28top+29"})
               EXPECT_TEXT(PageProblems(out, page), "");
            EXPECT_TRUE(FileExists(out + "/compare.html") && FileExists(out + ".json"));
         }
         // The next size starts from an empty disk.
         gSystem->Exec(("rm -rf " + ShellQuote(out) + " " + ShellQuote(out + ".json")).c_str());
      }
      // The disk ran out at some sizes, not at all of them.
      EXPECT_TRUE(failed >= 2 && passed >= 1);
   }
   gSystem->Unlink(disk.c_str());
}

} // namespace

void test_compare_runs_full_disk()
{
   WriteCompareRun("runs/ref.root", ECompareRun::kReference);
   WriteCompareRun("runs/same.root", ECompareRun::kSame);
   FullDiskEndsWithTwo();
   Finish("test_compare_runs_full_disk");
}
