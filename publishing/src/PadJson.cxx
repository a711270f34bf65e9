#include "../inc/PadJson.h"

#include "TBufferJSON.h"
#include "TClass.h"
#include "TError.h"
#include "TVirtualPad.h"

namespace DrawListLib {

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

namespace {

std::string DataScript(const char *global, int padNumber, const std::string &json)
{
   std::string script = std::string("(window.") + global + "=window." + global + "||{})[" + std::to_string(padNumber) + "]=";
   script.reserve(script.size() + json.size() + 3);
   // JSON is a JavaScript expression; the file is loaded by src, never put
   // inside the page, so a "</script>" in a title cannot end anything.
   script += json;
   script += ";\n";
   return script;
}

} // namespace

std::string PadDataScript(int padNumber, const std::string &json)
{
   return DataScript("QtRootGuiPads", padNumber, json);
}

std::string RatioDataScript(int padNumber, const std::string &json)
{
   return DataScript("QtRootGuiRatios", padNumber, json);
}

} // namespace DrawListLib
