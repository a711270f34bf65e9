// The statistics themselves, on samples drawn for the purpose (fixed seed):
// pairs from one Gaussian at unequal statistics (10,000:2,000, 2,000:10,000,
// 10,000:10,000), 1-D and 2-D, are flagged at the tests' nominal rate within
// its binomial spread, and a shift of 0.2 sigma at 10,000 entries is caught
// almost always. Judged three ways: by the comparison core, by DrawFList's
// summary (its record, from which compare.html is built) and by the command's
// shape tests (CompareRuns's JSON): the three flag the same pairs.
#include "../harness/TestHarness.h"

#include "../../comparison/inc/PairComparison.h"
#include "../../macros/DrawList.h"
#include "../../comparison/inc/ComparisonRecord.h"

#include "TFile.h"
#include "TH1D.h"
#include "TH2D.h"
#include "TRandom3.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <set>

Int_t CompareRuns(const char *reference, const char *candidates, const char *options);

using namespace CompareRunsLib;
using dltest::ReadFile;

namespace {

constexpr int kPairs = 100;    ///< pairs per kind and statistics, through the procedures
constexpr int kCorePairs = 300; ///< pairs per kind and statistics, through the core
constexpr double kAlpha = 0.01; ///< each test's threshold

/// The largest count of false alarms a rate p allows among n pairs: the
/// expectation and three binomial standard deviations.
double Most(double p, int n)
{
   return n * p + 3 * std::sqrt(n * p * (1 - p));
}

TH1 *Sample(const char *name, int dim, int entries, double shift, TRandom3 &rnd)
{
   TH1 *h = dim == 1 ? static_cast<TH1 *>(new TH1D(name, name, 100, -5, 5))
                     : static_cast<TH1 *>(new TH2D(name, name, 20, -3, 3, 20, -3, 3));
   for (int k = 0; k < entries; ++k) {
      const double x = rnd.Gaus(shift, 1);
      if (dim == 1)
         h->Fill(x);
      else
         static_cast<TH2D *>(h)->Fill(x, rnd.Gaus());
   }
   return h;
}

struct TRates {
   int ks = 0, chi2 = 0, flagged = 0, n = 0;
};

/// The core on pairs drawn here: `refEntries` against `candEntries`, the
/// candidate shifted by `shift` sigma.
TRates CoreRates(int dim, int refEntries, int candEntries, double shift, int n, TRandom3 &rnd)
{
   TRates r;
   for (int i = 0; i < n; ++i) {
      std::unique_ptr<TH1> a(Sample("a", dim, refEntries, 0, rnd)), b(Sample("b", dim, candEntries, shift, rnd));
      const TPairResult p = ComparePair(*a, *b, ShapeTests());
      r.ks += p.tests[0].verdict == EVerdict::kFail;
      r.chi2 += p.tests[1].verdict == EVerdict::kFail;
      r.flagged += p.Differs();
      ++r.n;
   }
   return r;
}

/// The runs of the procedures' part: in each file, for dim 1 and 2, kPairs
/// histograms "cal<dim>_<i>" from one Gaussian, and kPairs 1-D ones
/// "shift_<i>", shifted by 0.2 sigma in the candidates.
void WriteRun(const char *path, int entries, double shift, TRandom3 &rnd)
{
   TFile f(path, "RECREATE");
   for (int dim = 1; dim <= 2; ++dim)
      for (int i = 0; i < kPairs; ++i)
         Sample(Form("cal%d_%03d", dim, i), dim, entries, 0, rnd)->SetDirectory(&f);
   for (int i = 0; i < kPairs; ++i)
      Sample(Form("shift_%03d", i), 1, entries, shift, rnd)->SetDirectory(&f);
   f.Write();
}

/// Per candidate file label: the flagged histograms of DrawFList's record
/// (the one page of this test, published again by each call).
std::map<std::string, std::set<std::string>> FlaggedByDrawFList()
{
   std::map<std::string, std::set<std::string>> flagged;
   const std::set<std::string> records = dltest::Listing("compare.data");
   EXPECT_EQ(records.size(), size_t(1));
   DrawListLib::TPageComparisons rec;
   EXPECT_TRUE(!records.empty() &&
               DrawListLib::ParseComparisonRecord(ReadFile("compare.data/" + *records.begin()), rec));
   for (const DrawListLib::TPadComparison &pad : rec.pads)
      for (size_t l = 1; l < pad.files.size(); ++l) {
         flagged[pad.files[l].label.Data()];
         if (pad.files[l].Flagged())
            flagged[pad.files[l].label.Data()].insert(pad.name.Data());
      }
   return flagged;
}

/// Per candidate label: the failing histograms of the command's JSON.
std::map<std::string, std::set<std::string>> FailingByCommand(const std::string &json)
{
   std::map<std::string, std::set<std::string>> failing;
   const nlohmann::json j = nlohmann::json::parse(ReadFile(json), nullptr, false);
   EXPECT_TRUE(j.is_object() && j.contains("histograms"));
   if (!j.is_object() || !j.contains("histograms"))
      return failing;
   for (const auto &h : j["histograms"]) {
      const std::string label = h.value("candidate_label", "");
      failing[label];
      if (h.value("failing", false))
         failing[label].insert(h.value("path", ""));
   }
   return failing;
}

int CountPrefix(const std::set<std::string> &names, const std::string &prefix)
{
   int n = 0;
   for (const std::string &s : names)
      n += s.compare(0, prefix.size(), prefix) == 0;
   return n;
}

} // namespace

