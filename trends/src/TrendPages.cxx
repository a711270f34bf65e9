/*
 * Turns a settled trend table into a folder of HTML pages: one canvas page per histogram folder
 * with a pad per series, then trends.html and the page index. WriteTrendPages first runs the
 * comparisons of failing runs, because the click script handed to the pages names them. It then
 * draws and publishes page by page, while a TTrendExtras object supplies badge and script and
 * collects the pads' links and pictures. Those two maps are keyed by the address of a series and
 * feed the summary page at the end, so the table's series must not move in between.
 */
#include "../inc/TrendPages.h"
#include "../inc/TrendSummaryPage.h"
#include "../inc/TrendWriters.h"

#include "../../comparison/inc/CompareRunsProcedure.h"
#include "../../comparison/inc/HistogramWalk.h"
#include "../../comparison/inc/TextEscapes.h"
#include "../../plotting/inc/CanvasGrid.h"
#include "../../common/inc/FileWriter.h"
#include "../../common/inc/HtmlText.h"
#include "../../publishing/inc/PageIndex.h"
#include "../../publishing/inc/PagePublisher.h"
#include "../../publishing/inc/PublishExtras.h"

#include "TAxis.h"
#include "TCanvas.h"
#include "TDirectory.h"
#include "TError.h"
#include "TGraphErrors.h"
#include "TMath.h"
#include "TROOT.h"
#include "TSystem.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>

