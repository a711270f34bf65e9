#include "../inc/ComparisonPages.h"
#include "../inc/HistogramWalk.h"
#include "../inc/RunSummaryPage.h"

#include "../../plotting/inc/CanvasGrid.h"
#include "../../plotting/inc/SessionEnd.h"
#include "../inc/FileColours.h"
#include "../inc/RatioView.h"
#include "../../common/inc/FileWriter.h"
#include "../../publishing/inc/FileStem.h"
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
#include <algorithm>
#include <map>
#include <memory>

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
   // In the top right corner, at most a third of the pad high however many
   // runs: the line of a run gets a smaller share, never a pad above it.
   const Double_t height = TMath::Min(0.06 * nRuns, 0.33);
   TLegend *leg = new TLegend(0.62, 0.9 - height, 0.9, 0.9, "", "brNDC");
   leg->SetFillStyle(0);
   leg->SetBorderSize(0);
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
         // The default constructor enters no list of ROOT's clean-ups, which
         // every other deletion would walk (thousands of stacks a report).
         stack = new THStack();
         stack->SetNameTitle(LastPart(set.inFile).c_str(), h->GetTitle());
         stack->SetBit(kCanDelete);
      }
      stack->Add(h, "");
   }
   if (stack)
      stack->Draw("nostack");
   leg->Draw("");
}

/// A run's numbers in its caption row: entries, mean, RMS, integral, and the
/// factor that scales its integral to the reference's.
void Describe(const TH1 *h, const TH1 *reference, DrawListLib::TFileRow &row)
{
   if (!h)
      return;
   row.entries = h->GetEntries();
   row.mean = h->GetMean();
   row.rms = h->GetRMS();
   row.integral = h->Integral();
   row.scale = reference && row.integral != 0 ? reference->Integral() / row.integral : 0;
}

std::string CaptionVerdict(const THistogramRow &row)
{
   if (row.status == ERowStatus::kPass)
      return "pass";
   return std::string(row.failing ? "FAIL " : "") + row.Why();
}

/// What the page engine shows with each pad: a caption row per run with its
/// verdict, the ratio view; the page's badge. The page and pad of each row
/// are noted once the page is in place.
class TRunExtras : public DrawListLib::TPublishExtras {
public:
   TRunExtras(TComparisonReport &report, const std::vector<const THistogramSet *> &pads, TCanvas *c,
              const std::vector<DrawListLib::TPageLink> &links, bool linkSummary)
      : fReport(report), fLabels(RunLabels(report)), fLinks(links), fLinkSummary(linkSummary)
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
      fPictures.push_back(extras.picture.Data());
      TH1 *refHist = set->reference;
      DrawListLib::TFileRow ref;
      ref.label = fLabels[0].c_str();
      ref.histogram = set->inFile.c_str();
      ref.reference = kTRUE;
      Describe(refHist, refHist, ref);
      ref.verdict = refHist ? "reference" : "missing in reference";
      extras.files.push_back(ref);
      for (size_t c = 0; c < set->candidates.size(); ++c) {
         if (set->rows[c] < 0)
            continue;
         const THistogramRow &row = fReport.rows[set->rows[c]];
         DrawListLib::TFileRow r;
         r.label = fLabels[c + 1].c_str();
         r.histogram = set->inFile.c_str();
         Describe(set->candidates[c], refHist, r);
         // Every test's value, so that a histogram failing on one test
         // shows what the others found (a change of scale only: ks and chi2 pass).
         for (const TTestResult &t : row.tests) {
            DrawListLib::TTestCell cell;
            cell.name = TestName(t.test);
            cell.value = t.verdict == EVerdict::kUntestable ? TString("not testable")
                                                            : TString::Format("%.4g", t.metric);
            cell.failed = t.verdict == EVerdict::kFail;
            r.tests.push_back(cell);
         }
         r.verdict = CaptionVerdict(row).c_str();
         extras.files.push_back(r);
         fFailing += row.failing;
         extras.failing |= row.failing;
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
      extras.links = fLinks;
   }

