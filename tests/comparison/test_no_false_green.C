// No false green, through CompareRuns as the command calls it: a NaN bin on
// one side, a change in the flow bins alone, a renamed bin label and a tree
// in place of a histogram each fail under the default tests, with the JSON
// written; an unreadable file of a folder run is a row of its own, the rest
// is compared and the run ends with 2, every report written; names cannot
// forge a console line, and any bytes leave JSON, JUnit and Markdown valid,
// replaced alike; the runs take DrawFList's colours (ten visible ones) and
// labels; and on a mixed pair DrawFList's compare.html and the command's
// shape tests flag the same histograms.
#include "../harness/TestHarness.h"

#include "../../comparison/inc/FileColours.h"
#include "../../macros/DrawList.h"

#include "TColor.h"
#include "TFile.h"
#include "TH1D.h"
#include "TROOT.h"
#include "TRandom3.h"
#include "TTree.h"
#include "TXMLEngine.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>

Int_t CompareRuns(const char *reference, const char *candidates, const char *options);

using namespace dltest;

namespace {

TH1D *Gaus(const char *name, int n, double mean, unsigned seed)
{
   TH1D *h = new TH1D(name, name, 50, -5, 5);
   TRandom3 rnd(seed);
   for (int i = 0; i < n; ++i)
      h->Fill(rnd.Gaus(mean, 1));
   return h;
}

/// The mixed pair: the same, a shift, a change of scale, and the planted
/// faults. `cand` plants them; `tree` puts a tree where hTree is.
void WriteMixed(const char *path, bool cand, bool tree)
{
   TFile f(path, "RECREATE");
   Gaus("hSame", 5000, 0, 1)->SetDirectory(&f);
   Gaus("hShift", 5000, cand ? 0.3 : 0, cand ? 2 : 3)->SetDirectory(&f);
   TH1D *scale = Gaus("hScale", 5000, 0, 4);
   if (cand)
      scale->Scale(1.2);
   scale->SetDirectory(&f);
   TH1D *nan = Gaus("hNaN", 5000, 0, 5);
   if (cand)
      nan->SetBinContent(25, std::numeric_limits<double>::quiet_NaN());
   nan->SetDirectory(&f);
   // A real file's way: every entry beyond the axis, the candidate's 10% more.
   TH1D *flow = new TH1D("hFlow", "flows only", 10, 0, 1);
   flow->SetBinContent(0, cand ? 1100 : 1000);
   flow->SetBinContent(11, cand ? 550 : 500);
   flow->SetEntries(cand ? 1650 : 1500);
   flow->SetDirectory(&f);
   TH1D *label = new TH1D("hLabel", "states", 3, 0, 3);
   const char *names[] = {"ok", "warn", cand ? "fatal" : "bad"};
   for (int b = 0; b < 3; ++b) {
      label->GetXaxis()->SetBinLabel(b + 1, names[b]);
      label->SetBinContent(b + 1, 100 * (b + 1));
   }
   label->SetDirectory(&f);
   if (tree) {
      TTree *t = new TTree("hTree", "a tree under a histogram's name");
      double x = 0;
      t->Branch("x", &x);
      t->Fill();
   } else {
      Gaus("hTree", 5000, 0, 6)->SetDirectory(&f);
   }
   f.Write();
}

nlohmann::json ReadJson(const std::string &path)
{
   return nlohmann::json::parse(ReadFile(path), nullptr, false);
}

/// path -> verdict and reason of the JSON's rows.
std::map<std::string, std::pair<std::string, std::string>> Rows(const nlohmann::json &j)
{
   std::map<std::string, std::pair<std::string, std::string>> rows;
   if (j.is_object() && j.contains("histograms"))
      for (const auto &h : j["histograms"])
         rows[h.value("path", "")] = {h.value("verdict", ""), h.value("reason", "")};
   return rows;
}

std::set<std::string> Failing(const nlohmann::json &j)
{
   std::set<std::string> out;
   if (j.is_object() && j.contains("histograms"))
      for (const auto &h : j["histograms"])
         if (h.value("failing", false))
            out.insert(h.value("path", ""));
   return out;
}

/// The names compare.html (DrawFList's summary) flags, from its table rows.
std::set<std::string> FlaggedInSummary(const std::string &html)
{
   std::set<std::string> names;
   const std::string key = "<tbody class=\"hist flagged\" data-name=\"";
   for (size_t at = html.find(key); at != std::string::npos; at = html.find(key, at + 1)) {
      const size_t b = at + key.size();
      names.insert(html.substr(b, html.find('"', b) - b));
   }
   return names;
}

/// The line colours of the runs' histograms a pad's live data holds (not of its ratio panel).
std::vector<int> HistogramColours(const nlohmann::json &obj)
{
   std::vector<int> colours;
   if (obj.is_object()) {
      const std::string type = obj.value("_typename", "");
      // The ratio panel beneath the overlay holds views of the runs, not the runs.
      const std::string name = obj.contains("fName") && obj["fName"].is_string() ? obj["fName"].get<std::string>() : "";
      if (type == "TPad" && name.size() >= 8 && name.compare(name.size() - 8, 8, "_derived") == 0)
         return colours;
      if (type.compare(0, 3, "TH1") == 0 && obj.contains("fLineColor"))
         colours.push_back(obj["fLineColor"].get<int>());
      for (const auto &v : obj)
         for (int c : HistogramColours(v))
            colours.push_back(c);
   } else if (obj.is_array()) {
      for (const auto &v : obj)
         for (int c : HistogramColours(v))
            colours.push_back(c);
   }
   return colours;
}

/// The first pad's data of the report's page of top-level histograms.
nlohmann::json FirstPad(const std::string &report)
{
   for (const std::string &gen : Listing(report + "/+28top+29.files")) {
      const std::string js = ReadFile(report + "/+28top+29.files/" + gen + "/pad1.js");
      const size_t eq = js.find("]={");
      if (eq != std::string::npos)
         return nlohmann::json::parse(js.substr(eq + 2, js.rfind('}') - eq - 1), nullptr, false);
   }
   return nlohmann::json();
}

} // namespace

