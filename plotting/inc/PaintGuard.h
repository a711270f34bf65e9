// Values ROOT's painter cannot paint: some end the session (TGaxis aborts in
// std::vector::reserve when an axis spans no range it can divide), others
// lose the picture. Each histogram is judged as it is to be drawn, on the
// current pad's scales, and drawn in a form ROOT can paint or left out with
// a note on the pad, with one Warning naming it:
//
// | what the drawn bins hold                                   | value axis | drawn                 |
// |------------------------------------------------------------|------------|-----------------------|
// | a content that is NaN or infinite (1-D)                    | any        | note                  |
// | no content beyond 1e-150 in size, some not 0 (1-D)         | linear     | note                  |
// | the same, a 2-D or 3-D histogram drawn "colz" (its palette) | linear     | note                  |
// | an error that is NaN or infinite (1-D with error bars)     | any        | without error bars    |
// | a content +- error beyond 1e150 in size (1-D, error bars)  | log        | without error bars    |
// | a drawn function with a parameter or a value that is NaN    | log        | without its functions |
// |   or infinite (1-D, its list of functions)                  |            |                       |
// | contents below 1e-150 and beyond 1e30 in size, not 0        | linear     | note                  |
// |   (a 2-D or 3-D histogram drawn "colz")                     |            |                       |
// | a function drawn on the pad itself, as for a histogram's    | log        | note                  |
// | a stack of several with no positive content                 | log        | note                  |
//
// Maps with no finite value, none positive within single precision, or
// negative ones and none positive, on a logarithmic z scale are settled by
// FiniteContent (linear z scale). 2-D and 3-D histograms drawn otherwise than
// "colz" paint whatever they hold, alone; stacked, a map that holds nothing
// positive on a logarithmic scale crashes ROOT's stack painting, and so does
// a 1-D stack of several summed on a logarithmic y scale.
// tests/test_paint_guards.C draws each kind with bare ROOT and with the
// procedures in child processes: where bare ROOT aborts, a guard holds.
#ifndef DRAWLIST_PAINTGUARD_H
#define DRAWLIST_PAINTGUARD_H

#include "Rtypes.h"
#include "TString.h"

class TF1;
class TH1;
class TObject;
class TVirtualPad;

namespace DrawListLib {

/// Sizes of values the painter divides an axis for: below the smallest a
/// linear axis aborts (seen from about 1e-210 on); the bounds keep a margin.
constexpr Double_t kSmallestPaintable = 1e-150;
constexpr Double_t kLargestPaintable = 1e150;
/// A colour scale that also spans values below kSmallestPaintable aborts
/// above single precision (seen from 4e38 on); the bound keeps a margin.
constexpr Double_t kLargestBesideTiny = 1e30;

enum class EPaintForm {
   kAsIs,           ///< ROOT paints it as asked
   kWithoutErrors,  ///< drawn with "HIST": its error bars are what cannot be painted
   kWithoutFunctions, ///< drawn with "HIST" ("E HIST" where it shows error bars): its functions cannot be painted
   kNote            ///< not drawn: a note on the pad says why
};

/// How `h`, drawn with `option` on `pad` (its logarithmic scales), can be
/// painted; `why` tells what is wrong when it is not kAsIs.
EPaintForm PaintForm(const TH1 *h, const char *option, const TVirtualPad *pad, TString *why = nullptr);

/// `option` with "HIST" added when `form` is kWithoutErrors or
/// kWithoutFunctions, and "E" for the latter when `h` drawn so shows errors.
TString PaintOption(const char *option, EPaintForm form, const TH1 *h = nullptr);

/// Whether ROOT can paint `f` on `pad`: on a logarithmic y scale a parameter
/// or a value (at the points it is drawn at) that is NaN or infinite aborts
/// the painter. `why` tells what is wrong when it cannot.
Bool_t CurvePaintable(const TF1 *f, const TVirtualPad *pad, TString *why = nullptr);

/// The Warning of `procedure` naming `h` and what is drawn of it.
void WarnPaintForm(const char *procedure, const TH1 *h, EPaintForm form, const TString &why,
                   const TString &file = "");

/// Draws a note on the current pad saying that `h` is not drawn and why.
void DrawPaintNote(const TObject *h, const TString &why);

/// Draws `h` with `option` on the current pad in a form ROOT can paint, with
/// the Warning when the form is not kAsIs. False when only a note was drawn.
Bool_t DrawPaintable(const char *procedure, TH1 *h, const char *option);

/// Before a canvas is painted into pictures: every histogram its pads show
/// (stacks' included) judged again on the pads' scales; one that cannot be
/// painted is drawn without its error bars or taken off its pad, which gets
/// the note. Nothing changes, and nothing is said, for a canvas the
/// procedures drew, where each was judged already.
void SettleCanvasPainting(const char *procedure, TVirtualPad *canvas);

} // namespace DrawListLib

#endif
