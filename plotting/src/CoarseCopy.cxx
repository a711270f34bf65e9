#include "../inc/CoarseCopy.h"
#include "../inc/FunctionsAside.h"

#include "TError.h"
#include "TF1.h"
#include "TList.h"
#include "TPaveStats.h"
#include "TPaveText.h"
#include "TH2.h"
#include "TH2Poly.h"
#include "TH3.h"

namespace DrawListLib {

namespace {

Int_t BinsOf(const TH1 *h, int axis)
{
   return axis == 0 ? h->GetNbinsX() : axis == 1 ? h->GetNbinsY() : h->GetNbinsZ();
}

/// The smallest divisor of `n` from `k` to twice `k`, else `k`: ROOT's Rebin
/// then puts the bins of an incomplete last group into the overflow.
Int_t NearDivisor(Int_t n, Int_t k)
{
   for (Int_t d = k; d <= 2 * k && d <= n; ++d)
      if (n % d == 0)
         return d;
   return k;
}

/// The lines of a box of text, which its Copy leaves out: without them the
/// box is written with no list of lines, which JSROOT cannot draw.
void CopyLines(TPaveText *from, TPaveText *to)
{
   TList *lines = from->GetListOfLines();
   if (!lines)
      return;
   // AddText makes the copy's list; its one line gives way to the copies.
   to->AddText("");
   to->GetListOfLines()->Delete();
   for (TObjLink *link = lines->FirstLink(); link; link = link->Next())
      if (TObject *line = link->GetObject())
         to->GetListOfLines()->Add(line->Clone(), link->GetOption());
}

/// The functions of `from` given to `to`, copied member by member: streaming
/// them (Clone) runs the TFormula streamer, through a statistics box's parent too.
void CopyFunctions(TH1 *from, TH1 *to)
{
   TList *functions = from->GetListOfFunctions();
   if (!functions)
      return;
   for (TObjLink *link = functions->FirstLink(); link; link = link->Next()) {
      TObject *obj = link->GetObject();
      TObject *copy = obj ? static_cast<TObject *>(obj->IsA()->New()) : nullptr;
      if (!copy)
         continue;
      obj->Copy(*copy);
      if (TF1 *f = dynamic_cast<TF1 *>(copy))
         f->SetParent(to);
      else if (TPaveStats *stats = dynamic_cast<TPaveStats *>(copy))
         stats->SetParent(to);
      if (TPaveText *box = dynamic_cast<TPaveText *>(copy))
         CopyLines(static_cast<TPaveText *>(obj), box);
      to->GetListOfFunctions()->Add(copy, link->GetOption());
   }
}

} // namespace

TMergeFactors MergeFactors(const TH1 *h, Double_t shrink)
{
   TMergeFactors k{1, 1, 1};
   const int axes = h->GetDimension();
   auto product = [&] { return Double_t(k[0]) * k[1] * k[2]; };
   while (product() < shrink) {
      // The axis with the most bins left after merging takes the next doubling.
      int widest = -1;
      for (int a = 0; a < axes; ++a)
         if (BinsOf(h, a) / k[a] >= 2 && (widest < 0 || BinsOf(h, a) / k[a] > BinsOf(h, widest) / k[widest]))
            widest = a;
      if (widest < 0)
         break;
      k[widest] *= 2;
   }
   for (int a = 0; a < axes; ++a)
      if (k[a] > 1)
         k[a] = NearDivisor(BinsOf(h, a), k[a]);
   return k;
}

TH1 *CoarseCopy(const TH1 *h, const TMergeFactors &k)
{
   if (k[0] * k[1] * k[2] <= 1 || h->InheritsFrom(TH2Poly::Class()))
      return nullptr;
   TH1 *source = const_cast<TH1 *>(h); // Rebin with a new name leaves the original as it is
   const TString name = TString(h->GetName());
   const Bool_t addDirectory = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   // An incomplete last group is no fault worth a line on the console.
   const Int_t level = gErrorIgnoreLevel;
   gErrorIgnoreLevel = std::max(level, Int_t(kError));
   TH1 *copy = nullptr;
   {
   // ROOT's Rebin with a new name clones, and its TFormula streamer crashes on
   // some parameter names: the functions stay aside and are copied below.
   TFunctionsAside aside(source);
   if (h->GetDimension() == 1)
      copy = source->Rebin(k[0], name);
   else if (h->GetDimension() == 2)
      copy = static_cast<TH2 *>(source)->Rebin2D(k[0], k[1], name);
   else
      copy = static_cast<TH3 *>(source)->Rebin3D(k[0], k[1], k[2], name);
   }
   gErrorIgnoreLevel = level;
   TH1::AddDirectory(addDirectory);
   if (copy == h)
      return nullptr;
   if (copy) {
      copy->SetDirectory(nullptr);
      CopyFunctions(source, copy);
   }
   return copy;
}

TString MergeNote(const TH1 *h, const TMergeFactors &k)
{
   TString merged, of;
   for (int a = 0; a < h->GetDimension(); ++a) {
      merged += TString::Format("%s%d", a ? " x " : "", k[a]);
      of += TString::Format("%s%d", a ? " x " : "", BinsOf(h, a));
   }
   return "every " + merged + " bins of the " + of + " merged into one";
}

} // namespace DrawListLib
