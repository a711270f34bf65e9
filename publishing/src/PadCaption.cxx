/*
 * Describes a pad in HTML tables next to its picture: the histograms drawn in it, the functions
 * fitted to them and, for a comparison, the files or runs compared. PadCaptionHtml() collects the
 * histograms once, maps them to file labels and passes both to the table builders. The last table
 * comes from the given file rows alone and takes one of two layouts, depending on whether a row
 * has a reference mark or tests. Names and labels are escaped where they enter the markup, while
 * cells built by helpers are inserted as they are.
 */
#include "../inc/PadCaption.h"

#include "../../common/inc/HtmlText.h"
#include "../inc/CountText.h"
#include "../inc/LatexText.h"
#include "../../fitting/inc/FixedParameters.h"
#include "../../plotting/inc/ScaleFactors.h"

#include "TF1.h"
#include "TH1.h"
#include "THStack.h"
#include "TList.h"
#include "TVirtualPad.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <cmath>

namespace DrawListLib {

namespace {

TString Number(double v)
{
   return TString::Format("%.6g", v);
}

/// "x" for 1-D, "x; y" for 2-D, "x; y; z" for 3-D: one value per axis.
template <class Get>
TString PerAxis(const TH1 *h, Get get)
{
   // `get` is called with ROOT's axis numbers, which start at 1 for x. A 2-D histogram with means
   // 1.5 and 20 gives "1.5; 20".
   TString s;
   for (int axis = 1; axis <= h->GetDimension(); ++axis) {
      if (axis > 1)
         s += "; ";
      s += Number(get(axis));
   }
   return s;
}

/// The histograms a pad shows, in drawing order: its own, then those of its stacks.
std::vector<TH1 *> HistogramsOf(TVirtualPad *pad)
{
   std::vector<TH1 *> hists;
   // A histogram drawn twice, or drawn both alone and in a stack, is listed once, at its first
   // place. The set only answers whether it was seen; the vector keeps the order, which the set,
   // sorted by address, would lose.
   std::set<TObject *> seen;
   auto add = [&](TObject *o) {
      if (o->InheritsFrom(TH1::Class()) && seen.insert(o).second)
         hists.push_back(static_cast<TH1 *>(o));
   };
   TIter next(pad->GetListOfPrimitives());
   while (TObject *obj = next()) {
      if (obj->InheritsFrom(TH1::Class())) {
         add(obj);
      } else if (obj->InheritsFrom(THStack::Class())) {
         // A stack's histograms are added at the stack's own place in the pad's list. A stack to
         // which nothing was added may have no list.
         if (TList *inStack = static_cast<THStack *>(obj)->GetHists()) {
            TIter h(inStack);
            while (TObject *o = h())
               add(o);
         }
      }
   }
   return hists;
}

/// The file each of a comparison pad's histograms comes from, as its file
/// rows label it; empty for a pad that compares nothing.
using TFileLabels = std::map<const TObject *, TString>;

// Keyed by the object's address, so histograms of the same name from different files stay apart.
// Rows without an object are left out; if none has one, the map is empty and the tables get no
// file column.
TFileLabels FileLabels(const std::vector<TFileRow> &files)
{
   TFileLabels labels;
   for (const TFileRow &f : files)
      if (f.object)
         labels[f.object] = f.label;
   return labels;
}

/// The file cell of a histogram's row, or nothing where the pad compares no files.
TString FileCell(const TFileLabels &labels, const TH1 *h)
{
   // The same test decides on the "file" heading in both tables that use this cell; the two must
   // agree, or the columns shift.
   if (labels.empty())
      return "";
   // In a comparing pad, a histogram that belongs to no file still gets a cell, an empty one.
   auto found = labels.find(h);
   return TString::Format("<td class=\"file\">%s</td>", found == labels.end() ? "" : HtmlEscape(found->second).Data());
}

// The title goes through LatexHtml(), which escapes it itself; the name is escaped here. The
// temporaries behind the Data() pointers live until the whole statement has ended, so they may be
// used as arguments to Format().
TString HistogramTable(const std::vector<TH1 *> &hists, const TFileLabels &labels)
{
   TString t = TString("<table class=\"hists\">\n<tr>") + (labels.empty() ? "" : "<th>file</th>") +
               "<th>histogram</th><th>title</th><th>entries</th><th>mean</th><th>RMS</th></tr>\n";
   for (TH1 *h : hists)
      t += TString::Format("<tr data-hist=\"%s\">%s<td class=\"name\">%s</td><td class=\"title\">%s</td>"
                           "<td class=\"entries\">%s</td><td class=\"mean\">%s</td><td class=\"rms\">%s</td></tr>\n",
                           HtmlEscape(h->GetName()).Data(), FileCell(labels, h).Data(), HtmlEscape(h->GetName()).Data(),
                           LatexHtml(h->GetTitle()).Data(), CountText(h->GetEntries()).Data(),
                           PerAxis(h, [h](int a) { return h->GetMean(a); }).Data(),
                           PerAxis(h, [h](int a) { return h->GetRMS(a); }).Data());
   return t + "</table>\n";
}

// One row for each function attached to a histogram, so a histogram with two fits gives two rows
// and one without gives none.
TString FitTable(const std::vector<TH1 *> &hists, const TFileLabels &labels)
{
   TString rows;
   for (TH1 *h : hists) {
      TList *functions = h->GetListOfFunctions();
      if (!functions)
         continue;
      TIter next(functions);
      while (TObject *obj = next()) {
         // The list also holds other attached objects, such as the statistics box, which are
         // passed over before the cast.
         if (!obj->InheritsFrom(TF1::Class()))
            continue;
         TF1 *f = static_cast<TF1 *>(obj);
         TString params;
         for (int i = 0; i < f->GetNpar(); ++i) {
            TString name = f->GetParName(i);
            // A fixed parameter has no error to show, whatever the fitter stored for it.
            const TString spread = IsFixedParameter(f, i) ? TString(" <span class=\"fixed\">fixed</span>")
                                                 : " &plusmn; <span class=\"error\">" + Number(f->GetParError(i)) +
                                                      "</span>";
            params += TString::Format("<li><span class=\"par\">%s</span> = <span class=\"value\">%s</span>%s</li>",
                                      HtmlEscape(name).Data(), Number(f->GetParameter(i)).Data(), spread.Data());
         }
         // `params` is already markup with its names escaped, so it goes in unchanged.
         rows += TString::Format("<tr data-fit=\"%s\" data-of=\"%s\">%s<td class=\"name\">%s</td><td class=\"of\">%s</td>"
                                 "<td><ul class=\"params\">%s</ul></td><td class=\"chi2\">%s / %d</td>"
                                 "<td class=\"prob\">%s</td></tr>\n",
                                 HtmlEscape(f->GetName()).Data(), HtmlEscape(h->GetName()).Data(),
                                 FileCell(labels, h).Data(), HtmlEscape(f->GetName()).Data(),
                                 HtmlEscape(h->GetName()).Data(), params.Data(), Number(f->GetChisquare()).Data(),
                                 f->GetNDF(), Number(f->GetProb()).Data());
      }
   }
   // Without a fit there is no table at all, not even its heading.
   if (rows.IsNull())
      return "";
   return TString("<table class=\"fits\">\n<tr>") + (labels.empty() ? "" : "<th>file</th>") +
          "<th>function</th><th>fitted to</th><th>parameters</th><th>&chi;&sup2; / ndf</th><th>probability</th></tr>\n" +
          rows + "</table>\n";
}

TString ProbabilityCell(const char *cls, double p, bool low)
{
   // NaN: the test could not run on this pair (ks of a profile).
   if (std::isnan(p))
      return TString::Format("<td class=\"%s\">not testable</td>", cls);
   // `low` comes with the row and is not worked out from p here, so the limit in the text must
   // match the one used where the flag was set.
   return TString::Format("<td class=\"%s%s\">%s%s</td>", cls, low ? " low" : "", Number(p).Data(),
                          low ? " <span class=\"flag\">below 0.01</span>" : "");
}

/// A comparison of runs: one row per run, the reference marked, its numbers
/// and one column per test (a row without a test, the reference's or one
/// that could not be tested, says why across them).
TString RunTable(const std::vector<TFileRow> &files)
{
   // The columns are all test names in the order they first appear: rows with no tests, then A and
   // B, then B and C give A, B, C. The rows therefore need not have the same tests.
   std::vector<TString> names;
   for (const TFileRow &f : files)
      for (const TTestCell &t : f.tests)
         if (std::find(names.begin(), names.end(), t.name) == names.end())
            names.push_back(t.name);
   TString head = "<tr><th>run</th><th>histogram</th><th>entries</th><th>mean</th><th>RMS</th><th>integral</th>"
                  "<th>scale</th>";
   for (const TString &n : names)
      head += "<th>" + HtmlEscape(n) + "</th>";
   head += "<th>verdict</th></tr>\n";
   TString rows;
   for (const TFileRow &f : files) {
      TString cells;
      for (const TString &n : names) {
         // Cells are looked up by name rather than by position; a run without this test gets an
         // empty cell, which keeps the later columns in place.
         auto t = std::find_if(f.tests.begin(), f.tests.end(), [&](const TTestCell &c) { return c.name == n; });
         cells += t == f.tests.end() ? TString("<td></td>")
                                     : TString::Format("<td class=\"test %s\">%s %s</td>", t->failed ? "fail" : "pass",
                                                       HtmlEscape(t->value).Data(), t->failed ? "fail" : "pass");
      }
      const TString label = HtmlEscape(f.label) + (f.reference ? " <span class=\"reference\">reference</span>" : "");
      // The reference's scale is written as 1 whatever its row holds, since the others are scaled
      // to it.
      rows += TString::Format("<tr data-hist=\"%s\"%s><td class=\"label\">%s</td><td class=\"name\">%s</td>"
                              "<td class=\"entries\">%.0f</td><td class=\"mean\">%s</td><td class=\"rms\">%s</td>"
                              "<td class=\"integral\">%s</td><td class=\"scale\">%s</td>%s<td class=\"verdict\">%s</td>"
                              "</tr>\n",
                              HtmlEscape(f.histogram).Data(), f.reference ? " class=\"reference\"" : "", label.Data(),
                              HtmlEscape(f.histogram).Data(), f.entries, Number(f.mean).Data(), Number(f.rms).Data(),
                              Number(f.integral).Data(), f.reference ? "1" : Number(f.scale).Data(), cells.Data(),
                              HtmlEscape(f.verdict).Data());
   }
   return "<table class=\"files runs\">\n" + head + rows + "</table>\n";
}

/// One row per file as it is given: labelled as in the legend, tested
/// against the first; where a run was scaled to overlay it, by how much.
TString FileTable(const std::vector<TFileRow> &files)
{
   if (files.empty())
      return "";
   // A single row with a reference mark or a test switches the whole table to the layout for runs.
   for (const TFileRow &f : files)
      if (f.reference || !f.tests.empty())
         return RunTable(files);
   // The scale column appears only if at least one histogram has a factor other than 1. It is
   // settled before the rows are made, because then every row needs the cell, and so does the
   // heading.
   bool scaled = false;
   for (const TFileRow &f : files)
      scaled = scaled || (f.object && ScaleOf(static_cast<const TH1 *>(f.object)) != 1);
   TString rows;
   for (const TFileRow &f : files) {
      TString tests;
      // A verdict takes the place of both probabilities and is written in both columns; only
      // without one are the numbers shown.
      if (f.verdict.Length()) {
         const TString v = HtmlEscape(f.verdict);
         tests = TString::Format("<td class=\"ks\">%s</td><td class=\"chi2p\">%s</td>", v.Data(), v.Data());
      } else {
         tests = ProbabilityCell("ks", f.ks, f.ksLow) + ProbabilityCell("chi2p", f.chi2, f.chi2Low);
      }
      TString scale, scaleAttribute;
      if (scaled) {
         // A row without a histogram counts as unscaled. The cast requires that an object given in
         // a file row is a histogram.
         const Double_t factor = f.object ? ScaleOf(static_cast<const TH1 *>(f.object)) : 1;
         // The two bytes are the UTF-8 multiplication sign; a factor of 0.25 is shown as that sign
         // and "0.25". The same text serves the cell and the attribute.
         const TString shown = TString::Format("\xC3\x97%.4g", factor);
         scale = TString::Format("<td class=\"scale\">%s</td>", shown.Data());
         scaleAttribute = TString::Format(" data-scale=\"%s\"", shown.Data());
      }
      // `scaleAttribute` and `scale` are empty when nothing was scaled, so the row then has
      // neither the attribute nor the cell.
      rows += TString::Format("<tr data-hist=\"%s\" data-label=\"%s\"%s><td class=\"label\">%s</td>"
                              "<td class=\"name\">%s</td><td class=\"entries\">%s</td>%s%s</tr>\n",
                              HtmlEscape(f.histogram).Data(), HtmlEscape(f.label).Data(), scaleAttribute.Data(),
                              HtmlEscape(f.label).Data(), HtmlEscape(f.histogram).Data(),
                              CountText(f.entries).Data(), scale.Data(), tests.Data());
   }
   return TString("<table class=\"files\">\n<tr><th>file</th><th>histogram</th><th>entries</th>") +
          (scaled ? "<th title=\"scaled to the first file's maximum\">drawn scaled by</th>" : "") +
          "<th>Kolmogorov prob.</th><th>&chi;&sup2; prob.</th></tr>\n" + rows + "</table>\n";
}

} // namespace

// Returns an empty string for a null pad and for one without histograms, even if file rows were
// given. Otherwise the histogram table is always there, and the other two only when they have
// rows.
TString PadCaptionHtml(TVirtualPad *pad, const std::vector<TFileRow> &files)
{
   if (!pad || !pad->GetListOfPrimitives())
      return "";
   const std::vector<TH1 *> hists = HistogramsOf(pad);
   if (hists.empty())
      return "";
   const TFileLabels labels = FileLabels(files);
   return HistogramTable(hists, labels) + FitTable(hists, labels) + FileTable(files);
}

} // namespace DrawListLib
