// Copies of histograms made without their functions (fits, statistics box).
// ROOT's TFormula streamer crashes under TH1::Clone, and so under Rebin with
// a new name, for some parameter names (a quote, a ']'): a copy for drawing
// never needs them, so they are set aside while it is made.
#ifndef DRAWLIST_FUNCTIONSASIDE_H
#define DRAWLIST_FUNCTIONSASIDE_H

#include "TString.h"

#include <utility>
#include <vector>

class TH1;
class TObject;

namespace DrawListLib {

/// While it lives, `h`'s list of functions is empty; they come back, in
/// their order and with their options, when it goes. Nothing is deleted.
class TFunctionsAside {
public:
   explicit TFunctionsAside(TH1 *h);
   ~TFunctionsAside();
   TFunctionsAside(const TFunctionsAside &) = delete;
   TFunctionsAside &operator=(const TFunctionsAside &) = delete;

private:
   TH1 *fHist;
   std::vector<std::pair<TObject *, TString>> fKept;
};

} // namespace DrawListLib

#endif
