#include "../inc/ComparisonPages.h"
#include "../inc/HistogramWalk.h"
#include "../inc/RunSummaryPage.h"

#include "../../plotting/inc/CanvasGrid.h"
#include "../../plotting/inc/SessionEnd.h"
#include "../inc/FileColours.h"
#include "../inc/RatioView.h"
#include "../inc/HistogramTests.h"
#include "../../plotting/inc/PaintGuard.h"
#include "../../publishing/inc/PadCaption.h"
#include "../../common/inc/FileWriter.h"
#include "../../publishing/inc/FileStem.h"
#include "../../publishing/inc/PageIndex.h"
#include "../../publishing/inc/PagePublisher.h"
#include "../../publishing/inc/PublishExtras.h"

#include "TCanvas.h"
#include "TDirectory.h"
#include "TError.h"
#include "TExec.h"
#include "TH1.h"
#include "TH2Poly.h"
#include "TH3.h"
#include "TLatex.h"
#include "TLine.h"
#include "TPad.h"
#include "TStyle.h"
#include "THStack.h"
#include "TLegend.h"
#include "TMath.h"
#include "TROOT.h"
#include "TSystem.h"

#include <cstdlib>
#include <algorithm>
#include <cmath>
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

/// Overlays `hists` (run index l, null where the run has none) in the
/// current pad as DrawFList does: run l in DrawFList's colour of file l
/// (FileColor), all in one "nostack" stack named `name` under a legend of the
/// runs. The contents are drawn as stored, unscaled, so that a change of the
/// integral shows in the overlay and in the ratio.
void DrawOverlay(const std::vector<TH1 *> &hists, const std::string &name, const std::vector<std::string> &labels)
{
   const Int_t nRuns = Int_t(hists.size());
   // In the top right corner, at most a third of the pad high however many
   // runs: the line of a run gets a smaller share, never a pad above it.
   const Double_t height = TMath::Min(0.06 * nRuns, 0.33);
   TLegend *leg = new TLegend(0.62, 0.9 - height, 0.9, 0.9, "", "brNDC");
   leg->SetFillStyle(0);
   leg->SetBorderSize(0);
   leg->SetBit(kCanDelete);
   THStack *stack = nullptr;
   for (Int_t l = 0; l < nRuns; ++l) {
      TH1 *h = hists[l];
      if (!h)
         continue;
      h->SetMarkerStyle(20);
      h->SetMarkerColor(DrawListLib::FileColor(l));
      h->SetLineColor(DrawListLib::FileColor(l));
      h->SetStats(kFALSE);
      leg->AddEntry(h, labels[l].c_str(), "lpf");
      if (!stack) {
         // The default constructor enters no list of ROOT's clean-ups, which
         // every other deletion would walk (thousands of stacks a report).
         stack = new THStack();
         stack->SetNameTitle(name.c_str(), h->GetTitle());
         stack->SetBit(kCanDelete);
      }
      stack->Add(h, "");
   }
   if (stack)
      stack->Draw("nostack");
   leg->Draw("");
}

/// Keeps new histograms out of ROOT's current directory while it lives.
struct TNoDirectory {
   TNoDirectory() : fOld(TH1::AddDirectoryStatus()) { TH1::AddDirectory(kFALSE); }
   ~TNoDirectory() { TH1::AddDirectory(fOld); }
   Bool_t fOld;
};

/// A sub-pad of the current pad over the given part of it, made current.
TPad *EnterSubPad(const std::string &name, Double_t xlow, Double_t ylow, Double_t xup, Double_t yup)
{
   TPad *sub = new TPad(name.c_str(), "", xlow, ylow, xup, yup);
   sub->SetBit(kCanDelete);
   sub->Draw();
   sub->cd();
   return sub;
}

