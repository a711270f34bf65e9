// The trends' pure parts, tables of cases: the robust band and the one-sided
// bands of test metrics, the band rules of a thresholds file, run lists and
// run numbers, the UUID read from a file's header against ROOT's own, the
// summary's JSON road (NaN included), the kept summaries' bytes and files, the band's false-alarm rate and power
// on values drawn for the purpose, and parallel summaries kept in run order.
#include "../harness/TestHarness.h"

#include "../../trends/inc/ParallelSummaries.h"
#include "../../trends/inc/RunIdentity.h"
#include "../../trends/inc/RunSummary.h"
#include "../../trends/inc/SummaryCache.h"
#include "../../trends/inc/TrendBands.h"
#include "../../trends/inc/TrendInputs.h"
#include "../../trends/inc/TrendTable.h"

#include "TFile.h"
#include "TH1D.h"
#include "TRandom3.h"
#include "TSystem.h"
#include "TUUID.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

using namespace dltest;
using namespace TrendLib;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

bool Near(double a, double b)
{
   return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

void RobustBands()
{
   struct TCase {
      const char *what;
      std::vector<double> values;
      double k, floor;
      bool defined;
      double low, high;
   };
   // 1..5: median 3, MAD 1; 1.4826 scales it to a sigma.
   const TCase cases[] = {
      {"median +- k MAD", {1, 2, 3, 4, 5}, 2, 0, true, 3 - 2 * 1.4826, 3 + 2 * 1.4826},
      {"an outlier moves neither", {1, 2, 3, 4, 500}, 2, 0, true, 3 - 2 * 1.4826, 3 + 2 * 1.4826},
      {"NaN left out", {1, kNaN, 2, 3, 4, 5}, 1, 0, true, 3 - 1.4826, 3 + 1.4826},
      {"even count: middle pair", {1, 2, 4, 5}, 1, 0, true, 3 - 1.5 * 1.4826, 3 + 1.5 * 1.4826},
      {"errors floor a narrow MAD", {1, 2, 3, 4, 5}, 2, 10, true, 3 - 20, 3 + 20},
      {"all equal: rounding's width", {7, 7, 7}, 5, 0, true, 7 - 7e-9, 7 + 7e-9},
      {"one value: no band", {3}, 5, 0, false, 0, 0},
      {"only NaN: no band", {kNaN, kNaN}, 5, 0, false, 0, 0},
   };
   for (const TCase &c : cases) {
      const TBand b = RobustBand(c.values, c.k, c.floor);
      EXPECT_TRUE(b.defined == c.defined);
      if (c.defined && b.defined) {
         if (!Near(b.low, c.low) || !Near(b.high, c.high))
            std::cerr << c.what << ": [" << b.low << ", " << b.high << "]" << std::endl;
         EXPECT_TRUE(Near(b.low, c.low) && Near(b.high, c.high));
      }
   }
   // A test's metric is limited on its failing side only, never tighter than the test's threshold.
   TBand wide;
   wide.defined = true;
   wide.low = 0.3;
   wide.high = 0.7;
   const TBand ks = TestMetricBand(wide, "ks"), norm = TestMetricBand(wide, "norm"), mean = TestMetricBand(wide, "mean");
   EXPECT_TRUE(ks.low == 0.01 && ks.high == kInf);
   EXPECT_TRUE(norm.low == -kInf && norm.high == 0.7);
   EXPECT_TRUE(mean.low == 0.3 && mean.high == 0.7);
   EXPECT_TRUE(Badness(ks, 0.001, 0) > 1 && Badness(ks, 0.02, 0) == 0 && Badness(norm, 0.8, 0) > 1);
   // Farther out is worse; NaN and inside are not out.
   EXPECT_TRUE(Badness(wide, 0.9, 0.01) > Badness(wide, 0.8, 0.01));
   EXPECT_TRUE(Badness(wide, kNaN, 0) == 0 && Badness(wide, 0.5, 0) == 0);
}

void BandRules()
{
   struct TCase {
      const char *text;
      bool ok;
      const char *error; ///< part of the error
   };
   const TCase cases[] = {
      {"^trk/ mean=-0.1:0.1 ks=0.01:\n# comment\n\n", true, ""},
      {"^trk/ rms=:2", true, ""},
      {"([ mean=0:1", false, "invalid regular expression"},
      {"^trk/ mean=1", false, "QUANTITY=LOW:HIGH"},
      {"^trk/ mean=2:1", false, "LOW <= HIGH"},
      {"^trk/ mean=a:1", false, "QUANTITY=LOW:HIGH"},
      {"^trk/", false, "at least one"},
   };
   for (const TCase &c : cases) {
      TBandRules rules;
      std::string error;
      const bool ok = rules.AddRules(c.text, "bands.txt", error);
      EXPECT_TRUE(ok == c.ok);
      if (!c.ok) {
         EXPECT_TRUE(Contains(error, c.error));
         EXPECT_TRUE(Contains(error, "bands.txt:1: "));
      }
   }
   TBandRules rules;
   std::string error;
   EXPECT_TRUE(rules.AddRules("^trk/ mean=-0.1:0.1\n. mean=-5:5 rms=:2\n", "r", error));
   TBand b;
   EXPECT_TRUE(rules.For("trk/hPt", "mean", b) && b.low == -0.1 && b.high == 0.1 && b.fromRule);
   EXPECT_TRUE(rules.For("hMap", "mean", b) && b.low == -5);
   EXPECT_TRUE(rules.For("trk/hPt", "rms", b) && b.low == -kInf && b.high == 2);
   EXPECT_TRUE(!rules.For("trk/hPt", "entries", b));
}

void RunNumbers()
{
   gSystem->mkdir("folder", kTRUE);
   for (const char *name : {"folder/run0007.root", "folder/run0003.root"})
      TFile(name, "RECREATE").Close();
   std::vector<TTrendRun> runs{{"data/run0012_v3.root"}, {"root://host//store/run123.root"}, {"folder"}};
   std::string error;
   // The last number of the file name: "v3" and run0003 share 3, an error naming both.
   EXPECT_TRUE(!NumberAndOrderRuns(runs, kDefaultRunNumberRegex, error));
   EXPECT_TRUE(Contains(error, "run number 3 is given twice") && Contains(error, "data/run0012_v3.root") &&
               Contains(error, "folder/run0003.root"));
   std::vector<long long> numbers;

   runs = {{"data/run0012_v3.root"}, {"root://host//store/run123.root"}, {"folder"}};
   error.clear();
   EXPECT_TRUE(NumberAndOrderRuns(runs, "run([0-9]+)", error));
   numbers.clear();
   for (auto &r : runs)
      numbers.push_back(r.number);
   EXPECT_TRUE((numbers == std::vector<long long>{3, 7, 12, 123}));
   EXPECT_TEXT(runs[0].location, "folder/run0003.root");
   EXPECT_TEXT(runs[0].label, "run 3");

   std::vector<TTrendRun> listed;
   EXPECT_TRUE(ParseRunList("# runs\na.root 20 calibration A\n\nb.root 10\nc.root\n", "list", listed, error));
   EXPECT_EQ(listed.size(), size_t(3));
   EXPECT_TRUE(listed[0].numbered && listed[0].number == 20 && listed[0].label == "calibration A");
   EXPECT_TRUE(listed[1].numbered && listed[1].label.empty() && !listed[2].numbered);
   EXPECT_TRUE(!ParseRunList("a.root 2x\n", "list", listed, error) && Contains(error, "list:1: \"2x\" is no run number"));

   std::vector<TTrendRun> none{{"data/calib.root"}};
   EXPECT_TRUE(!NumberAndOrderRuns(none, kDefaultRunNumberRegex, error) && Contains(error, "no run number in data/calib.root"));
   EXPECT_TRUE(!NumberAndOrderRuns(none, "([", error) && Contains(error, "invalid regular expression"));
}

void HeaderUuid()
{
   for (int compression : {0, 505}) {
      const std::string name = "uuid" + std::to_string(compression) + ".root";
      {
         TFile f(name.c_str(), "RECREATE", "", compression);
         TH1D h("h", "h", 10, 0, 1);
         h.Write();
      }
      TFile f(name.c_str());
      const TRunIdentity id = ReadRunIdentity(name);
      EXPECT_TEXT(id.uuid, f.GetUUID().AsString());
      EXPECT_TRUE(id.size == f.GetSize() && id.mtime > 0);
   }
   // Not a ROOT file, too short, absent.
   EXPECT_TEXT(UuidOfHeader("text that is no ROOT file at all, longer than a header would need to be......", 80), "");
   EXPECT_TEXT(UuidOfHeader("root", 4), "");
   EXPECT_TRUE(ReadRunIdentity("absent.root").size == -1);
}

void SummaryJsonRoad()
{
   TRunSummary s;
   s.location = "runs/a \"quoted\".root";
   THistSummary h;
   h.path = "trk/hPt";
   h.className = "TH1D";
   h.function = "gaus";
   h.quantities = {{"entries", 5000, 0}, {"mean", 0.1 / 3, 1e-300}, {"ks", kNaN, 0}, {"par0", -1e300, kInf}};
   s.histograms.push_back(h);
   TRunSummary back;
   std::string error;
   EXPECT_TRUE(SummaryFromJson(SummaryToJson(s), back, error));
   EXPECT_TEXT(back.location, s.location);
   EXPECT_EQ(back.histograms.size(), size_t(1));
   const auto &q = back.histograms[0].quantities;
   EXPECT_EQ(q.size(), size_t(4));
   // Every number to the bit and in its order; NaN and infinities come back as NaN.
   EXPECT_TRUE(q[0].name == "entries" && q[1].name == "mean" && q[2].name == "ks" && q[3].name == "par0");
   EXPECT_TRUE(q[1].value == 0.1 / 3 && q[1].error == 1e-300 && std::isnan(q[2].value) && q[3].value == -1e300 &&
               std::isnan(q[3].error));
   EXPECT_TEXT(back.histograms[0].function, "gaus");
   EXPECT_TRUE(!SummaryFromJson("{\"histograms\": 3}", back, error) && Contains(error, "not a run summary"));
}

/// The cache files of a folder, by name.
std::vector<std::string> CacheFiles(const std::string &folder)
{
   std::vector<std::string> names;
   if (void *dir = gSystem->OpenDirectory(folder.c_str())) {
      while (const char *n = gSystem->GetDirEntry(dir))
         if (std::string(n).find(".bin") != std::string::npos)
            names.push_back(n);
      gSystem->FreeDirectory(dir);
   }
   std::sort(names.begin(), names.end());
   return names;
}

void KeptSummaries()
{
   TRunSummary s;
   s.location = "runs/r7.root";
   s.histograms.push_back({"trk/hPt", "TH1D", "gaus", {{"mean", 0.1 / 3, 1e-300}, {"ks", kNaN, 0}}});
   s.histograms.push_back({"calib/hPed", "TH2F", "", {{"entries", 12, 0}}});
   const std::string bytes = SummaryToBytes(s);
   TRunSummary back;
   EXPECT_TRUE(SummaryFromBytes(bytes, back));
   EXPECT_TRUE(back.location == s.location && back.histograms.size() == 2 && back.histograms[0].function == "gaus" &&
               back.histograms[0].quantities[0].value == 0.1 / 3 && back.histograms[0].quantities[0].error == 1e-300 &&
               std::isnan(back.histograms[0].quantities[1].value) && back.histograms[1].className == "TH2F");
   // Bytes cut anywhere, or with bytes after them, are no summary.
   int cutRejected = 0;
   for (size_t n = 0; n < bytes.size(); ++n)
      cutRejected += !SummaryFromBytes(bytes.substr(0, n), back);
   EXPECT_EQ(cutRejected, int(bytes.size()));
   EXPECT_TRUE(!SummaryFromBytes(bytes + "x", back));

   // Kept entries: the first trend writes one file, one that adds a run only
   // the added entry in a second, a damaged tail is a miss, and a trend that
   // uses fewer than the unused merges all into one file.
   const std::string folder = "kept-summaries/trend.data";
   gSystem->Exec("rm -rf kept-summaries");
   TSummaryCache c;
   c.Load(folder);
   c.Put("a", bytes), c.Put("b", bytes);
   EXPECT_TRUE(c.Store(folder));
   EXPECT_EQ(CacheFiles(folder).size(), size_t(1));
   TSummaryCache d;
   d.Load(folder);
   EXPECT_TRUE(d.Find("a") && *d.Find("a") == bytes && d.Find("b") && !d.Find("c"));
   d.Put("a", bytes), d.Put("b", bytes);
   EXPECT_TRUE(d.Store(folder));
   EXPECT_EQ(CacheFiles(folder).size(), size_t(1)); // nothing changed: nothing written
   d.Put("c", bytes);
   EXPECT_TRUE(d.Store(folder));
   const auto two = CacheFiles(folder);
   EXPECT_EQ(two.size(), size_t(2));
   FileStat_t first, second;
   gSystem->GetPathInfo((folder + "/" + two[0]).c_str(), first);
   gSystem->GetPathInfo((folder + "/" + two[1]).c_str(), second);
   EXPECT_TRUE(two.size() == 2 && second.fSize < first.fSize);
   std::ofstream(folder + "/" + two[1], std::ios::app) << "\x07\x00";
   TSummaryCache e;
   e.Load(folder);
   EXPECT_TRUE(e.Find("a") && e.Find("b") && e.Find("c") && *e.Find("c") == bytes);
   e.Put("c", bytes);
   EXPECT_TRUE(e.Store(folder));
   EXPECT_EQ(CacheFiles(folder).size(), size_t(1));
   TSummaryCache f;
   f.Load(folder);
   EXPECT_TRUE(f.Find("c") && !f.Find("a") && !f.Find("b"));
}

/// A trend of `runs` runs of one Gaussian quantity with known error; run
/// `shifted` (or none: -1) moved by `shift` errors. Whether any run fails,
/// and whether only the shifted one does.
std::pair<bool, bool> OneTrend(TRandom3 &rnd, int runs, int shifted, double shift)
{
   TTrendTable t;
   for (int r = 0; r < runs; ++r)
      t.runs.push_back({"r" + std::to_string(r), r, "run", true});
   TTrendTableBuilder b(t);
   for (int r = 0; r < runs; ++r) {
      TRunSummary s;
      s.location = t.runs[r].location;
      s.histograms.push_back({"h", "TH1D", "", {{"mean", rnd.Gaus(r == shifted ? shift : 0, 1), 1}}});
      b.Add(r, s);
   }
   b.Settle(TBandRules());
   const auto f = t.FailuresWorstFirst();
   return {!f.empty(), f.size() == 1 && f[0].run == shifted};
}

void FalseAlarmsAndPower()
{
   TRandom3 rnd(2027);
   const int trials = 2000;
   int alarms = 0, caught = 0;
   for (int i = 0; i < trials; ++i) {
      alarms += OneTrend(rnd, 30, -1, 0).first;
      caught += OneTrend(rnd, 30, 17, 10).second;
   }
   // k = 5 with the errors' floor: a normal point leaves it with 6e-7; 30 points give ~2e-5 a trend.
   std::cout << "false alarms " << alarms << " of " << trials << ", ten-error shifts caught alone " << caught << std::endl;
   EXPECT_TRUE(alarms <= 2);
   EXPECT_TRUE(caught >= trials - 2);
   // A shift of two errors stays inside a band of five errors (P(N(2,1) > 5) = 0.13%).
   int small = 0;
   for (int i = 0; i < 500; ++i)
      small += OneTrend(rnd, 30, 17, 2).first;
   EXPECT_TRUE(small <= 5);
}

void ParallelSummariesInRunOrder()
{
   // Absent runs are summarised at once (with their reason): many tasks, done in any order.
   std::vector<std::string> locations;
   for (int i = 0; i < 64; ++i)
      locations.push_back("absent/run" + std::to_string(i) + ".root");
   const std::vector<std::string> out = SummariseInParallel(locations, "", TSummaryOptions(), 8);
   EXPECT_EQ(out.size(), locations.size());
   int inPlace = 0;
   for (size_t i = 0; i < out.size() && i < locations.size(); ++i) {
      TRunSummary s;
      std::string error;
      inPlace += SummaryFromJson(out[i], s, error) && s.location == locations[i] && !s.error.empty();
   }
   EXPECT_EQ(inPlace, 64);
}

} // namespace

void test_trend_parts()
{
   RobustBands();
   BandRules();
   RunNumbers();
   HeaderUuid();
   SummaryJsonRoad();
   KeptSummaries();
   FalseAlarmsAndPower();
   ParallelSummariesInRunOrder();
   Finish("test_trend_parts");
}
