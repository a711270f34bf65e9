// What several benchmarks share: the best time of a few runs, and the example
// run scripts/bench.sh writes beside each benchmark's folder, with its first
// fourteen response maps.
#ifndef DRAWLIST_BENCH_BENCHSETUP_H
#define DRAWLIST_BENCH_BENCHSETUP_H

#include "TFile.h"
#include "TH2.h"
#include "TKey.h"
#include "TStopwatch.h"
#include "TString.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace BenchSetup {

/// The shortest wall-clock time of `repeat` calls of `f`, in seconds.
inline double Best(const std::function<void()> &f, int repeat = 3)
{
   double best = 1e30;
   for (int r = 0; r < repeat; ++r) {
      TStopwatch sw;
      f();
      best = std::min(best, sw.RealTime());
   }
   return best;
}

/// The example run ../data/tpc.root, or nullptr when it cannot be read.
inline TFile *OpenExampleRun()
{
   TFile *f = TFile::Open("../data/tpc.root");
   if (!f || f->IsZombie())
      return nullptr;
   return f;
}

/// The first fourteen response maps (pad_X_RC...) of `f`, in key order.
inline std::vector<TH2 *> FourteenMaps(TFile *f)
{
   std::vector<TH2 *> maps;
   TIter next(f->GetListOfKeys());
   while (TKey *key = static_cast<TKey *>(next()))
      if (TString(key->GetName()).BeginsWith("pad_X_RC") && maps.size() < 14)
         if (TH2 *h = dynamic_cast<TH2 *>(key->ReadObj()))
            maps.push_back(h);
   return maps;
}

} // namespace BenchSetup

#endif