/// A histogram the pad owns and deletes, kept out of ROOT's clean-ups.
TH1 *PadOwned(TH1 *h, const std::string &name)
{
   h->SetName(name.c_str());
   h->SetDirectory(nullptr);
   h->ResetBit(kMustCleanup);
   h->SetBit(kCanDelete);
   h->GetListOfFunctions()->Delete();
   h->SetStats(kFALSE);
   return h;
}

/// Beneath an overlay: each candidate divided by the reference, with the
/// candidate's errors, around a band of the reference's own (at 1), in the
/// y range of the well-filled bins (RatioRange).
void DrawRatioPanel(const std::vector<TH1 *> &hists, const std::string &name)
{
   TH1 *ref = hists.front();
   TNoDirectory noDirectory;
   TH1 *band = PadOwned(static_cast<TH1 *>(ref->Clone()), name + "_band");
   band->SetTitle("");
   std::vector<TH1 *> ratios;
   std::vector<DrawListLib::TRatioOf> of;
   for (Int_t b = 0; b <= band->GetNbinsX() + 1; ++b) {
      const Double_t c = ref->GetBinContent(b), e = ref->GetBinError(b);
      band->SetBinContent(b, c != 0 ? 1 : 0);
      band->SetBinError(b, c != 0 ? std::fabs(e / c) : 0);
   }
   for (size_t l = 1; l < hists.size(); ++l) {
      TH1 *h = hists[l];
      std::string why;
      if (!h || !SameBinning(*ref, *h, why))
         continue;
      TH1 *r = PadOwned(static_cast<TH1 *>(h->Clone()), name + "_ratio" + std::to_string(l));
      r->SetMinimum();
      r->SetMaximum();
      for (Int_t b = 0; b <= r->GetNbinsX() + 1; ++b) {
         const Double_t c = ref->GetBinContent(b);
         r->SetBinContent(b, c != 0 ? h->GetBinContent(b) / c : 0);
         r->SetBinError(b, c != 0 ? std::fabs(h->GetBinError(b) / c) : 0);
      }
      ratios.push_back(r);
      of.push_back({r, h});
   }
   Double_t low = 0.5, high = 1.5;
   DrawListLib::RatioRange(of, ref, low, high);
   band->SetMinimum(low);
   band->SetMaximum(high);
   band->SetFillColor(kGray);
   band->SetLineColor(kGray);
   band->SetMarkerSize(0);
   band->GetYaxis()->SetTitle("ratio");
   band->GetYaxis()->SetNdivisions(505);
   for (TAxis *a : {band->GetXaxis(), band->GetYaxis()}) {
      a->SetLabelSize(0.1);
      a->SetTitleSize(0.1);
   }
   band->GetYaxis()->SetTitleOffset(0.4);
   if (DrawListLib::DrawPaintable("CompareRuns", band, "E2")) {
      TLine *one = new TLine(band->GetXaxis()->GetXmin(), 1, band->GetXaxis()->GetXmax(), 1);
      one->SetLineStyle(2);
      one->SetLineColor(kGray + 2);
      one->SetBit(kCanDelete);
      one->Draw();
   }
   for (TH1 *r : ratios) {
      r->SetMarkerSize(0.5);
      DrawListLib::DrawPaintable("CompareRuns", r, "E SAME");
   }
}

/// The overlay above, the ratio panel beneath (a third of the pad), when
/// some candidate can be divided by the reference.
void DrawOverlayWithRatio(const std::vector<TH1 *> &hists, const std::string &name,
                          const std::vector<std::string> &labels, const std::string &padName)
{
   TVirtualPad *pad = gPad;
   bool divisible = false;
   std::string why;
   for (size_t l = 1; l < hists.size() && hists.front(); ++l)
      divisible |= hists[l] && SameBinning(*hists.front(), *hists[l], why);
   if (!divisible) {
      DrawOverlay(hists, name, labels);
      return;
   }
   TPad *upper = EnterSubPad(padName + "_overlay", 0, 0.3, 1, 1);
   upper->SetBottomMargin(0.03);
   DrawOverlay(hists, name, labels);
   pad->cd();
   TPad *lower = EnterSubPad(padName + "_ratio" + DrawListLib::kDerivedPadSuffix, 0, 0, 1, 0.3);
   lower->SetTopMargin(0.03);
   lower->SetBottomMargin(0.3);
   DrawRatioPanel(hists, name);
   pad->cd();
}