   void Published(const TString &, const TString &page) override
   {
      fPublished = true;
      for (size_t k = 0; k < fNumbers.size(); ++k)
         for (int row : fNumbers[k].first->rows)
            if (row >= 0) {
               fReport.rows[row].page = page.Data();
               fReport.rows[row].pad = fNumbers[k].second;
               fReport.rows[row].picture = fPictures[k];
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
   std::vector<DrawListLib::TPageLink> fLinks;
   std::vector<std::pair<const THistogramSet *, Int_t>> fNumbers;
   std::vector<std::string> fPictures; ///< per entry of fNumbers, the pad's picture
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

std::string PartPageName(const std::string &name, size_t part, size_t parts)
{
   return parts <= 1 ? name : name + " (" + std::to_string(part + 1) + " of " + std::to_string(parts) + ")";
}

bool WriteComparisonPages(TComparisonReport &report, const std::vector<THistogramSet> &sets, int workers,
                          const TReportFolder &folder, TRunProgress *progress)
{
   const std::string slashed = report.folder.back() == '/' ? report.folder : report.folder + "/";
   const std::string summary = slashed + "compare.html";
   // The summary first, without the pages' links: the pages link to it only
   // when it could be written.
   const bool summaryWritten =
      DrawListLib::WriteFileReplacing(summary.c_str(), MakeRunSummaryPage(report), "CompareRuns");
   // Pages in the order their folders are first met, each folder cut into
   // parts of at most kPadsPerPage pads.
   std::vector<std::string> order;
   std::map<std::string, std::vector<const THistogramSet *>> byFolder;
   for (const THistogramSet &s : sets) {
      const std::string name = PageCanvasName(s.file, FolderOf(s.inFile));
      if (!byFolder.count(name))
         order.push_back(name);
      byFolder[name].push_back(&s);
   }
   struct TPart {
      std::string name;
      std::vector<const THistogramSet *> pads;
      std::vector<DrawListLib::TPageLink> links;
   };
   std::vector<TPart> parts;
   for (const std::string &name : order) {
      const std::vector<const THistogramSet *> &all = byFolder[name];
      const size_t n = (all.size() + kPadsPerPage - 1) / kPadsPerPage;
      for (size_t k = 0; k < n; ++k) {
         TPart part;
         part.name = PartPageName(name, k, n);
         part.pads.assign(all.begin() + k * kPadsPerPage, all.begin() + std::min(all.size(), (k + 1) * kPadsPerPage));
         auto href = [&](size_t j) { return DrawListLib::FileStem(PartPageName(name, j, n).c_str()) + ".html"; };
         if (k > 0) {
            part.links.push_back({"\u2190 previous", href(k - 1)});
            part.links.push_back({"first", href(0)});
         }
         if (k + 1 < n) {
            part.links.push_back({"next \u2192", href(k + 1)});
            part.links.push_back({"last", href(n - 1)});
         }
         if (n > 1)
            part.links.push_back({"page " + std::to_string(k + 1) + " of " + std::to_string(n), href(k)});
         parts.push_back(std::move(part));
      }
   }
   if (progress)
      progress->Stage("drawing " + std::to_string(sets.size()) + " pads on " + std::to_string(parts.size()) +
                      (parts.size() == 1 ? " page" : " pages"));
   TWorkersScope scope(workers);
   const std::vector<std::string> labels = RunLabels(report);
   const Bool_t batch = gROOT->IsBatch();
   gROOT->SetBatch(kTRUE);
   TDirectory::TContext keepDirectory;
   std::vector<std::unique_ptr<TCanvas>> canvases;
   std::vector<std::unique_ptr<TRunExtras>> extras;
   std::vector<DrawListLib::TPageRequest> requests;
   for (const TPart &part : parts) {
      const Int_t n = Int_t(part.pads.size());
      const Int_t ny = TMath::Max(1, Int_t(TMath::Sqrt(Double_t(n))));
      const Int_t nx = (n + ny - 1) / ny;
      TCanvas *c = DrawListLib::MakeGridCanvas(part.name.c_str(), nx, ny);
      for (Int_t i = 0; i < n; ++i)
         if (DrawListLib::EnterPad(c, i, kFALSE))
            DrawSetPad(*part.pads[i], labels);
      c->cd();
      canvases.emplace_back(c);
      extras.emplace_back(new TRunExtras(report, part.pads, c, part.links, summaryWritten));
      requests.push_back({c, extras.back().get()});
   }
   if (progress)
      progress->Stage("publishing " + std::to_string(parts.size()) + (parts.size() == 1 ? " page" : " pages"));
   DrawListLib::PublishPages(requests, 900, 600, slashed.c_str(), {},
                             [progress](const char *what, size_t done, size_t total) {
                                if (progress)
                                   progress->Count(what, done, total);
                             });
   if (progress)
      progress->EndCount();
   if (progress)
      progress->Stage("writing compare.html and index.html");
   bool published = true;
   for (const std::unique_ptr<TRunExtras> &e : extras)
      published = published && e->WasPublished();
   extras.clear();
   for (std::unique_ptr<TCanvas> &c : canvases)
      DrawListLib::DeleteUnheldCanvas(c.release());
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