static void FaultsFail()
{
   gSystem->mkdir("mixed/ref", kTRUE);
   gSystem->mkdir("mixed/cand", kTRUE);
   WriteMixed("mixed/ref/run.root", false, false);
   WriteMixed("mixed/cand/run.root", true, true);
   Int_t status = -1;
   const std::string console = Capture([&] {
      status = CompareRuns("mixed/ref/run.root", "mixed/cand/run.root", "--no-pages --json mixed.json");
   });
   EXPECT_EQ(status, 1);
   const nlohmann::json j = ReadJson("mixed.json");
   EXPECT_TRUE(j.is_object());
   auto rows = Rows(j);
   struct {
      const char *path, *verdict, *reason; ///< a part of the row's reason or of its console line
   } want[] = {
      {"hNaN", "fail", "NaN in bin 25"},
      {"hFlow", "fail", "norm"},
      {"hLabel", "other binning", "other labels: x axis bin 3 \"fatal\", reference \"bad\""},
      {"hTree", "fail", "not a histogram: TTree"},
      {"hShift", "fail", "ks"},
      {"hScale", "fail", "norm"},
      {"hSame", "pass", ""},
   };
   for (const auto &w : want) {
      EXPECT_EQ(rows[w.path].first, std::string(w.verdict));
      const bool named = Contains(rows[w.path].second, w.reason) || Contains(console, std::string("FAIL ") + w.path + ": ");
      EXPECT_TRUE(named && (std::string(w.verdict) == "pass" || Contains(console, std::string("FAIL ") + w.path + ":")));
   }
   EXPECT_TRUE(Contains(console, "FAIL hNaN: ks nan < 0.01 (NaN in bin 25"));
   EXPECT_TRUE(Contains(console, "FAIL hFlow: norm 0.1 > 0.05"));

   // The mixed pair through DrawFList and through the command's shape tests:
   // the same histograms (a tree is no histogram DrawFList draws).
   WriteMixed("mixed/cand/run.root", true, false);
   TFile *a = TFile::Open("mixed/ref/run.root"), *b = TFile::Open("mixed/cand/run.root");
   gSystem->mkdir("drawn");
   gSystem->ChangeDirectory("drawn");
   Capture([] { DrawFList("^h", "", 0, 0); });
   gSystem->ChangeDirectory("..");
   delete a;
   delete b;
   const std::set<std::string> drawn = FlaggedInSummary(ReadFile("drawn/compare.html"));
   Capture([&] {
      status = CompareRuns("mixed/ref/run.root", "mixed/cand/run.root", "--no-pages --tests ks,chi2 --json shape.json");
   });
   const std::set<std::string> command = Failing(ReadJson("shape.json"));
   std::string d, c;
   for (const std::string &s : drawn)
      d += s + " ";
   for (const std::string &s : command)
      c += s + " ";
   EXPECT_TEXT(d, "hLabel hNaN hShift ");
   EXPECT_TEXT(c, d);
}

static void UnreadableFileIsARow()
{
   gSystem->mkdir("folder/ref", kTRUE);
   gSystem->mkdir("folder/cand", kTRUE);
   for (const char *run : {"folder/ref", "folder/cand"}) {
      TFile f(Form("%s/good.root", run), "RECREATE");
      Gaus("h", 3000, 0, 1)->Write();
   }
   EXPECT_EQ(gSystem->CopyFile("folder/ref/good.root", "folder/ref/bad.root"), 0);
   const std::string whole = ReadFile("folder/ref/good.root");
   std::ofstream("folder/cand/bad.root", std::ios::binary) << whole.substr(0, whole.size() / 2);
   Int_t status = -1;
   const std::string console = Capture([&] {
      status = CompareRuns("folder/ref", "folder/cand",
                           "--out folder-report --json folder.json --junit folder.xml --markdown folder.md");
   });
   EXPECT_EQ(status, 2);
   const nlohmann::json j = ReadJson("folder.json");
   auto rows = Rows(j);
   EXPECT_EQ(rows["good.root:h"].first, std::string("pass"));
   EXPECT_TRUE(rows["bad.root"].first == "fail" && Contains(rows["bad.root"].second, "bad.root"));
   EXPECT_TRUE(Contains(console, "FAIL bad.root: "));
   EXPECT_TRUE(Contains(ReadFile("folder.xml"), "bad.root") && Contains(ReadFile("folder.md"), "bad.root"));
   EXPECT_TRUE(FileExists("folder-report/compare.html"));
}