namespace TrendLib {

namespace {

// "dir/sub/h" gives "h", a path without a slash comes back whole, and one ending in a slash gives
// an empty string.
std::string LastPart(const std::string &path)
{
   const size_t slash = path.rfind('/');
   return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Draws one series into the current pad: the band as a shaded polygon
/// (its graph's axes are the pad's: runs on x, the values' range on y), the
/// points in one graph and each failing point in a red graph of its own,
/// named by its run and value, which its hover shows.
void DrawSeries(const TTrendTable &t, const TSeries &s)
{
   // The range starts inverted, so a series with no finite value and no finite band limit still
   // has lo > hi after both passes and can be recognised below.
   double lo = HUGE_VAL, hi = -HUGE_VAL;
   for (size_t r = 0; r < s.value.size(); ++r)
      if (std::isfinite(s.value[r])) {
         // A NaN error would spoil the sums below, so a point without a finite error counts with
         // its value alone.
         const double e = std::isfinite(s.error[r]) ? s.error[r] : 0;
         lo = std::min(lo, s.value[r] - e);
         hi = std::max(hi, s.value[r] + e);
      }
   if (s.band.defined) {
      if (std::isfinite(s.band.low))
         lo = std::min(lo, s.band.low);
      if (std::isfinite(s.band.high))
         hi = std::max(hi, s.band.high);
   }
   // Nothing finite was found: any valid range will do, and 0 to 1 lets the empty pad still show
   // its axes.
   if (!(lo <= hi)) {
      lo = 0;
      hi = 1;
   }
   // Values from 10 to 20 get a margin of 0.8 on both sides. A flat series has no span to scale,
   // so it takes 1% of its magnitude (0.5 at a value of 50), and at least 1e-9 so that the axis
   // never has zero height.
   const double margin = hi > lo ? 0.08 * (hi - lo) : std::max(std::fabs(hi) * 0.01, 1e-9);
   // Needs at least one run, and runs sorted by number: the first and last are taken as the ends
   // of the x axis. With a single run the margin below becomes 1, or the axis would have no width.
   const double x0 = double(t.runs.front().number), x1 = double(t.runs.back().number);
   const double xm = x1 > x0 ? 0.03 * (x1 - x0) : 1;
   // The band is cut to the visible range. This also makes a one-sided band drawable: a lower
   // limit of minus infinity becomes lo - margin, a finite corner for the polygon.
   const double b0 = s.band.defined ? std::max(s.band.low, lo - margin) : lo - margin;
   const double b1 = s.band.defined ? std::min(s.band.high, hi + margin) : lo - margin;
   // Without a band the polygon has no height: it only gives the axes.
   TGraph *band = new TGraph(4);
   band->SetPoint(0, x0 - xm, b0);
   band->SetPoint(1, x1 + xm, b0);
   band->SetPoint(2, x1 + xm, b1);
   band->SetPoint(3, x0 - xm, b1);
   band->SetName((LastPart(s.path) + "_" + s.quantity).c_str());
   std::string title = s.path + " " + s.quantity;
   if (s.failing)
      title += ": " + std::to_string(s.failing) + " run" + (s.failing > 1 ? "s" : "") + " out of band";
   else if (!s.band.defined)
      title += " (no band)";
   band->SetTitle((title + ";run;" + s.quantity).c_str());
   band->SetFillColor(kGreen - 10);
   band->SetLineColor(kGreen - 10);
   // With kCanDelete the pad owns the graph and frees it when it is cleared or deleted; nothing
   // here keeps the pointer for a later delete.
   band->SetBit(kCanDelete);
   // Option "A" sets up the pad's axes, so the polygon has to be drawn first: the point graphs use
   // "P" alone and land in its frame, on top of the shading.
   band->Draw("AF");
   // A graph's own axis range is wider than its points by default; these limits end the axis
   // exactly at the polygon's edges.
   band->GetXaxis()->SetLimits(x0 - xm, x1 + xm);
   // Large run numbers stay readable as whole numbers instead of being shown with a power of ten.
   band->GetXaxis()->SetNoExponent();
   band->SetMinimum(lo - margin);
   band->SetMaximum(hi + margin);
   TGraphErrors *g = new TGraphErrors();
   g->SetName("runs");
   g->SetTitle(s.path.c_str());
   g->SetMarkerStyle(20);
   g->SetMarkerSize(0.6);
   g->SetBit(kCanDelete);
   for (size_t r = 0; r < s.value.size(); ++r) {
      if (!std::isfinite(s.value[r]))
         continue; // missing and NaN values are gaps
      // value, error and point are parallel columns indexed by the run's position in t.runs, so r
      // also finds the label and the number.
      if (s.point[r] == EPoint::kFail) {
         TGraphErrors *f = new TGraphErrors(1);
         f->SetName((t.runs[r].label + ": " + Num(s.value[r])).c_str());
         f->SetTitle(t.runs[r].label.c_str());
         f->SetPoint(0, double(t.runs[r].number), s.value[r]);
         f->SetPointError(0, 0, std::isfinite(s.error[r]) ? s.error[r] : 0);
         f->SetMarkerStyle(20);
         f->SetMarkerColor(kRed);
         f->SetLineColor(kRed);
         f->SetBit(kCanDelete);
         f->Draw("P");
         continue;
      }
      // The index is the graph's own count, not r, since gaps and failing runs take no place in
      // this graph.
      const int n = g->GetN();
      g->SetPoint(n, double(t.runs[r].number), s.value[r]);
      g->SetPointError(n, 0, std::isfinite(s.error[r]) ? s.error[r] : 0);
   }
   // An undrawn graph belongs to no pad, so when every finite point failed, or there was none, it
   // has to be deleted here.
   if (g->GetN())
      g->Draw("P");
   else
      delete g;
}

/// Per page its badge (how many series have runs out of band); per pad its
/// picture and place, which trends.html links.
class TTrendExtras : public DrawListLib::TPublishExtras {
public:
   // Matches pads to series by position: the i-th sub-pad in the canvas's list gets pads[i], the
   // same order in which WriteTrendPages filled the cells. Five series make a 3 by 2 grid, whose
   // sixth pad finds no series left and stays out of the map.
   TTrendExtras(const TTrendTable &t, const std::vector<const TSeries *> &pads, TCanvas *c,
                std::map<const TSeries *, std::string> &where, const std::string &script)
      : fTable(t), fWhere(where), fScript(script)
   {
      Int_t i = 0;
      TIter next(c->GetListOfPrimitives());
      while (TObject *obj = next())
         if (obj->InheritsFrom(TVirtualPad::Class()) && i < Int_t(pads.size()))
            fSeriesOf[static_cast<TVirtualPad *>(obj)] = pads[i++];
   }
   // Notes the pad's number and picture under its series. A pad that is not in the map, such as a
   // spare grid cell, is left alone. The failing count grows here, and ForPage reads it, so the
   // badge is complete only after the pads have been visited.
   void ForPad(TVirtualPad *pad, Int_t number, DrawListLib::TPadExtras &extras) override
   {
      auto it = fSeriesOf.find(pad);
      if (it == fSeriesOf.end())
         return;
      const TSeries &s = *it->second;
      fNumbers.emplace_back(&s, number);
      fPictures[&s] = extras.picture.Data();
      fFailing += s.failing > 0;
   }
   void ForPage(TVirtualPad *, DrawListLib::TPageExtras &extras) override
   {
      // Two failing series on a page of five give "2 of 5 out of band". The count is of series,
      // however many runs failed in them.
      extras.badge = TString::Format("%d of %zu out of band", fFailing, fSeriesOf.size());
      extras.weight = fFailing;
      extras.summary = "trends.html";
      extras.script = fScript;
   }
   // The links wait until the page's file name is given. Pad 3 of a page becomes the escaped page
   // name followed by "#pad3"; the name is escaped because page names contain spaces.
   void Published(const TString &, const TString &page) override
   {
      for (auto &n : fNumbers)
         fWhere[n.first] = DrawListLib::UrlEscapeSegment(page.Data()).Data() + std::string("#pad") + std::to_string(n.second);
   }
   /// Each series' pad picture, relative to the folder.
   std::map<const TSeries *, std::string> fPictures;

private:
   const TTrendTable &fTable;
   // Owned by WriteTrendPages, so the links survive this object, which lives for one page only.
   // The script and the table are references too and must outlive it.
   std::map<const TSeries *, std::string> &fWhere;
   const std::string &fScript;
   std::map<TVirtualPad *, const TSeries *> fSeriesOf;
   std::vector<std::pair<const TSeries *, Int_t>> fNumbers;
   int fFailing = 0;
};

/// Sets the number of picture workers while it lives.
class TWorkersScope {
public:
   // Zero or a negative number leaves the environment untouched, and the destructor then has
   // nothing to restore.
   explicit TWorkersScope(int workers)
   {
      if (workers <= 0)
         return;
      // The text is copied into fOld before setenv runs, because the pointer from getenv may
      // become invalid once the variable changes.
      const char *old = std::getenv("QTROOTGUI_WORKERS");
      fHad = old != nullptr;
      if (old)
         fOld = old;
      setenv("QTROOTGUI_WORKERS", std::to_string(workers).c_str(), 1);
      fSet = true;
   }
   // A variable that was unset before is removed again rather than set to an empty string; fHad
   // keeps the two cases apart.
   ~TWorkersScope()
   {
      if (fSet && fHad)
         setenv("QTROOTGUI_WORKERS", fOld.c_str(), 1);
      else if (fSet)
         unsetenv("QTROOTGUI_WORKERS");
   }

private:
   bool fSet = false, fHad = false;
   std::string fOld;
};

/// The comparisons of the worst failing runs against the reference, in
/// compare-run-N/ of the folder; the link of each run compared.
std::map<int, std::string> CompareFailingRuns(const TTrendTable &t, const std::string &slashed)
{
   // Keyed by the run's index in t.runs, not by its number. The summary page looks runs up by the
   // same index.
   std::map<int, std::string> links;
   const std::string &reference = t.runs[t.reference].location;
   for (const TFailure &f : t.FailuresWorstFirst()) {
      // A run can fail in many series but needs one comparison, and since failures come worst
      // first it is picked at its worst one. The reference would only be compared with itself.
      if (links.count(f.run) || f.run == t.reference || !t.runErrors[f.run].empty())
         continue;
      // The limit counts comparisons that were written, not those tried.
      if (int(links.size()) >= kLinkedComparisons)
         break;
      const std::string sub = "compare-run-" + std::to_string(t.runs[f.run].number);
      const std::string opts = "--out\n" + slashed + sub + "\n--tests\nks,chi2,norm\n";
      // Its console lines stay out of the trend's; its status is no trend's verdict.
      std::cout.setstate(std::ios::failbit);
      CompareRunsLib::RunCompareRuns(reference.c_str(), t.runs[f.run].location.c_str(), opts.c_str());
      // Lifts the failbit again; without it the later console text of the trend would be dropped
      // silently.
      std::cout.clear();
      // A comparison that could not be written is not linked.
      if (!gSystem->AccessPathName((slashed + sub + "/compare.html").c_str()))
         links[f.run] = sub + "/compare.html";
   }
   return links;
}

/// The script of the trend's pages: every run's path by its number, the
/// comparisons made, then trend-click.js, which opens them on a click.
std::string ClickScript(const TTrendTable &t, const std::string &folder, const std::map<int, std::string> &links)
{
   using CompareRunsLib::JsonQuoted;
   std::string paths, compared;
   for (size_t r = 0; r < t.runs.size(); ++r) {
      // JSON object keys must be strings, so the run number is quoted. Run 412 becomes "412",
      // followed by its quoted path.
      const std::string number = JsonQuoted(std::to_string(t.runs[r].number));
      paths += (paths.empty() ? "" : ",") + number + ":" + JsonQuoted(t.runs[r].location);
      auto l = links.find(int(r));
      if (l != links.end())
         compared += (compared.empty() ? "" : ",") + number + ":" + JsonQuoted(l->second);
   }
   return "window.drawListTrendRuns = {\"reference\":" + JsonQuoted(t.runs[t.reference].location) +
          ",\"folder\":" + JsonQuoted(folder) + ",\"paths\":{" + paths + "},\"compared\":{" + compared + "}};\n" +
          TrendAsset("trend-click.js");
}

} // namespace

// Writes everything into the folder out, creating it if needed, and returns false when the folder,
// trends.html or the index cannot be written. The table must hold at least one run and already be
// settled, since bands and verdicts are drawn as they stand.
bool WriteTrendPages(const TTrendTable &table, const std::string &out, int jobs)
{
   std::string folder = out.empty() ? "." : out;
   // AccessPathName returns true when the path can NOT be accessed, so mkdir runs only for a
   // missing folder; kTRUE makes the parent folders too.
   if (gSystem->AccessPathName(folder.c_str()) && gSystem->mkdir(folder.c_str(), kTRUE) != 0) {
      Error("TrendRuns", "cannot make the folder %s", folder.c_str());
      return false;
   }
   const std::string slashed = folder.back() == '/' ? folder : folder + "/";
   // Keeps the pages in the order first met in the table; the map alone would sort them by name.
   std::vector<std::string> order;
   std::map<std::string, std::vector<const TSeries *>> byPage;
   for (const TSeries &s : table.series) {
      const std::string f = CompareRunsLib::FolderOf(s.path);
      const std::string name = "trend " + (f.empty() ? std::string("(top)") : f);
      if (!byPage.count(name))
         order.push_back(name);
      // Pointers into table.series are stable here because the table is const and its vector is
      // not resized.
      byPage[name].push_back(&s);
   }
   std::map<const TSeries *, std::string> where;
   std::map<const TSeries *, std::string> pictures;
   // Made first, so that the pads link only the comparisons in place.
   const std::map<int, std::string> comparisons = CompareFailingRuns(table, slashed);
   const std::string script = ClickScript(table, folder, comparisons);
   TWorkersScope scope(jobs);
   // Batch mode keeps ROOT from opening a window for each canvas. The caller's setting is put back
   // after the loop.
   const Bool_t batch = gROOT->IsBatch();
   gROOT->SetBatch(kTRUE);
   {
      // Restores the caller's current ROOT directory when the block ends.
      TDirectory::TContext keepDirectory;
      for (const std::string &name : order) {
         const std::vector<const TSeries *> &pads = byPage[name];
         const Int_t n = Int_t(pads.size());
         // A nearly square grid, wider than high: 7 series give ny = 2 and nx = (7 + 1) / 2 = 4,
         // so 8 cells. Rounding nx up guarantees a cell for every series.
         const Int_t ny = TMath::Max(1, Int_t(TMath::Sqrt(Double_t(n))));
         const Int_t nx = (n + ny - 1) / ny;
         TCanvas *c = DrawListLib::MakeGridCanvas(name.c_str(), nx, ny);
         for (Int_t i = 0; i < n; ++i)
            if (DrawListLib::EnterPad(c, i, kFALSE))
               DrawSeries(table, *pads[i]);
         c->cd();
         {
            // The inner block ends before the canvas is deleted: the scope goes first, then the
            // extras, whose map holds pointers to the canvas's pads.
            TTrendExtras extras(table, pads, c, where, script);
            DrawListLib::TPublishExtrasScope installed(&extras);
            DrawListLib::PublishPage(c, 900, 600, slashed.c_str());
            pictures.insert(extras.fPictures.begin(), extras.fPictures.end());
         }
         // Takes the pads with it, and their graphs through kCanDelete, so only one page's canvas
         // made here is in memory at a time.
         delete c;
      }
   }
   gROOT->SetBatch(batch);
   std::vector<TSummaryEntry> entries;
   // Every series gets an entry, also one whose pad was not published; its link or picture then
   // stays empty and the summary shows plain text.
   for (const TSeries &s : table.series) {
      TSummaryEntry e;
      e.series = &s;
      auto w = where.find(&s);
      if (w != where.end())
         e.link = w->second;
      auto p = pictures.find(&s);
      if (p != pictures.end())
         e.picture = p->second;
      entries.push_back(e);
   }
   // The index is updated only after trends.html has been written.
   if (!DrawListLib::WriteFileReplacing((slashed + "trends.html").c_str(), MakeTrendSummaryPage(table, entries, comparisons), "TrendRuns"))
      return false;
   return DrawListLib::UpdatePageIndex(slashed.c_str());
}

} // namespace TrendLib
