#include "../inc/ScaledCurves.h"
#include "../../plotting/inc/FunctionsAside.h"

#include "TF1.h"
#include "TH1.h"
#include "TList.h"
#include "TROOT.h"

#include <memory>
#include <unordered_map>

namespace DrawListLib {

namespace {

/// The factor each hidden function's histogram has been scaled by since the
/// function was fitted, over all calls: a second call, which scales by 1,
/// must still draw the curve at the first call's scale. ROOT tells it
/// (through its list of clean-ups) when such a function is deleted.
class TCurveScales : public TObject {
public:
   static TCurveScales &Instance()
   {
      // Never deleted: it must outlive every function ROOT may delete at exit.
      static TCurveScales *instance = new TCurveScales;
      return *instance;
   }
   /// 0 for a function this registry has never hidden.
   Double_t Factor(const TF1 *f) const
   {
      auto it = fFactor.find(f);
      return it == fFactor.end() ? 0 : it->second;
   }
   void Set(TF1 *f, Double_t factor)
   {
      f->SetBit(kMustCleanup);
      fFactor[f] = factor;
   }
   void RecursiveRemove(TObject *obj) override { fFactor.erase(obj); }

private:
   TCurveScales() { gROOT->GetListOfCleanups()->Add(this); }
   std::unordered_map<const TObject *, Double_t> fFactor;
};

/// A function `factor` times `f`, evaluated on a copy of `f` that it keeps:
/// the file's function may go while the pad still shows the curve.
TF1 *ScaledCopy(const TF1 &f, Double_t factor)
{
   auto shape = std::make_shared<TF1>(f);
   // The copy must not tell the histogram of its end: that may come after the histogram's.
   shape->SetParent(nullptr);
   shape->ResetBit(kMustCleanup);
   Double_t xmin, xmax;
   f.GetRange(xmin, xmax);
   TF1 *copy = new TF1(
      TString(f.GetName()) + "_scaled",
      [shape, factor](Double_t *x, Double_t *) { return factor * shape->Eval(x[0]); }, xmin, xmax, 0, 1,
      TF1::EAddToList::kNo);
   copy->SetTitle(f.GetTitle());
   copy->SetNpx(f.GetNpx());
   copy->SetLineColor(f.GetLineColor());
   copy->SetLineStyle(f.GetLineStyle());
   copy->SetLineWidth(f.GetLineWidth());
   copy->SetBit(kCanDelete);
   return copy;
}

} // namespace

std::vector<TF1 *> ScaleCurves(TH1 *h, Double_t factor)
{
   std::vector<TF1 *> copies;
   TList *functions = h->GetListOfFunctions();
   if (!functions || h->GetDimension() != 1)
      return copies;
   TCurveScales &scales = TCurveScales::Instance();
   TIter next(functions);
   while (TObject *obj = next()) {
      if (!obj->InheritsFrom(TF1::Class()))
         continue;
      TF1 *f = static_cast<TF1 *>(obj);
      const Double_t before = scales.Factor(f);
      // Hidden by the user: that choice stands.
      if (f->TestBit(TF1::kNotDraw))
         continue;
      if (f->GetNdim() != 1)
         continue;
      const Double_t total = (before == 0 ? 1 : before) * factor;
      if (before == 0 && total == 1)
         continue;
      scales.Set(f, total);
      copies.push_back(ScaledCopy(*f, total));
   }
   return copies;
}

TH1 *CopyWithoutCurves(TH1 *h)
{
   const Bool_t addDirectory = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   TH1 *copy = nullptr;
   {
      TFunctionsAside aside(h);
      copy = static_cast<TH1 *>(h->Clone());
   }
   TH1::AddDirectory(addDirectory);
   copy->SetDirectory(nullptr);
   return copy;
}

} // namespace DrawListLib
