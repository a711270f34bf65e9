/*
 * Reduces the histograms of a run's ROOT file to named quantities, each with a value and an error,
 * and turns such a summary into JSON and back. SummariseRun opens the run and hands the selected
 * histograms one at a time to SummariseHistogram, along with their counterparts from a reference
 * run, which ReferenceHistograms keeps in a process-wide static. ReadReferenceOnce can fill that
 * static ahead of time. SummaryToJson writes nested arrays that TSummaryReader, driven by
 * SummaryFromJson, takes apart by nesting depth, so a change of layout has to be made on both
 * sides.
 */
#include "../inc/RunSummary.h"
#include "../inc/RunIdentity.h"

#include "../../comparison/inc/HistogramWalk.h"
#include "../../comparison/inc/RunInputs.h"

#include "TF1.h"
#include "TFile.h"
#include "TH1.h"
#include "TKey.h"
#include "TList.h"
#include "TPRegexp.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>

namespace TrendLib {

namespace {

// Stands for a value that does not exist; Number writes it as null, and the reader turns null back
// into it.
constexpr Double_t kNaN = std::numeric_limits<Double_t>::quiet_NaN();

const char *kAxisSuffix[] = {"", "_y", "_z"};

// The caller owns the result. A null key or an object that is no histogram gives nullptr, and such
// an object is deleted here.
TH1 *ReadHistogram(TKey *key)
{
   TObject *obj = key ? key->ReadObj() : nullptr;
   if (obj && obj->InheritsFrom(TH1::Class())) {
      // Detached from its file, which would otherwise delete the histogram on closing while a
      // unique_ptr still owns it.
      static_cast<TH1 *>(obj)->SetDirectory(nullptr);
      return static_cast<TH1 *>(obj);
   }
   delete obj;
   return nullptr;
}

// JSON has no NaN or infinity, so both become null; an infinity therefore reads back as NaN.
nlohmann::json Number(Double_t v)
{
   return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
}


} // namespace

// With no select pattern a path starts as in, otherwise one match is enough; a match of any
// exclude pattern then takes it out. With select "^trk/" and exclude "raw", trk/pt is in and
// trk/pt_raw is out.
bool TSummaryOptions::Selected(const std::string &path) const
{
   const TString p(path.c_str());
   bool in = select.empty();
   for (auto &re : select)
      in = in || re->MatchB(p);
   for (auto &re : exclude)
      in = in && !re->MatchB(p);
   return in;
}

// Uses the patterns' source texts, and the tests in their order: no tests and the one select text
// "^trk/" give "tests= select=^trk/".
std::string TSummaryOptions::Fingerprint() const
{
   std::string s = "tests=";
   for (auto t : tests)
      s += std::string(CompareRunsLib::TestName(t)) + ",";
   for (auto &t : selectText)
      s += " select=" + t;
   for (auto &t : excludeText)
      s += " exclude=" + t;
   return s;
}

// The reference may be null. Each requested test still gets its entry then, with NaN as metric, so
// the list of names does not depend on whether a comparison was possible.
THistSummary SummariseHistogram(const std::string &path, const TH1 &h, const TH1 *reference,
                                const TSummaryOptions &options)
{
   THistSummary s;
   s.path = path;
   s.className = h.ClassName();
   s.quantities.push_back({"entries", h.GetEntries(), 0});
   // Every cell, under- and overflows of every axis included.
   Double_t sum = 0, err2 = 0;
   for (Int_t i = 0; i < h.GetNcells(); ++i) {
      sum += h.GetBinContent(i);
      err2 += h.GetBinError(i) * h.GetBinError(i);
   }
   // Bin errors add in quadrature: two cells with errors 3 and 4 give 5.
   s.quantities.push_back({"integral", sum, std::sqrt(err2)});
   // ROOT gives a width of 0 for contents holding NaN or infinities: they have none.
   const bool finite = std::isfinite(sum);
   // A 2D histogram gives mean, rms, mean_y, rms_y. The bound of 3 keeps the index inside
   // kAxisSuffix.
   for (Int_t axis = 1; axis <= h.GetDimension() && axis <= 3; ++axis) {
      const std::string suffix = kAxisSuffix[axis - 1];
      s.quantities.push_back({"mean" + suffix, finite ? h.GetMean(axis) : kNaN, finite ? h.GetMeanError(axis) : kNaN});
      s.quantities.push_back({"rms" + suffix, finite ? h.GetStdDev(axis) : kNaN, finite ? h.GetStdDevError(axis) : kNaN});
   }
   TIter next(h.GetListOfFunctions());
   while (TObject *obj = next()) {
      if (!obj->InheritsFrom(TF1::Class()))
         continue;
      const TF1 *f = static_cast<const TF1 *>(obj);
      s.function = f->GetName();
      for (Int_t p = 0; p < f->GetNpar(); ++p)
         s.quantities.push_back({"par" + std::to_string(p), f->GetParameter(p), f->GetParError(p)});
      // Stops at the first function: a second one would add another par0, par1 and so on under the
      // same names.
      break;
   }
   for (CompareRunsLib::ETest t : options.tests) {
      Double_t metric = kNaN;
      std::string why;
      if (reference && CompareRunsLib::SameBinning(*reference, h, why)) {
         const CompareRunsLib::TTestResult r =
            CompareRunsLib::RunTest(t, *reference, h, CompareRunsLib::DefaultThreshold(t));
         // Only the metric is kept, not whether the test passed; an untestable pair leaves it NaN.
         if (r.verdict != CompareRunsLib::EVerdict::kUntestable)
            metric = r.metric;
      }
      s.quantities.push_back({CompareRunsLib::TestName(t), metric, 0});
   }
   return s;
}

namespace {

/// The reference run's histograms, read once per process (and before the
/// workers fork, so that they share them): every run's tests need them.
struct TReferenceHistograms {
   std::string key; ///< the run's identity and the options it was read with
   std::string error; ///< why it could not be read
   // Owns the histograms; SummariseRun borrows plain pointers, which hold until
   // ReferenceHistograms reads again.
   std::map<std::string, std::unique_ptr<TH1>> byPath;
};

// Holds one reference at a time: a call with another key frees the former histograms, and
// references returned earlier then show the new content.
const TReferenceHistograms &ReferenceHistograms(const std::string &location, const TSummaryOptions &options)
{
   static TReferenceHistograms ref;
   // Read again when the file changed since, or other histograms are selected.
   const std::string key = ReadRunIdentity(location).Key() + "\n" + options.Fingerprint();
   if (ref.key == key)
      return ref;
   ref = TReferenceHistograms();
   // Set before the file is opened, so a failed open is remembered as well: the same key then
   // returns an empty map without another try.
   ref.key = key;
   std::unique_ptr<TFile> file(CompareRunsLib::OpenRunFile(location, ref.error));
   if (!file)
      return ref;
   for (const auto &k : CompareRunsLib::ListHistogramKeys(file.get()))
      if (options.Selected(k.path))
         if (TH1 *h = ReadHistogram(k.key))
            ref.byPath[k.path].reset(h);
   file->Close();
   return ref;
}

} // namespace

// The options must be those later given to SummariseRun, or the key differs and the reference is
// read again.
void ReadReferenceOnce(const std::string &reference, const TSummaryOptions &options)
{
   if (!reference.empty())
      ReferenceHistograms(reference, options);
}

// A run that cannot be opened is reported through the summary's error, with its location still
// filled in and no histograms.
TRunSummary SummariseRun(const std::string &location, const std::string &reference, const TSummaryOptions &options)
{
   TRunSummary s;
   s.location = location;
   std::string error;
   std::unique_ptr<TFile> file(CompareRunsLib::OpenRunFile(location, error));
   if (!file) {
      s.error = error;
      return s;
   }
   const TReferenceHistograms *ref = reference.empty() ? nullptr : &ReferenceHistograms(reference, options);
   for (const CompareRunsLib::THistogramKey &k : CompareRunsLib::ListHistogramKeys(file.get())) {
      if (!options.Selected(k.path))
         continue;
      std::unique_ptr<TH1> h(ReadHistogram(k.key));
      if (!h)
         continue;
      const TH1 *refHist = nullptr;
      if (ref) {
         auto it = ref->byPath.find(k.path);
         // A histogram the reference lacks is passed on as null, which makes its test metrics NaN.
         refHist = it == ref->byPath.end() ? nullptr : it->second.get();
      }
      s.histograms.push_back(SummariseHistogram(k.path, *h, refHist, options));
   }
   file->Close();
   return s;
}

// A summary's JSON: {"location", "error" (when not read), "histograms": [
// {"path", "class", "function" (when one), "q": [[NAME, VALUE, ERROR], ...]}]},
// the quantities as an array, in their order.
std::string SummaryToJson(const TRunSummary &s)
{
   nlohmann::json j;
   j["location"] = s.location;
   if (!s.error.empty())
      j["error"] = s.error;
   // Made an array explicitly: a run without histograms would otherwise be written as null, which
   // the reader refuses.
   nlohmann::json hists = nlohmann::json::array();
   for (const THistSummary &h : s.histograms) {
      nlohmann::json q = nlohmann::json::array();
      for (const TQuantity &x : h.quantities)
         q.push_back({x.name, Number(x.value), Number(x.error)});
      // Pairs that start with a string make nlohmann build an object here, whereas the name, value
      // and error above become an array.
      nlohmann::json jh = {{"path", h.path}, {"class", h.className}, {"q", q}};
      if (!h.function.empty())
         jh["function"] = h.function;
      hists.push_back(jh);
   }
   j["histograms"] = hists;
   return j.dump();
}

namespace {

/// Reads a summary's JSON as it streams by (nlohmann's SAX events), into
/// the summary itself: no document is built, which made reading a thousand
/// kept summaries several times slower.
class TSummaryReader : public nlohmann::json_sax<nlohmann::json> {
public:
   explicit TSummaryReader(TRunSummary &s) : fS(s) {}
   std::string fError;

