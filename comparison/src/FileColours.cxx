#include "../inc/FileColours.h"

#include "Rtypes.h"

namespace DrawListLib {

namespace {

// ROOT's colour 10 is white: the tenth file would vanish. Chosen once from the
// colour wheel's shades by luminance, each the farthest from all before it
// (colours 1 to 9 included).
const Color_t kLaterFiles[] = {
   kRed - 7,     kYellow + 3, kCyan + 3,  kPink + 4,   kMagenta - 7, kOrange - 1,  kGreen + 2,  kViolet + 2, kCyan - 5,
   kAzure + 1,   kRed - 3,    kMagenta - 3, kRed - 5,  kRed + 2,     kPink - 3,    kBlue - 2,   kCyan + 2,   kRed - 1,
   kCyan + 4,    kAzure + 2,  kSpring + 3, kPink + 2,  kYellow + 4,  kGreen - 1,   kTeal - 7,   kViolet - 3, kMagenta - 2,
   kPink - 9,    kBlue - 4,   kOrange + 2, kYellow - 5, kGreen + 3,  kBlue - 5,    kOrange + 4, kAzure - 1,  kViolet + 1,
   kMagenta - 4, kMagenta + 1, kPink - 1,  kGreen + 1,  kViolet - 8};
constexpr Int_t kNLater = sizeof(kLaterFiles) / sizeof(kLaterFiles[0]);

} // namespace

Color_t FileColor(Int_t l)
{
   if (l < 9)
      return Color_t(l + 1);
   return kLaterFiles[(l - 9) % kNLater];
}

} // namespace DrawListLib
