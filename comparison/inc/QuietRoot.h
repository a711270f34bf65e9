// Keeps ROOT's messages off the console while it lives, and remembers the
// first warning or error: a test that ROOT complains about has no result.
#ifndef DRAWLIST_QUIETROOT_H
#define DRAWLIST_QUIETROOT_H

#include "TError.h"

#include <string>

namespace CompareRunsLib {

class TQuietRoot {
public:
   TQuietRoot();
   ~TQuietRoot();
   TQuietRoot(const TQuietRoot &) = delete;
   TQuietRoot &operator=(const TQuietRoot &) = delete;
   bool Complained() const;
   /// "Chi2TestX: ..." of the first warning or error, empty when none.
   std::string First() const;

private:
   ErrorHandlerFunc_t fOld;
};

} // namespace CompareRunsLib

#endif
