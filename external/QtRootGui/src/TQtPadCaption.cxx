/*
 * Gathers what a pad draws and turns it into up to three HTML tables. PadCaptionHtml has
 * HistogramsOf walk the pad's primitives once, which returns the histograms and also sets the
 * first stack and the first legend. HistogramTable and FitTable then work from that list, while
 * FileTable goes back to the stack and matches its histograms to legend entries. The fit and file
 * tables come back as empty strings when their input is missing, so the three can simply be
 * joined.
 */
#include "../inc/TQtPadCaption.h"

#include "../inc/TQtHtmlText.h"

#include "TError.h"
#include "TF1.h"
#include "TH1.h"
#include "THStack.h"
#include "TLegend.h"
#include "TLegendEntry.h"
#include "TList.h"
#include "TVirtualPad.h"

#include <set>
#include <vector>

namespace QtRootGui {

namespace {

// Six significant digits without trailing zeros: 1234567 prints as 1.23457e+06 and 0.5 as 0.5.
TString Number(double v)
{
   return TString::Format("%.6g", v);
}

/// "x" for 1-D, "x; y" for 2-D, "x; y; z" for 3-D: one value per axis.
template <class Get>
TString PerAxis(const TH1 *h, Get get)
{
   TString s;
   // ROOT numbers axes from 1. A 2-D histogram with means 1.5 and 20 gives "1.5; 20".
   for (int axis = 1; axis <= h->GetDimension(); ++axis) {
      if (axis > 1)
         s += "; ";
      s += Number(get(axis));
   }
   return s;
}

/// The histograms a pad shows, in drawing order: its own, then those of its stacks.
std::vector<TH1 *> HistogramsOf(TVirtualPad *pad, THStack *&stack, TLegend *&legend)
{
   std::vector<TH1 *> hists;
   // A histogram drawn twice, or both alone and in a stack, is listed once, at its first place.
   // Identity is the pointer, so two histograms of the same name both stay.
   std::set<TObject *> seen;
   auto add = [&](TObject *o) {
      if (o->InheritsFrom(TH1::Class()) && seen.insert(o).second)
         hists.push_back(static_cast<TH1 *>(o));
   };
   stack = nullptr;
   legend = nullptr;
   // Only the pad's direct primitives are looked at; histograms in nested pads are not collected.
   TIter next(pad->GetListOfPrimitives());
   while (TObject *obj = next()) {
      if (obj->InheritsFrom(TH1::Class())) {
         add(obj);
      } else if (obj->InheritsFrom(THStack::Class())) {
         // The first stack is the one kept for the file comparison, but the histograms of later
         // stacks still join the list.
         if (!stack)
            stack = static_cast<THStack *>(obj);
         // The list is null for a stack that nothing was added to.
         if (TList *inStack = static_cast<THStack *>(obj)->GetHists()) {
            TIter h(inStack);
            while (TObject *o = h())
               add(o);
         }
      } else if (obj->InheritsFrom(TLegend::Class()) && !legend) {
         legend = static_cast<TLegend *>(obj);
      }
   }
   return hists;
}

TString HistogramTable(const std::vector<TH1 *> &hists)
{
   TString t = "<table class=\"hists\">\n<tr><th>histogram</th><th>title</th><th>entries</th><th>mean</th>"
               "<th>RMS</th></tr>\n";
   for (TH1 *h : hists)
      t += TString::Format("<tr data-hist=\"%s\"><td class=\"name\">%s</td><td class=\"title\">%s</td>"
                           "<td class=\"entries\">%s</td><td class=\"mean\">%s</td><td class=\"rms\">%s</td></tr>\n",
                           HtmlEscape(h->GetName()).Data(), HtmlEscape(h->GetName()).Data(),
                           HtmlEscape(h->GetTitle()).Data(), Number(h->GetEntries()).Data(),
                           PerAxis(h, [h](int a) { return h->GetMean(a); }).Data(),
                           PerAxis(h, [h](int a) { return h->GetRMS(a); }).Data());
   return t + "</table>\n";
}

/// Fixed as ROOT's fitters decide it: limits set by TF1::FixParameter.
bool IsFixed(const TF1 *f, int i)
{
   // Limits 0 and 0 mean a free parameter in ROOT, hence the test for a non-zero product. Limits
   // 2.5 and 2.5 give 6.25 and count as fixed; -1 and 1 give -1, but the lower one is below the
   // upper, so the parameter is free.
   double lower = 0, upper = 0;
   f->GetParLimits(i, lower, upper);
   return lower * upper != 0 && lower >= upper;
}

TString FitTable(const std::vector<TH1 *> &hists)
{
   // Rows are collected first and the header is added only when there are some, so a pad without
   // fits gets no empty table.
   TString rows;
   for (TH1 *h : hists) {
      TList *functions = h->GetListOfFunctions();
      if (!functions)
         continue;
      TIter next(functions);
      while (TObject *obj = next()) {
         // The list can also hold other objects, such as the statistics box, which must not reach
         // the cast below.
         if (!obj->InheritsFrom(TF1::Class()))
            continue;
         TF1 *f = static_cast<TF1 *>(obj);
         TString params;
         for (int i = 0; i < f->GetNpar(); ++i) {
            TString name = f->GetParName(i);
            // A fixed parameter has no error to show, whatever the fitter stored for it.
            const TString spread = IsFixed(f, i) ? TString(" <span class=\"fixed\">fixed</span>")
                                                 : " &plusmn; <span class=\"error\">" + Number(f->GetParError(i)) +
                                                      "</span>";
            params += TString::Format("<li><span class=\"par\">%s</span> = <span class=\"value\">%s</span>%s</li>",
                                      HtmlEscape(name).Data(), Number(f->GetParameter(i)).Data(), spread.Data());
         }
         rows += TString::Format("<tr data-fit=\"%s\" data-of=\"%s\"><td class=\"name\">%s</td><td class=\"of\">%s</td>"
                                 "<td><ul class=\"params\">%s</ul></td><td class=\"chi2\">%s / %d</td>"
                                 "<td class=\"prob\">%s</td></tr>\n",
                                 HtmlEscape(f->GetName()).Data(), HtmlEscape(h->GetName()).Data(),
                                 HtmlEscape(f->GetName()).Data(), HtmlEscape(h->GetName()).Data(), params.Data(),
                                 Number(f->GetChisquare()).Data(), f->GetNDF(), Number(f->GetProb()).Data());
      }
   }
   if (rows.IsNull())
      return "";
   return "<table class=\"fits\">\n<tr><th>function</th><th>fitted to</th><th>parameters</th><th>&chi;&sup2; / ndf</th>"
          "<th>probability</th></tr>\n" +
          rows + "</table>\n";
}

/// Same dimension and bins on every axis: only then do the tests compare bin by bin.
bool SameBinning(const TH1 *a, const TH1 *b)
{
   return a->GetDimension() == b->GetDimension() && a->GetNbinsX() == b->GetNbinsX() &&
          a->GetNbinsY() == b->GetNbinsY() && a->GetNbinsZ() == b->GetNbinsZ();
}

// The comparison is strict: 0.004 gets the class "ks low" and the flag, 0.01 itself does not. The
// flag text spells the limit out, so it must change together with kLowProbability.
TString ProbabilityCell(const char *cls, double p)
{
   const bool low = p < kLowProbability;
   return TString::Format("<td class=\"%s%s\">%s%s</td>", cls, low ? " low" : "", Number(p).Data(),
                          low ? " <span class=\"flag\">below 0.01</span>" : "");
}

/// One row per histogram of the stack, labelled as in the legend, tested against the first.
TString FileTable(THStack *stack, TLegend *legend)
{
   TList *hists = stack ? stack->GetHists() : nullptr;
   if (!hists || hists->GetSize() < 1 || !legend)
      return "";
   TH1 *first = nullptr;
   TString rows;
   TIter next(hists);
   while (TObject *obj = next()) {
      if (!obj->InheritsFrom(TH1::Class()))
         continue;
      TH1 *h = static_cast<TH1 *>(obj);
      TString label;
      // The entry is found by object pointer, not by name. The first match wins, and a histogram
      // without an entry keeps an empty label.
      TIter entries(legend->GetListOfPrimitives());
      while (TObject *e = entries())
         if (static_cast<TLegendEntry *>(e)->GetObject() == h) {
            label = static_cast<TLegendEntry *>(e)->GetLabel();
            break;
         }
      TString tests;
      // The first histogram of the stack becomes the reference and is not tested against itself.
      // Later ones are checked for differing bins, then for an empty content, and only then
      // tested.
      if (!first) {
         first = h;
         tests = "<td class=\"ks\">reference</td><td class=\"chi2p\">reference</td>";
      } else if (!SameBinning(h, first)) {
         tests = "<td class=\"ks\">other binning</td><td class=\"chi2p\">other binning</td>";
      } else if (h->Integral() <= 0 || first->Integral() <= 0) {
         // Integral leaves out underflow and overflow, so a histogram filled only there counts as
         // empty too.
         tests = "<td class=\"ks\">empty</td><td class=\"chi2p\">empty</td>";
      } else {
         // Scaled histograms carry their own errors: weighted in ROOT's chi2 test.
         TString chi2Option = first->GetSumw2N() ? "W" : "U";
         // The first letter stands for the reference and the second for h, matching
         // first->Chi2Test(h) below: two histograms with Sumw2 give "WW", two without give "UU".
         chi2Option += h->GetSumw2N() ? "W" : "U";
         // Both tests tell of few entries or empty bins through ROOT's messages;
         // the caption is no place for them, and the console must stay as the procedure left it.
         const Int_t level = gErrorIgnoreLevel;
         // The level is global to ROOT, so nothing may leave this block before it is restored
         // below.
         gErrorIgnoreLevel = kFatal;
         // With these options both calls return a probability, which is what ProbabilityCell
         // expects.
         const double ks = h->KolmogorovTest(first);
         const double chi2 = first->Chi2Test(h, chi2Option);
         gErrorIgnoreLevel = level;
         tests = ProbabilityCell("ks", ks) + ProbabilityCell("chi2p", chi2);
      }
      rows += TString::Format("<tr data-hist=\"%s\"><td class=\"label\">%s</td><td class=\"name\">%s</td>"
                              "<td class=\"entries\">%s</td>%s</tr>\n",
                              HtmlEscape(h->GetName()).Data(), HtmlEscape(label).Data(),
                              HtmlEscape(h->GetName()).Data(), Number(h->GetEntries()).Data(), tests.Data());
   }
   return "<table class=\"files\">\n<tr><th>file</th><th>histogram</th><th>entries</th>"
          "<th>Kolmogorov prob.</th><th>&chi;&sup2; prob.</th></tr>\n" +
          rows + "</table>\n";
}

} // namespace

TString PadCaptionHtml(TVirtualPad *pad)
{
   if (!pad || !pad->GetListOfPrimitives())
      return "";
   THStack *stack = nullptr;
   TLegend *legend = nullptr;
   // This call also sets stack and legend, so it must come before FileTable.
   const std::vector<TH1 *> hists = HistogramsOf(pad, stack, legend);
   if (hists.empty())
      return "";
   return HistogramTable(hists) + FitTable(hists) + FileTable(stack, legend);
}

} // namespace QtRootGui
