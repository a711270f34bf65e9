#include "../inc/TQtPadJson.h"

#include "TBufferJSON.h"
#include "TClass.h"
#include "TError.h"
#include "TVirtualPad.h"

namespace QtRootGui {

std::string PadJson(TVirtualPad *pad)
{
   if (!pad)
      return {};
   // Compact 23: no blanks, and equal neighbours (the empty bins of a sparse
   // 2-D histogram) folded; a third of the plain size and faster to write.
   // Base64 (33) is larger here: most bins of these histograms are empty.
   const TString json = TBufferJSON::ConvertToJSON(pad, pad->IsA(), TBufferJSON::kNoSpaces + TBufferJSON::kSameSuppression);
   if (json.IsNull()) {
      Error("TQtCanvas2Html", "could not write the pad %s as JSON", pad->GetName());
      return {};
   }
   return std::string(json.Data(), json.Length());
}

std::string PadDataScript(int padNumber, const std::string &json)
{
   std::string script = "(window.QtRootGuiPads=window.QtRootGuiPads||{})[" + std::to_string(padNumber) + "]=";
   script.reserve(script.size() + json.size() + 3);
   // JSON is a JavaScript expression; the file is loaded by src, never put
   // inside the page, so a "</script>" in a title cannot end anything.
   script += json;
   script += ";\n";
   return script;
}

} // namespace QtRootGui
