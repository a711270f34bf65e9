#include "../inc/RunSummary.h"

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

constexpr Double_t kNaN = std::numeric_limits<Double_t>::quiet_NaN();

const char *kAxisSuffix[] = {"", "_y", "_z"};

TH1 *ReadHistogram(TKey *key)
{
   TObject *obj = key ? key->ReadObj() : nullptr;
   if (obj && obj->InheritsFrom(TH1::Class())) {
      static_cast<TH1 *>(obj)->SetDirectory(nullptr);
      return static_cast<TH1 *>(obj);
   }
   delete obj;
   return nullptr;
}

nlohmann::ordered_json Number(Double_t v)
{
   return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
}

Double_t FromNumber(const nlohmann::ordered_json &j)
{
   return j.is_number() ? j.get<Double_t>() : kNaN;
}

} // namespace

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
   s.quantities.push_back({"integral", sum, std::sqrt(err2)});
   // ROOT gives a width of 0 for contents holding NaN or infinities: they have none.
   const bool finite = std::isfinite(sum);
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
      break;
   }
   for (CompareRunsLib::ETest t : options.tests) {
      Double_t metric = kNaN;
      std::string why;
      if (reference && CompareRunsLib::SameBinning(*reference, h, why)) {
         const CompareRunsLib::TTestResult r =
            CompareRunsLib::RunTest(t, *reference, h, CompareRunsLib::DefaultThreshold(t));
         if (r.verdict != CompareRunsLib::EVerdict::kUntestable)
            metric = r.metric;
      }
      s.quantities.push_back({CompareRunsLib::TestName(t), metric, 0});
   }
   return s;
}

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
   std::unique_ptr<TFile> ref;
   std::map<std::string, TKey *> refKeys;
   if (!reference.empty()) {
      ref.reset(reference == location ? nullptr : CompareRunsLib::OpenRunFile(reference, error));
      TFile *r = reference == location ? file.get() : ref.get();
      if (r)
         for (const auto &k : CompareRunsLib::ListHistogramKeys(r))
            refKeys[k.path] = k.key;
   }
   for (const CompareRunsLib::THistogramKey &k : CompareRunsLib::ListHistogramKeys(file.get())) {
      if (!options.Selected(k.path))
         continue;
      std::unique_ptr<TH1> h(ReadHistogram(k.key));
      if (!h)
         continue;
      auto rk = refKeys.find(k.path);
      // The reference run against itself: its own histogram, read once.
      std::unique_ptr<TH1> rh(rk == refKeys.end() || rk->second == k.key ? nullptr : ReadHistogram(rk->second));
      const TH1 *refHist = rk == refKeys.end() ? nullptr : rk->second == k.key ? h.get() : rh.get();
      s.histograms.push_back(SummariseHistogram(k.path, *h, refHist, options));
   }
   file->Close();
   if (ref)
      ref->Close();
   return s;
}

std::string SummaryToJson(const TRunSummary &s)
{
   nlohmann::ordered_json j;
   j["location"] = s.location;
   if (!s.error.empty())
      j["error"] = s.error;
   nlohmann::ordered_json hists = nlohmann::ordered_json::array();
   for (const THistSummary &h : s.histograms) {
      nlohmann::ordered_json q = nlohmann::ordered_json::object();
      for (const TQuantity &x : h.quantities)
         q[x.name] = {Number(x.value), Number(x.error)};
      nlohmann::ordered_json jh = {{"path", h.path}, {"class", h.className}, {"q", q}};
      if (!h.function.empty())
         jh["function"] = h.function;
      hists.push_back(jh);
   }
   j["histograms"] = hists;
   return j.dump();
}

bool SummaryFromJson(const std::string &text, TRunSummary &s, std::string &error)
{
   s = TRunSummary();
   try {
      const nlohmann::ordered_json j = nlohmann::ordered_json::parse(text);
      s.location = j.at("location").get<std::string>();
      if (j.contains("error"))
         s.error = j.at("error").get<std::string>();
      for (const auto &jh : j.at("histograms")) {
         THistSummary h;
         h.path = jh.at("path").get<std::string>();
         h.className = jh.at("class").get<std::string>();
         if (jh.contains("function"))
            h.function = jh.at("function").get<std::string>();
         for (auto it = jh.at("q").begin(); it != jh.at("q").end(); ++it)
            h.quantities.push_back({it.key(), FromNumber(it.value().at(0)), FromNumber(it.value().at(1))});
         s.histograms.push_back(h);
      }
   } catch (const std::exception &e) {
      error = std::string("not a run summary: ") + e.what();
      return false;
   }
   return true;
}

} // namespace TrendLib
