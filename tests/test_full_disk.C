// A disk that fills up while a page is republished or a record is appended
// (a small tmpfs mounted for the test; skipped with a message where mounting
// is not allowed): the page of before stays with its own files, nothing half
// written is left, and Tcheb.out keeps whole lines only, the next record whole.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"
#include "../fitting/inc/ParameterRecord.h"

#include "../external/QtRootGui/inc/TQtCanvas2Html.h"

#include "TH1F.h"
#include "TRandom3.h"

#include <fcntl.h>
#include <unistd.h>

using namespace dltest;

/// A tmpfs mounted at `dir` while it lives.
struct SmallDisk {
   std::string dir;
   bool mounted = false;
   SmallDisk(const std::string &d, const char *size) : dir(d)
   {
      gSystem->mkdir(dir.c_str());
      mounted = gSystem->Exec(Form("mount -t tmpfs -o size=%s,mode=0755 tmpfs %s 2>/dev/null", size, dir.c_str())) == 0;
   }
   ~SmallDisk()
   {
      if (mounted)
         gSystem->Exec(Form("umount %s || umount -l %s", dir.c_str(), dir.c_str()));
   }
};

/// Fills the disk holding `path` to the last byte, then gives back `room` bytes.
static void FillLeaving(const std::string &path, off_t room)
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

static void CheckPages(const std::string &disk)
{
   TRandom3 rnd(3);
   std::vector<TH1F *> hists;
   for (int k = 0; k < 4; ++k) {
      hists.push_back(new TH1F(Form("full_%d", k), "full", 50, -3, 3));
      hists.back()->FillRandom("gaus", 1000);
   }
   Capture([] { DrawList("^full_", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   TCanvas *c = FindCanvas("full_");
   EXPECT_TEXT(RootErrors(Capture([&] { TQtCanvas2Html(c, 900, 600, disk.c_str(), nullptr); })), "");
   EXPECT_TEXT(PageProblems(disk, "full_"), "");

   // Room for nothing, for a few pictures, for most of them.
   int failed = 0, failedLate = 0;
   for (off_t room : {0, 8 << 10, 24 << 10, 48 << 10, 96 << 10, 160 << 10}) {
      const std::string oldPage = ReadFile(disk + "/full_.html");
      const std::set<std::string> oldSet = Listing(disk + "/full_.files");
      for (TH1F *h : hists)
         h->FillRandom("gaus", 100);
      c->Modified();
      c->Update();
      FillLeaving(disk + "/filler", room);
      const std::string out = Capture([&] { TQtCanvas2Html(c, 900, 600, disk.c_str(), nullptr); });
      gSystem->Unlink((disk + "/filler").c_str());
      const bool pageFailed = ReadFile(disk + "/full_.html") == oldPage;
      std::cout << "room " << room << ": " << (pageFailed ? "page kept" : "page replaced") << "\n";
      EXPECT_TEXT(PageProblems(disk, "full_"), "");
      EXPECT_TRUE(LeftTemporaries(disk).empty());
      const std::string index = ReadFile(disk + "/index.html");
      EXPECT_TRUE(index.find("</html>") == index.size() - 8 && IndexLinks(index).size() == 1);
      if (pageFailed) {
         ++failed;
         EXPECT_TRUE(Contains(out, "Error in <PublishPage>: cannot write " + disk + "/"));
         EXPECT_TRUE(Contains(out, "No space left on device"));
         // The set of before, nothing of the failed publication.
         EXPECT_TRUE(Listing(disk + "/full_.files") == oldSet);
         failedLate += Contains(out, ".png: No space left");
      }
   }
   // Some failed, some late (after the first files were written), and some got through.
   EXPECT_TRUE(failed >= 2 && failed < 6);
   EXPECT_TRUE(failedLate >= 1);
}

static std::string Record(const std::string &name)
{
   double params[20] = {3, 0.5, -0.25};
   TString rec = DrawListLib::FormatDrawListRecord(name.c_str(), 1, 2, 3, 8, params, 9, 0.5);
   return std::string(rec.Data(), rec.Length());
}

static void CheckRecords(const std::string &disk)
{
   const std::string file = disk + "/Tcheb.out";
   std::string expected;
   for (const char *name : {"one_1", "two_1", "three_1"}) {
      DrawListLib::TRecordFile out("test_full_disk", name, file.c_str());
      out.Append(Record(name));
      expected += Record(name);
   }
   EXPECT_TEXT(ReadFile(file), expected);

   // A record longer than a page of the disk, with no room for it.
   const std::string longName = "long_1" + std::string(6000, 'L');
   FillLeaving(disk + "/filler", 0);
   std::string out = Capture([&] {
      DrawListLib::TRecordFile rec("test_full_disk", longName.c_str(), file.c_str());
      rec.Append(Record(longName));
   });
   EXPECT_TRUE(Contains(out, "Error in <test_full_disk>: writing to " + file + " failed (No space left on device)"));
   EXPECT_TRUE(ReadFile(file) == expected); // undone: no half record
   gSystem->Unlink((disk + "/filler").c_str());

   // The next record lands whole, on a line of its own.
   {
      DrawListLib::TRecordFile rec("test_full_disk", longName.c_str(), file.c_str());
      rec.Append(Record(longName));
      expected += Record(longName);
   }
   EXPECT_TRUE(ReadFile(file) == expected);

   // A file that ends in a cut line (a session killed while writing): the next
   // record still stands on a line of its own, and the cut line stays as it was.
   { std::ofstream(file, std::ios::app) << "{\"cut_1\",\"Tch"; }
   {
      DrawListLib::TRecordFile rec("test_full_disk", "four_1", file.c_str());
      rec.Append(Record("four_1"));
   }
   EXPECT_TRUE(ReadFile(file) == expected + "{\"cut_1\",\"Tch\n" + Record("four_1"));
}

void test_full_disk()
{
   // The mount point is outside the working directory's clean-up, which a
   // stale mount would confuse; its name is this run's own.
   const std::string disk = Form("%s/full_disk_%d", gSystem->WorkingDirectory(), gSystem->GetPid());
   {
      SmallDisk small(disk, "4m"); // room for the renderer's copy (about 1 MB)
      if (!small.mounted) {
         Skip("test_full_disk", "a tmpfs cannot be mounted here (needs root and mount rights)");
         return;
      }
      CheckPages(disk);
      CheckRecords(disk);
   }
   gSystem->Unlink(disk.c_str());
   Finish("test_full_disk");
}
