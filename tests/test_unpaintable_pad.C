// A pad ROOT's painter cannot paint does not cost the page: its picture is a
// placeholder saying so, with one Warning naming the pad, its live data are
// still written, and the canvas and the other pads are published, with
// picture workers and painting serially. Cases: a primitive that throws when
// its pad is painted enlarged, a worker that dies painting it, and a 1-D
// histogram with a NaN bin beside a good one.
#include "harness/TestHarness.h"
#include "harness/PageFiles.h"

#include "../external/QtRootGui/inc/TQtCanvas2Html.h"

#include "TH1F.h"

#include <csignal>
#include <limits>
#include <stdexcept>
#include <unistd.h>

using namespace dltest;

namespace {

const pid_t gSessionPid = getpid();

/// Breaks the painting of its pad when the pad fills the picture (the pad's
/// own picture): throws (mode 1) or, in a worker, kills it (mode 2).
class TBreaker : public TObject {
public:
   explicit TBreaker(int mode) : fMode(mode) {}
   void Paint(Option_t *) override
   {
      if (!gPad || gPad->GetAbsWNDC() < 0.99)
         return;
      if (fMode == 2 && getpid() != gSessionPid)
         kill(getpid(), SIGKILL);
      throw std::runtime_error("cannot paint this");
   }

private:
   int fMode;
};

bool IsPng(const std::string &bytes)
{
   return bytes.size() > 8 && bytes.compare(1, 3, "PNG") == 0;
}

} // namespace

void test_unpaintable_pad()
{
   for (int k = 0; k < 3; ++k)
      (new TH1F(Form("unp_%d", k), "fine", 20, 0, 1))->FillRandom("gaus", 500);
   Capture([] { DrawList("^unp_", "", 3, 1, 0, 0, 0, 0, 9, kFALSE); });
   TCanvas *c = FindCanvas("unp_");
   EXPECT_TRUE(c != nullptr);
   if (!c)
      return Finish("test_unpaintable_pad");
   struct TCase {
      const char *workers;
      int mode;
   };
   for (const TCase &k : {TCase{"1", 1}, TCase{"4", 1}, TCase{"4", 2}}) {
      c->cd(2);
      TBreaker *breaker = new TBreaker(k.mode);
      breaker->Draw();
      c->cd(1);
      gSystem->Setenv("QTROOTGUI_WORKERS", k.workers);
      const std::string out = Capture([&] { TQtCanvas2Html(c, 900, 600, ".", nullptr); });
      gSystem->Unsetenv("QTROOTGUI_WORKERS");
      c->GetPad(2)->GetListOfPrimitives()->Remove(breaker);
      delete breaker;
      EXPECT_TRUE(Contains(out, "Warning in <PublishPage>: could not paint pad 2 (unp_1) into a 900 x 600 picture: "
                                "a placeholder says so in its place\n"));
      EXPECT_TRUE(!Contains(out, "Error in"));
      if (!Contains(out, "placeholder") || Contains(out, "Error in"))
         std::cerr << k.workers << " workers, mode " << k.mode << ":\n" << out << std::endl;
      EXPECT_TEXT(PageProblems(".", "unp_"), "");
      const std::string pad1 = ReadFile(ShownFile("unp_", "pad1.png")), pad2 = ReadFile(ShownFile("unp_", "pad2.png"));
      EXPECT_TRUE(IsPng(pad1) && IsPng(pad2) && pad1 != pad2);
      EXPECT_TRUE(IsPng(ReadFile(ShownFile("unp_", "canvas.png"))) && IsPng(ReadFile(ShownFile("unp_", "pad3.png"))));
      // The live view still has the pad's data.
      EXPECT_TRUE(Contains(ReadFile(ShownFile("unp_", "pad2.js")), "unp_1"));
      // The pads are where they were: the next picture of the canvas is whole.
      EXPECT_TRUE(c->GetPad(2)->GetAbsWNDC() < 0.5);
   }

   // A histogram with a NaN bin beside a good one: a page with both pads.
   TH1F *good = new TH1F("good", "good", 20, 0, 1);
   good->FillRandom("gaus", 1000);
   TH1F *bad = new TH1F("bad_nan", "bad", 20, 0, 1);
   bad->FillRandom("gaus", 1000);
   bad->SetBinContent(5, std::numeric_limits<double>::quiet_NaN());
   const std::string out = Capture([] { DrawList("^(good|bad_nan)", "x", 0, 0, 0, 0, 0, 0, 9, kTRUE); });
   EXPECT_TRUE(!Contains(out, "Error in"));
   EXPECT_TEXT(PageProblems(".", "+28good+7Cbad_nan+29x"), "");
   Finish("test_unpaintable_pad");
}