/// Sets ROOT's colour palette when the pad holding it is painted, so that
/// each map is painted in its own (ROOT keeps one palette for all pads, and
/// a TExec's command is not run when a pad is painted into a picture).
/// Written into the pad's data as the empty TExec it is, which JSROOT passes over.
class TPaletteSwitch : public TExec {
public:
   explicit TPaletteSwitch(int palette) : TExec("palette", ""), fPalette(palette) {}
   void Paint(Option_t *) override { gStyle->SetPalette(fPalette); }

private:
   int fPalette;
};

/// Before everything the current pad holds: a histogram's Draw clears the pad.
void DrawPaletteFirst(int palette)
{
   TPaletteSwitch *change = new TPaletteSwitch(palette);
   change->SetBit(kCanDelete);
   gPad->GetListOfPrimitives()->AddFirst(change);
}

/// A map in the current pad: a colour map with its palette, no statistics
/// box, titled with its run's label.
void DrawMap(TH1 *h, const std::string &label, int palette)
{
   h->SetStats(kFALSE);
   DrawListLib::DrawPaintable("CompareRuns", h, "COLZ");
   DrawPaletteFirst(palette);
   if (label.empty())
      return;
   // Bottom left, clear of the title and the axes.
   TLatex *text = new TLatex(0.01, 0.01, label.c_str());
   text->SetNDC();
   text->SetTextAlign(11);
   text->SetTextSize(0.045);
   text->SetBit(kCanDelete);
   text->Draw();
}

/// The candidate minus the reference over their combined error, bin by bin
/// (0 where neither has an error), in a range symmetric around 0.
TH1 *PullMap(TH1 *ref, TH1 *cand, const std::string &name, const std::string &refLabel, const std::string &candLabel)
{
   TNoDirectory noDirectory;
   TH1 *pull = PadOwned(static_cast<TH1 *>(ref->Clone()), name);
   pull->Reset();
   pull->SetTitle(TString::Format("pull: (%s - %s) / #sigma", candLabel.c_str(), refLabel.c_str()));
   Double_t largest = 1;
   for (Int_t b = 0; b < ref->GetNcells(); ++b) {
      const Double_t er = ref->GetBinError(b), ec = cand->GetBinError(b);
      const Double_t sigma = std::sqrt(er * er + ec * ec);
      Double_t p = sigma > 0 ? (cand->GetBinContent(b) - ref->GetBinContent(b)) / sigma : 0;
      if (!std::isfinite(p))
         p = 0;
      pull->SetBinContent(b, p);
      if (!ref->IsBinOverflow(b) && !ref->IsBinUnderflow(b))
         largest = std::max(largest, std::fabs(p));
   }
   pull->SetEntries(ref->GetEntries());
   pull->SetMinimum(-largest);
   pull->SetMaximum(largest);
   return pull;
}

