// compare.html of 600 compared histograms (6 pages of 100 pads, two runs
// each), written by the summary's own writer from records made here, for the
// check of rows built as they come into view. expected.json: the rows'
// names and flags in the order the summary lists them (worst first).
#include "../../comparison/inc/ComparisonSummary.h"
#include "../../common/inc/FileWriter.h"
#include "../harness/JsonText.h"

#include "TRandom3.h"

#include <algorithm>
#include <fstream>
#include <sstream>

using dltest::Quoted;

void summary_rows_fixture()
{
   TRandom3 rnd(17);
   std::vector<DrawListLib::TPageComparisons> pages(6);
   std::vector<std::pair<double, std::pair<std::string, bool>>> order;
   for (int p = 0; p < 6; ++p) {
      pages[p].page = TString::Format("page%d.html", p);
      pages[p].canvas = TString::Format("page%d", p);
      for (int n = 1; n <= 100; ++n) {
         DrawListLib::TPadComparison pad;
         pad.pad = n;
         pad.name = TString::Format("%s_%d_%03d", n % 4 ? "Wide" : "Narrow", p, n);
         pad.picture = TString::Format("page%d.files/gen000000/pad%d.png", p, n);
         DrawListLib::TFileComparison ref, other;
         ref.label = "run1";
         other.label = "run2";
         ref.histogram = other.histogram = pad.name;
         ref.entries = other.entries = 1000;
         other.state = DrawListLib::TFileComparison::kTested;
         // Distinct probabilities: one order, worst first.
         other.ks = other.chi2 = (p * 100 + n) * 1e-4 * (1 + rnd.Rndm());
         pad.files = {ref, other};
         pages[p].pads.push_back(pad);
         order.push_back({pad.Worst(), {pad.name.Data(), pad.Flagged()}});
      }
   }
   DrawListLib::WriteFileReplacing("compare.html", DrawListLib::MakeSummaryPage(pages), "summary_rows_fixture");
   std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
   std::ostringstream json;
   json << "{\"rows\":[";
   for (size_t i = 0; i < order.size(); ++i)
      json << (i ? "," : "") << "[" << Quoted(order[i].second.first.c_str()) << "," << (order[i].second.second ? "true" : "false") << "]";
   json << "]}";
   std::ofstream("expected.json") << json.str() << "\n";
}
