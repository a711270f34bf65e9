/*
 * Empties a histogram's function list for a scope, then appends the same objects in their old
 * order with their options; the histogram must outlive the scope.
 */
#include "../inc/FunctionsAside.h"

#include "TH1.h"
#include "TList.h"

namespace DrawListLib {

TFunctionsAside::TFunctionsAside(TH1 *h) : fHist(h)
{
   TList *functions = h ? h->GetListOfFunctions() : nullptr;
   if (!functions)
      return;
   for (TObjLink *link = functions->FirstLink(); link; link = link->Next())
      fKept.emplace_back(link->GetObject(), link->GetOption());
   // Without "nodelete" the list could delete objects that fKept still points to.
   functions->Clear("nodelete");
}

TFunctionsAside::~TFunctionsAside()
{
   TList *functions = fHist ? fHist->GetListOfFunctions() : nullptr;
   if (!functions)
      return;
   for (const auto &k : fKept)
      functions->Add(k.first, k.second);
}

} // namespace DrawListLib