/// A 2-D pair as maps: reference and candidate side by side in one z range
/// (and the pad's log z alike), and the map of their pulls in a diverging
/// palette centred at 0.
void DrawMapPad(const std::vector<TH1 *> &hists, const std::vector<std::string> &labels, const std::string &padName)
{
   TVirtualPad *pad = gPad;
   std::vector<size_t> runs; ///< the reference and the first candidate there is
   for (size_t l = 0; l < hists.size() && runs.size() < 2; ++l)
      if (hists[l])
         runs.push_back(l);
   Double_t low = 0, high = 0;
   bool any = false;
   for (size_t l : runs) {
      const Double_t lo = hists[l]->GetMinimum(), hi = hists[l]->GetMaximum();
      low = any ? std::min(low, lo) : lo;
      high = any ? std::max(high, hi) : hi;
      any = true;
   }
   const bool pull = runs.size() == 2 && runs[0] == 0;
   std::string why;
   const bool pullable = pull && SameBinning(*hists[0], *hists[runs[1]], why);
   const Int_t columns = Int_t(runs.size()) + (pullable ? 1 : 0);
   for (Int_t k = 0; k < Int_t(runs.size()); ++k) {
      TH1 *h = hists[runs[k]];
      if (high > low && std::isfinite(low) && std::isfinite(high)) {
         h->SetMinimum(low);
         h->SetMaximum(high);
      }
      TPad *sub = EnterSubPad(padName + "_map" + std::to_string(k), Double_t(k) / columns, 0,
                              Double_t(k + 1) / columns, 1);
      sub->SetLogz(pad->GetLogz());
      sub->SetRightMargin(0.15);
      DrawMap(h, labels[runs[k]], kBird);
      pad->cd();
   }
   if (pullable) {
      TPad *sub = EnterSubPad(padName + "_pull" + DrawListLib::kDerivedPadSuffix, Double_t(columns - 1) / columns, 0,
                              1, 1);
      sub->SetRightMargin(0.15);
      DrawMap(PullMap(hists[0], hists[runs[1]], padName + "_pull", labels[0], labels[runs[1]]), "", kLightTemperature);
      pad->cd();
   }
}

/// The set in the current pad: 1-D histograms overlaid above their ratios
/// to the reference, maps side by side with their pulls, 3-D histograms as
/// their projections on x, overlaid above their ratios.
void DrawSetPad(const THistogramSet &set, const std::vector<std::string> &labels, Int_t number)
{
   std::vector<TH1 *> hists{set.reference};
   hists.insert(hists.end(), set.candidates.begin(), set.candidates.end());
   const std::string name = LastPart(set.inFile);
   const std::string padName = "pad" + std::to_string(number);
   Int_t dimension = 0;
   for (TH1 *h : hists)
      if (h && !dimension)
         dimension = h->GetDimension();
   if (dimension == 2 && !(hists.front() && hists.front()->InheritsFrom(TH2Poly::Class()))) {
      DrawMapPad(hists, labels, padName);
      return;
   }
   if (dimension == 3) {
      TNoDirectory noDirectory;
      std::vector<TH1 *> projections;
      for (size_t l = 0; l < hists.size(); ++l) {
         TH3 *h3 = dynamic_cast<TH3 *>(hists[l]);
         // Held by the overlay's stack, which owns none: they live as long
         // as the session (3-D histograms are few).
         TH1 *p = h3 ? h3->Project3D("xe") : nullptr;
         if (p) {
            p->SetName(TString::Format("%s_x_run%zu", h3->GetName(), l));
            p->SetDirectory(nullptr);
            p->ResetBit(kMustCleanup);
            p->SetTitle(TString::Format("%s (projection on x)", h3->GetTitle()));
         }
         projections.push_back(p);
      }
      hists.swap(projections);
   }
   DrawOverlayWithRatio(hists, name, labels, padName);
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

/// The pad, or its sub-pad, that shows the overlay's stack; null for maps.
TVirtualPad *OverlayPad(TVirtualPad *pad)
{
   TIter next(pad->GetListOfPrimitives());
   while (TObject *obj = next()) {
      if (obj->InheritsFrom(THStack::Class()))
         return pad;
      if (obj->InheritsFrom(TVirtualPad::Class()) && !TString(obj->GetName()).EndsWith(DrawListLib::kDerivedPadSuffix))
         if (TVirtualPad *inside = OverlayPad(static_cast<TVirtualPad *>(obj)))
            return inside;
   }
   return nullptr;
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
         if (TVirtualPad *overlay = OverlayPad(pad))
            extras.ratioJson = DrawListLib::RatioJson(overlay);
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
            DrawSetPad(*part.pads[i], labels, i + 1);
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