void test_calibration()
{
   TH1::AddDirectory(kFALSE);
   TRandom3 rnd(20270102);

   // The core: each test's false alarms per kind and statistics, and pooled.
   const int stats[][2] = {{10000, 2000}, {2000, 10000}, {10000, 10000}};
   int pooledKs = 0, pooledChi2 = 0, pooledN = 0;
   for (int dim = 1; dim <= 2; ++dim)
      for (const auto &s : stats) {
         const TRates r = CoreRates(dim, s[0], s[1], 0, kCorePairs, rnd);
         std::cout << Form("core %d-D %d:%d: ks %d, chi2 %d, flagged %d of %d", dim, s[0], s[1], r.ks, r.chi2,
                           r.flagged, r.n)
                   << std::endl;
         // A pair is flagged by either test: at most twice the nominal rate.
         EXPECT_TRUE(r.flagged <= Most(2 * kAlpha, r.n));
         pooledKs += r.ks;
         pooledChi2 += r.chi2;
         pooledN += r.n;
      }
   // Pooled, each test at its nominal rate: chi2 from both sides (a test
   // that never flags is no calibrated test either); ROOT's Kolmogorov test
   // of binned contents is conservative, at most the nominal rate.
   const double mean = pooledN * kAlpha, sd = std::sqrt(pooledN * kAlpha * (1 - kAlpha));
   std::cout << Form("core pooled: ks %d, chi2 %d of %d (expected %.0f +- %.1f)", pooledKs, pooledChi2, pooledN, mean,
                     sd)
             << std::endl;
   EXPECT_TRUE(std::fabs(pooledChi2 - mean) <= 3 * sd);
   EXPECT_TRUE(pooledKs <= mean + 3 * sd);
   // Power: 0.2 sigma at 10,000 entries, against 10,000 and 2,000.
   for (int dim = 1; dim <= 2; ++dim)
      for (int cand : {10000, 2000}) {
         const TRates r = CoreRates(dim, 10000, cand, 0.2, kPairs, rnd);
         std::cout << Form("core %d-D shift 0.2 sigma, 10000:%d: flagged %d of %d", dim, cand, r.flagged, r.n)
                   << std::endl;
         EXPECT_TRUE(r.flagged >= 90);
      }

   // The procedures: runs a (10,000 entries), b (2,000), c (10,000), and
   // s (10,000, the "shift_" histograms shifted by 0.2 sigma).
   for (const char *d : {"a", "b", "c", "s"})
      gSystem->mkdir(d);
   WriteRun("a/run.root", 10000, 0, rnd);
   WriteRun("b/run.root", 2000, 0, rnd);
   WriteRun("c/run.root", 10000, 0, rnd);
   WriteRun("s/run.root", 10000, 0.2, rnd);

   struct TCall {
      const char *reference, *candidates; ///< the files DrawFList overlays, in order
   } calls[] = {{"a/run.root", "b/run.root;c/run.root;s/run.root"}, {"b/run.root", "a/run.root"}};
   for (const TCall &call : calls) {
      std::vector<std::string> runs{call.reference};
      for (const std::string &c : {std::string(call.candidates)})
         for (size_t b = 0; b <= c.size();) {
            const size_t e = std::min(c.find(';', b), c.size());
            runs.push_back(c.substr(b, e - b));
            b = e + 1;
         }
      std::vector<TFile *> open;
      for (const std::string &r : runs)
         open.push_back(TFile::Open(r.c_str()));
      dltest::Capture([] { DrawFList("^(cal|shift)", "calibration", 0, 0); });
      const auto drawn = FlaggedByDrawFList();
      for (TFile *f : open)
         delete f;

      EXPECT_EQ(CompareRuns(call.reference, call.candidates, "--no-pages --tests ks,chi2 --json cal.json"), 1);
      const auto command = FailingByCommand("cal.json");
      EXPECT_EQ(drawn.size(), runs.size() - 1);
      for (size_t c = 1; c < runs.size(); ++c) {
         const std::string label = runs[c].substr(0, runs[c].find('/'));
         const auto d = drawn.find(label), m = command.find(label);
         EXPECT_TRUE(d != drawn.end() && m != command.end());
         if (d == drawn.end() || m == command.end()) {
            std::cerr << "no results for " << label << ":";
            for (const auto &x : drawn)
               std::cerr << " drawn " << x.first;
            for (const auto &x : command)
               std::cerr << " command " << x.first;
            std::cerr << std::endl;
            continue;
         }
         // The same tests on the same stored histograms: the same names.
         EXPECT_TRUE(d->second == m->second);
         const bool shifted = label == "s";
         for (const char *kind : {"cal1_", "cal2_"}) {
            const int n = CountPrefix(d->second, kind);
            std::cout << Form("DrawFList %s %s against %s: %d of %d flagged (the command: %d)", kind, label.c_str(),
                              call.reference, n, kPairs, CountPrefix(m->second, kind))
                      << std::endl;
            EXPECT_TRUE(n <= Most(2 * kAlpha, kPairs));
         }
         const int n = CountPrefix(d->second, "shift_");
         std::cout << Form("DrawFList shift_ %s against %s: %d of %d flagged", label.c_str(), call.reference, n, kPairs)
                   << std::endl;
         EXPECT_TRUE(shifted ? n >= 90 : n <= Most(2 * kAlpha, kPairs));
      }
   }
   dltest::Finish("test_calibration");
}
