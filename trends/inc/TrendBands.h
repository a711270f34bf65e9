// The band a quantity's values should stay in: median +- k * 1.4826 * MAD of
// its values over the runs (the MAD scaled to a normal sigma), or limits from
// a thresholds file of lines "REGEX QUANTITY=LOW:HIGH ..." (either limit may
// be left empty; "#" starts a comment; per quantity the first matching line
// that sets it wins), the same rules as drawlist-compare's thresholds file.
//   ^trk/   mean=-0.1:0.1  ks=0.01:
#ifndef DRAWLIST_TRENDBANDS_H
#define DRAWLIST_TRENDBANDS_H

#include "../../plotting/inc/HistSelection.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TrendLib {

struct TBand {
   bool defined = false; ///< false: too few values, no verdicts
   double low = 0, high = 0;
   bool fromRule = false;
};

/// median +- k * s of the finite values, s the larger of 1.4826 * MAD and
/// `errorFloor` (the values' typical error: a band is never narrower than
/// what their own errors allow, which the MAD of a few runs can be by
/// chance); undefined for fewer than two values.
TBand RobustBand(std::vector<double> values, double k, double errorFloor = 0);

/// The band of a comparison test's metric: only its failing side is
/// limited, and never tighter than the test's own threshold (a p-value
/// fails below both the band and the threshold, a deviation above both).
TBand TestMetricBand(const TBand &robust, const std::string &test);

class TBandRules {
public:
   bool AddRules(const std::string &text, const std::string &source, std::string &error);
   bool ReadFile(const std::string &path, std::string &error);
   /// The limits the rules give this histogram's quantity; false when none does.
   bool For(const std::string &path, const std::string &quantity, TBand &band) const;

private:
   struct TRule {
      std::shared_ptr<DrawListLib::TPatternRegexp> regexp;
      std::map<std::string, TBand> limits;
   };
   std::vector<TRule> fRules;
};

} // namespace TrendLib

#endif