   bool null() override { return Value(kNaN, nullptr); }
   bool boolean(bool) override { return Fail("a true or false"); }
   bool number_integer(number_integer_t v) override { return Value(Double_t(v), nullptr); }
   bool number_unsigned(number_unsigned_t v) override { return Value(Double_t(v), nullptr); }
   bool number_float(number_float_t v, const string_t &) override { return Value(v, nullptr); }
   bool string(string_t &v) override { return Value(0, &v); }
   bool binary(binary_t &) override { return Fail("binary data"); }
   // The depth tells what is being read: 1 the summary, 2 the histograms array, 3 one histogram, 4
   // its q array, 5 one quantity.
   bool start_object(std::size_t) override
   {
      ++fDepth;
      if (fDepth == 3)
         fS.histograms.emplace_back();
      return fDepth <= 3 || Fail("an object too deep");
   }
   bool key(string_t &k) override
   {
      fKey = k;
      return true;
   }
   bool end_object() override
   {
      --fDepth;
      return true;
   }
   bool start_array(std::size_t) override
   {
      ++fDepth;
      fIndex = 0;
      if (fDepth == 2 && fKey != "histograms")
         return Fail("an array for " + fKey);
      if (fDepth == 4 && fKey != "q")
         return Fail("an array for " + fKey);
      if (fDepth == 5)
         fS.histograms.back().quantities.emplace_back();
      return fDepth <= 5 || Fail("an array too deep");
   }
   bool end_array() override
   {
      if (fDepth == 2)
         fHistograms = true;
      --fDepth;
      return true;
   }
   bool parse_error(std::size_t at, const std::string &, const nlohmann::detail::exception &e) override
   {
      return Fail(std::string(e.what()) + " at byte " + std::to_string(at));
   }
   // A text can be valid JSON and still be no summary, so the location and the end of the
   // histograms array must both have been seen.
   bool Complete() const { return fError.empty() && fLocation && fHistograms; }

private:
   // Returning false makes the parser stop; the first message is the one kept.
   bool Fail(const std::string &what)
   {
      if (fError.empty())
         fError = what;
      return false;
   }
   /// A number (NaN for null) or a string, at the place the reader is.
   bool Value(Double_t v, string_t *text)
   {
      if (fDepth == 1) {
         if (!text)
            return Fail("a number for " + fKey);
         if (fKey == "location")
            fS.location = *text, fLocation = true;
         else if (fKey == "error")
            fS.error = *text;
         return true;
      }
      if (fDepth == 3) {
         if (!text)
            return Fail("a number for " + fKey);
         // A key other than path or class lands in function, the one other string SummaryToJson
         // writes at this depth.
         THistSummary &h = fS.histograms.back();
         (fKey == "path" ? h.path : fKey == "class" ? h.className : h.function) = *text;
         return true;
      }
      if (fDepth == 5) {
         TQuantity &q = fS.histograms.back().quantities.back();
         const int i = fIndex++;
         // Position 0 must be text and positions 1 and 2 numbers or null; a fourth element has i =
         // 3 and fails.
         if ((i == 0) != (text != nullptr) || i > 2)
            return Fail("a quantity that is no [NAME, VALUE, ERROR]");
         if (i == 0)
            q.name = *text;
         else
            (i == 1 ? q.value : q.error) = v;
         return true;
      }
      return Fail("a value out of place");
   }

   TRunSummary &fS;
   int fDepth = 0, fIndex = 0;
   std::string fKey;
   bool fLocation = false, fHistograms = false;
};

} // namespace

// The summary is cleared first and filled while parsing, so after a false return it may hold a
// part of the text's content. The error is written on failure only.
bool SummaryFromJson(const std::string &text, TRunSummary &s, std::string &error)
{
   s = TRunSummary();
   TSummaryReader reader(s);
   const bool ok = nlohmann::json::sax_parse(text, &reader) && reader.Complete();
   if (!ok)
      error = "not a run summary: " + (reader.fError.empty() ? std::string("no location or histograms") : reader.fError);
   return ok;
}

} // namespace TrendLib
