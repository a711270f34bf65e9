// Links and other non-regular files planted at every name a publication uses:
// none is followed, nothing outside the publishing folder changes (a decoy
// folder's checksum shows it), and each is either replaced or refused with
// ROOT's Error naming it.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"

#include "../external/QtRootGui/inc/TQtCanvas2Html.h"

#include "TH1F.h"
#include "TMD5.h"

#include <sys/stat.h>

using namespace dltest;

/// The names, kinds and contents of everything under `folder`, as one digest.
static std::string TreeDigest(const std::string &folder)
{
   std::string all;
   for (const std::string &n : Listing(folder)) {
      const std::string path = folder + "/" + n;
      struct stat st;
      lstat(path.c_str(), &st);
      all += n + (S_ISDIR(st.st_mode) ? "/" + TreeDigest(path) : ":" + ReadFile(path)) + "\n";
   }
   TMD5 md5;
   md5.Update(reinterpret_cast<const UChar_t *>(all.data()), UInt_t(all.size()));
   md5.Final();
   return md5.AsString();
}

static bool IsLink(const std::string &path)
{
   struct stat st;
   return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

static bool IsRegular(const std::string &path)
{
   struct stat st;
   return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void test_hostile_folders()
{
   const std::string here = gSystem->WorkingDirectory();
   // What a planted link points to: files and a folder whose files look like a page's.
   gSystem->mkdir("decoy/dir", kTRUE);
   std::ofstream("decoy/target.txt") << "precious\n";
   for (const char *f : {"canvas.png", "pad1.png", "pad9.png", "pad1.js", "jsroot.min.js", "LICENSE"})
      std::ofstream("decoy/dir/" + std::string(f)) << "not yours: " << f << "\n";
   gSystem->mkdir("decoy/dir/gen000000");
   std::ofstream("decoy/dir/gen000000/canvas.png") << "not yours\n";
   const std::string decoy = TreeDigest("decoy");
   const std::string target = here + "/decoy/target.txt", folder = here + "/decoy/dir";

   TH1F *h = new TH1F("hst_a", "a", 10, 0, 1);
   h->FillRandom("gaus", 200);
   Capture([] { DrawList("^hst_", "", 0, 0, 0, 0, 0, 0, 9, kFALSE); });
   TCanvas *c = FindCanvas("hst_");

   struct Plant {
      std::string name;   // planted in the publishing folder
      std::string target; // a link to this; "fifo" for a named pipe
      std::string error;  // what the Error (or "Warning: ...") says, "" when the publication goes through
      std::string after;  // the plant afterwards: "kept", "plain" (ours replaced it), "gone"
   };
   const std::vector<Plant> plants = {
      // The temporaries' names of before: now every temporary has a name of its own.
      {"index.html.part", target, "", "kept"},
      {"hst_.html.part", target, "", "kept"},
      {"hst_.files/pad1.png.part", target, "", "gone"}, // in the picture folder, an old leftover
      // The final names: the link itself is replaced.
      {"index.html", target, "", "plain"},
      {"hst_.html", target, "", "plain"},
      {"jsroot/jsroot.min.js", folder + "/jsroot.min.js", "", "plain"},
      {"jsroot/LICENSE", folder + "/LICENSE", "", "plain"},
      // Pictures of an older layout that look stale: the link goes, not what it points to.
      {"hst_.files/canvas.png", folder + "/canvas.png", "", "gone"},
      {"hst_.files/pad9.png", folder + "/pad9.png", "", "gone"},
      {"hst_.files/gen000000", folder + "/gen000000", "", "gone"},
      // Folders and locks are refused.
      {"hst_.files", folder, "folder ./cases/%d/hst_.files is a symbolic link", "kept"},
      // The page is written all the same, with its static pictures.
      {"jsroot", folder,
       "Warning: the folder ./cases/%d/jsroot for JSROOT is a symbolic link, which is not followed: "
       "./cases/%d/hst_.html shows static pictures only",
       "kept"},
      {"index.lock", target, "cannot lock ./cases/%d/index.lock", "kept"},
      {"index.lock", "fifo", "cannot lock ./cases/%d/index.lock", "kept"},
      {"hst_.files/publish.lock", target, "cannot lock ./cases/%d/hst_.files/publish.lock", "kept"},
   };
   for (size_t k = 0; k < plants.size(); ++k) {
      const Plant &p = plants[k];
      const std::string base = Form("./cases/%d", int(k));
      const std::string planted = base + "/" + p.name;
      gSystem->mkdir(gSystem->GetDirName(planted.c_str()), kTRUE);
      if (p.target == "fifo")
         mkfifo(planted.c_str(), 0644);
      else
         gSystem->Symlink(p.target.c_str(), planted.c_str());
      const std::string out = Capture([&] { TQtCanvas2Html(c, 900, 600, base.c_str(), nullptr); });
      const bool warning = p.error.compare(0, 9, "Warning: ") == 0;
      const std::string error = p.error.empty() ? "" : Form(p.error.c_str() + (warning ? 9 : 0), int(k), int(k));
      if (error.empty()) {
         EXPECT_TEXT(out, "");
         EXPECT_TEXT(PageProblems(base, "hst_"), "");
         EXPECT_TRUE(Contains(ReadFile(base + "/hst_.html"), "<script src=\"jsroot/jsroot.min.js\">"));
         EXPECT_TRUE(IsRegular(base + "/index.html") && IsRegular(base + "/jsroot/jsroot.min.js"));
      } else {
         EXPECT_TRUE(Contains(out, warning ? "Warning in <PublishPage>: " : "Error in <PublishPage>: ") &&
                     Contains(out, error));
         // A page written is never said to be unwritten.
         if (warning)
            EXPECT_TRUE(!Contains(out, "Error in") && !Contains(out, "cannot write"));
         if (!Contains(out, error))
            std::cerr << "case " << k << " (" << p.name << "): " << out;
      }
      struct stat st;
      const bool there = lstat(planted.c_str(), &st) == 0;
      if (p.after == "plain")
         EXPECT_TRUE(IsRegular(planted));
      else if (p.after == "gone")
         EXPECT_TRUE(!there);
      else
         EXPECT_TRUE(there && (S_ISLNK(st.st_mode) || S_ISFIFO(st.st_mode)));
      // No temporary of this publication is left (the planted one aside).
      std::vector<std::string> left = LeftTemporaries(base);
      left.erase(std::remove(left.begin(), left.end(), planted), left.end());
      EXPECT_TRUE(left.empty());
      EXPECT_TEXT(TreeDigest("decoy"), decoy);
   }
   // A refused renderer folder still gives the page, with its static pictures.
   EXPECT_TEXT(PageProblems("cases/11", "hst_"), "");
   EXPECT_TRUE(!Contains(ReadFile("cases/11/hst_.html"), "jsroot.min.js"));
   // A refused index lock still gives the page, and no index.
   EXPECT_TEXT(PageProblems("cases/12", "hst_"), "");
   EXPECT_TRUE(!FileExists("cases/12/index.html"));
   // A refused picture folder gives no page at all.
   EXPECT_TRUE(!FileExists("cases/10/hst_.html"));
   Finish("test_hostile_folders");
}