static void NamesAreSafe()
{
   // A line end and a CI log's command, a bell, and bytes that are no UTF-8.
   const std::string forged = "x\n::error::forged\a", bad = std::string("bad\xff\xfe") + "\xc3";
   for (int run = 0; run < 2; ++run) {
      TFile f(run ? "names_new.root" : "names_ref.root", "RECREATE");
      Gaus(forged.c_str(), 4000, run * 0.5, 1)->Write();
      Gaus(bad.c_str(), 4000, run * 0.5, 2)->Write();
   }
   const std::string console = Capture([] {
      CompareRuns("names_ref.root", "names_new.root",
                  "--no-pages --json names.json --junit names.xml --markdown names.md");
   });
   for (const std::string &line : Lines(console))
      EXPECT_TRUE(line.compare(0, 2, "::") != 0 && line.find('\a') == std::string::npos);
   EXPECT_TRUE(Contains(console, "FAIL x\\n::error::forged\\x07: "));
   const std::string replaced = "bad\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";
   EXPECT_TRUE(Contains(console, "FAIL " + replaced + ": "));
   // JSON: strict UTF-8 (nlohmann refuses anything else), the same replacement.
   const nlohmann::json j = ReadJson("names.json");
   EXPECT_TRUE(j.is_object() && Rows(j).count(replaced) && Rows(j).count(forged));
   // JUnit: well-formed XML of valid UTF-8; Markdown: one cell per name.
   TXMLEngine xml;
   XMLDocPointer_t doc = xml.ParseFile("names.xml");
   EXPECT_TRUE(doc != nullptr);
   if (doc)
      xml.FreeDoc(doc);
   for (const char *file : {"names.xml", "names.md", "names.json"}) {
      const std::string text = ReadFile(file);
      EXPECT_TRUE(text.find('\xff') == std::string::npos && text.find('\a') == std::string::npos);
      EXPECT_TRUE(Contains(text, replaced));
   }
   EXPECT_TRUE(!Contains(ReadFile("names.md"), "\n::error::"));
}

static void ColoursAndLabels()
{
   // Ten runs, each tpc.root in a folder of its own.
   std::string candidates;
   for (int r = 1; r <= 10; ++r) {
      gSystem->mkdir(Form("run%d", r));
      TFile f(Form("run%d/tpc.root", r), "RECREATE");
      Gaus("h", 3000, 0.02 * r, r)->Write();
      if (r > 1)
         candidates += std::string(candidates.empty() ? "" : ";") + Form("run%d/tpc.root", r);
   }
   Capture([&] { CompareRuns("run1/tpc.root", "run2/tpc.root", "--json two.json"); });
   // Named by the runs' labels, not "compare-tpc-vs-tpc".
   EXPECT_TRUE(FileExists("compare-run1-vs-run2/compare.html"));
   EXPECT_TRUE(Contains(ReadFile("compare-run1-vs-run2/compare.html"), ">run2<"));
   EXPECT_EQ(ReadJson("two.json")["histograms"][0].value("candidate_label", ""), std::string("run2"));

   Capture([&] { CompareRuns("run1/tpc.root", candidates.c_str(), "--out ten"); });
   const nlohmann::json pad = FirstPad("ten");
   const std::vector<int> colours = HistogramColours(pad);
   EXPECT_EQ(colours.size(), size_t(10));
   EXPECT_EQ(std::set<int>(colours.begin(), colours.end()).size(), size_t(10));
   for (size_t l = 0; l < colours.size(); ++l) {
      EXPECT_EQ(colours[l], int(DrawListLib::FileColor(l)));
      TColor *c = gROOT->GetColor(colours[l]);
      // Visible on white: none white (ROOT's colour 10); its yellow, 5, is DrawFList's fifth.
      const double luminance = c ? 0.2126 * c->GetRed() + 0.7152 * c->GetGreen() + 0.0722 * c->GetBlue() : 1;
      EXPECT_TRUE(colours[l] != 10 && colours[l] != 0 && luminance < 0.95);
   }
   EXPECT_TRUE(Contains(pad.dump(), "\"run10\"") && Contains(pad.dump(), "\"run1\""));
}

void test_no_false_green()
{
   TH1::AddDirectory(kTRUE);
   FaultsFail();
   UnreadableFileIsARow();
   NamesAreSafe();
   ColoursAndLabels();
   Finish("test_no_false_green");
}
