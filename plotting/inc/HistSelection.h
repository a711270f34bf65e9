// Turning a pattern into a canvas name and a selection of histograms.
//
// The four collecting procedures share one scheme and differ only in their
// variant: which directories they read, which texts leave the canvas name,
// whether "*" accepts every name, the "_" filter of DrawLaser, and where the
// duplicate-name test sits.
#ifndef DRAWLIST_HISTSELECTION_H
#define DRAWLIST_HISTSELECTION_H

#include "TObjArray.h"
#include "TPRegexp.h"
#include "TString.h"

#include <string>
#include <unordered_set>
#include <vector>

class TDirectory;
class TKey;
class TList;

namespace DrawListLib {

enum class ESelectionVariant { kDrawList, kDrawLaser, kDrawFList, kDrawF2List };

/// A TPRegexp that can be compiled before its first match, so that an
/// expression PCRE refuses is reported (by ROOT) and never reaches a match.
class TPatternRegexp : public TPRegexp {
public:
   explicit TPatternRegexp(const TString &pattern) : TPRegexp(pattern) {}
   /// Compiles now; ROOT prints its own error for an invalid expression.
   Bool_t CompileNow()
   {
      Compile();
      return IsValid();
   }
};

/// The values one call derives from its pattern, and the histograms it selects.
/// `array` does not own its entries: they stay in ROOT's directories.
class THistSelection {
public:
   THistSelection(const Char_t *pattern, const Char_t *ctitle, ESelectionVariant variant);

   /// False when the regular expression does not compile; the procedure then
   /// ends without a canvas. ROOT has reported the error by then.
   Bool_t IsUsable() const { return fUsable; }

   /// Runs the memory pass and then the key pass over one directory.
   /// Returns false when the directory has neither list (nothing was read).
   /// `nh` counts the histograms that passed every test, duplicates included.
   Bool_t Collect(TDirectory *dir, Int_t &nh);

   Bool_t NameMatches(const TString &name);
   Bool_t HoldsName(const char *name) const { return fNames.count(name) != 0; }

   Int_t NF() const { return array.GetEntriesFast(); }

   TString patt;
   TPatternRegexp reg;
   TString cTitle;
   TObjArray array;

private:
   Bool_t AcceptsName(const TString &name);
   /// The keys of `listOfKeys` the key pass may read, in its order: the names
   /// it accepts, not yet held (DrawList, DrawLaser), of a histogram class.
   /// Later cycles of a name kept while reading are passed over then.
   std::vector<TKey *> KeysToRead(TList *listOfKeys, Bool_t multiFile);
   void Add(TObject *hist);
   void Take(TObject *hist, Bool_t multiFile, Int_t &nh);

   ESelectionVariant fVariant;
   Bool_t fAcceptAll; ///< "*" selects every name without consulting `reg`
   Bool_t fUsable;
   std::unordered_set<std::string> fNames; ///< names held by `array`, for a constant-time duplicate test
};

/// The canvas name: `pattern` + `ctitle` with the variant's texts removed in order.
TString MakeCanvasName(const Char_t *pattern, const Char_t *ctitle, ESelectionVariant variant);

/// True for objects that the procedures may use as histograms.
Bool_t IsHistogram(const TObject *obj);

} // namespace DrawListLib

#endif
