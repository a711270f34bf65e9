#include "../inc/ComparisonPages.h"
#include "../inc/HistogramWalk.h"
#include "../inc/RunSummaryPage.h"

#include "../../plotting/inc/CanvasGrid.h"
#include "../../plotting/inc/SessionEnd.h"
#include "../inc/FileColours.h"
#include "../inc/RatioView.h"
#include "../../common/inc/FileWriter.h"
#include "../../publishing/inc/PageIndex.h"
#include "../../publishing/inc/PagePublisher.h"
#include "../../publishing/inc/PublishExtras.h"

#include "TCanvas.h"
#include "TDirectory.h"
#include "TError.h"
#include "TH1.h"
#include "THStack.h"
#include "TLegend.h"
#include "TMath.h"
#include "TROOT.h"
#include "TSystem.h"

#include <cstdlib>
#include <map>

namespace CompareRunsLib {

namespace {

/// The runs' labels in the legends and captions: DrawFList's labels of the runs.
std::vector<std::string> RunLabels(const TComparisonReport &report)
{
   std::vector<std::string> labels;
   for (int i = 0; i <= int(report.candidates.size()); ++i)
      labels.push_back(report.RunLabel(i));
   return labels;
}

std::string LastPart(const std::string &path)
{
   const size_t slash = path.rfind('/');
   return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Overlays the set's histograms in the current pad as DrawFList does: run
/// index l in DrawFList's colour of file l (FileColor), all in one "nostack" stack under a legend of the
/// runs. The contents are drawn as stored, unscaled, so that a change of the
/// integral shows in the overlay and in the ratio view.
void DrawSetPad(const THistogramSet &set, const std::vector<std::string> &labels)
{
   std::vector<TH1 *> hists{set.reference};
   hists.insert(hists.end(), set.candidates.begin(), set.candidates.end());
   const Int_t nRuns = Int_t(hists.size());
   TLegend *leg = new TLegend(0.66, 0.1, 0.98, 0.1 + 0.05 * nRuns, "", "brNDC");
   leg->SetBit(kCanDelete);
   THStack *stack = nullptr;
   bool drawn = false;
   for (Int_t l = 0; l < nRuns; ++l) {
      TH1 *h = hists[l];
      if (!h)
         continue;
      h->SetMarkerStyle(20);
      h->SetMarkerColor(DrawListLib::FileColor(l));
      h->SetLineColor(DrawListLib::FileColor(l));
      h->SetStats(kFALSE);
      leg->AddEntry(h, labels[l].c_str(), "lpf");
      // THStack refuses 3-D histograms: such a pad shows the first one plainly.
      if (h->GetDimension() > 2) {
         if (!drawn)
            h->Draw("");
         drawn = true;
         continue;
      }
      if (!stack) {
         stack = new THStack(LastPart(set.inFile).c_str(), h->GetTitle());
         stack->SetBit(kCanDelete);
      }
      stack->Add(h, "");
   }
   if (stack)
      stack->Draw("nostack");
   leg->Draw("");
}

std::string CaptionVerdict(const THistogramRow &row)
{
   if (row.status == ERowStatus::kPass) {
      std::string s = "pass";
      for (const TTestResult &t : row.tests)
         s += TString::Format(", %s %.3g", TestName(t.test), t.metric).Data();
      return s;
   }
   return std::string(row.failing ? "FAIL " : "") + row.Why();
}

/// What the page engine shows with each pad: a caption row per run with its
/// verdict, the ratio view; the page's badge. The page and pad of each row
/// are noted once the page is in place.
class TRunExtras : public DrawListLib::TPublishExtras {
public:
   TRunExtras(TComparisonReport &report, const std::vector<const THistogramSet *> &pads, TCanvas *c,
              bool linkSummary)
      : fReport(report), fLabels(RunLabels(report)), fLinkSummary(linkSummary)
   {
      // Pad i+1 shows set i; the canvas's pads are walked once, not per pad.
      Int_t i = 0;
      TIter next(c->GetListOfPrimitives());
      while (TObject *obj = next())
         if (obj->InheritsFrom(TVirtualPad::Class()) && i < Int_t(pads.size()))
            fSetOfPad[static_cast<TVirtualPad *>(obj)] = pads[i++];
   }

   void ForPad(TVirtualPad *pad, Int_t number, DrawListLib::TPadExtras &extras) override
   {
      const THistogramSet *set = SetOf(pad);
      if (!set)
         return;
      fNumbers.emplace_back(set, number);
      DrawListLib::TFileRow ref;
      ref.label = fLabels[0].c_str();
      ref.histogram = set->inFile.c_str();
      ref.entries = set->reference ? set->reference->GetEntries() : 0;
      ref.verdict = set->reference ? "reference" : "missing in reference";
      extras.files.push_back(ref);
      for (size_t c = 0; c < set->candidates.size(); ++c) {
         if (set->rows[c] < 0)
            continue;
         const THistogramRow &row = fReport.rows[set->rows[c]];
         DrawListLib::TFileRow r;
         r.label = fLabels[c + 1].c_str();
         r.histogram = set->inFile.c_str();
         r.entries = set->candidates[c] ? set->candidates[c]->GetEntries() : 0;
         r.verdict = CaptionVerdict(row).c_str();
         extras.files.push_back(r);
         fFailing += row.failing;
         ++fRows;
      }
      if (set->reference)
         extras.ratioJson = DrawListLib::RatioJson(pad);
      extras.ratioOption = "nostack,e";
   }

   void ForPage(TVirtualPad *, DrawListLib::TPageExtras &extras) override
   {
      extras.badge = TString::Format("%d of %d fail", fFailing, fRows);
      extras.weight = fFailing;
      if (fLinkSummary)
         extras.summary = "compare.html";
   }

   void Published(const TString &, const TString &page) override
   {
      fPublished = true;
      for (auto &n : fNumbers)
         for (int row : n.first->rows)
            if (row >= 0) {
               fReport.rows[row].page = page.Data();
               fReport.rows[row].pad = n.second;
            }
   }

   /// Whether the page was put in place.
   bool WasPublished() const { return fPublished; }

private:
   const THistogramSet *SetOf(TVirtualPad *pad) const
   {
      auto it = fSetOfPad.find(pad);
      return it == fSetOfPad.end() ? nullptr : it->second;
   }

   TComparisonReport &fReport;
   std::map<TVirtualPad *, const THistogramSet *> fSetOfPad;
   std::vector<std::string> fLabels;
   std::vector<std::pair<const THistogramSet *, Int_t>> fNumbers;
   int fFailing = 0, fRows = 0;
   bool fLinkSummary = true, fPublished = false;
};

/// Sets the number of picture workers while it lives.
class TWorkersScope {
public:
   explicit TWorkersScope(int workers)
   {
      if (workers <= 0)
         return;
      const char *old = std::getenv("QTROOTGUI_WORKERS");
      fHad = old != nullptr;
      if (old)
         fOld = old;
      setenv("QTROOTGUI_WORKERS", std::to_string(workers).c_str(), 1);
      fSet = true;
   }
   ~TWorkersScope()
   {
      if (!fSet)
         return;
      if (fHad)
         setenv("QTROOTGUI_WORKERS", fOld.c_str(), 1);
      else
         unsetenv("QTROOTGUI_WORKERS");
   }

private:
   bool fSet = false, fHad = false;
   std::string fOld;
};

} // namespace

std::string PageCanvasName(const std::string &file, const std::string &folder)
{
   const std::string inFile = folder.empty() ? "(top)" : folder;
   return file.empty() ? inFile : file + ":" + inFile;
}

bool WriteComparisonPages(TComparisonReport &report, const std::vector<THistogramSet> &sets, int workers,
                          const TReportFolder &folder)
{
   const std::string slashed = report.folder.back() == '/' ? report.folder : report.folder + "/";
   const std::string summary = slashed + "compare.html";
   // The summary first, without the pages' links: the pages link to it only
   // when it could be written.
   const bool summaryWritten =
      DrawListLib::WriteFileReplacing(summary.c_str(), MakeRunSummaryPage(report), "CompareRuns");
   // Pages in the order their folders are first met.
   std::vector<std::string> order;
   std::map<std::string, std::vector<const THistogramSet *>> byPage;
   for (const THistogramSet &s : sets) {
      const std::string name = PageCanvasName(s.file, FolderOf(s.inFile));
      if (!byPage.count(name))
         order.push_back(name);
      byPage[name].push_back(&s);
   }
   TWorkersScope scope(workers);
   const std::vector<std::string> labels = RunLabels(report);
   const Bool_t batch = gROOT->IsBatch();
   gROOT->SetBatch(kTRUE);
   TDirectory::TContext keepDirectory;
   bool published = true;
   for (const std::string &name : order) {
      const std::vector<const THistogramSet *> &pads = byPage[name];
      const Int_t n = Int_t(pads.size());
      const Int_t ny = TMath::Max(1, Int_t(TMath::Sqrt(Double_t(n))));
      const Int_t nx = (n + ny - 1) / ny;
      TCanvas *c = DrawListLib::MakeGridCanvas(name.c_str(), nx, ny);
      for (Int_t i = 0; i < n; ++i)
         if (DrawListLib::EnterPad(c, i, kFALSE))
            DrawSetPad(*pads[i], labels);
      c->cd();
      {
         TRunExtras extras(report, pads, c, summaryWritten);
         DrawListLib::TPublishExtrasScope installed(&extras);
         DrawListLib::PublishPage(c, 900, 600, slashed.c_str());
         published = published && extras.WasPublished();
      }
      DrawListLib::DeleteUnheldCanvas(c);
   }
   gROOT->SetBatch(batch);
   std::string error;
   if (!folder.Unchanged(error)) {
      Error("CompareRuns", "%s", error.c_str());
      return false;
   }
   // Now with every row's link to its page and pad.
   const bool linked =
      summaryWritten && DrawListLib::WriteFileReplacing(summary.c_str(), MakeRunSummaryPage(report), "CompareRuns");
   // Pages were published before compare.html had its links: the index now sees it.
   const bool indexed = DrawListLib::UpdatePageIndex(slashed.c_str());
   return published && linked && indexed;
}

} // namespace CompareRunsLib
