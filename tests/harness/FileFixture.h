// Small ROOT files for the multi-file tests: each file is written from a list
// of histogram shapes, in a folder of its own when asked to.
#ifndef DRAWLIST_FILE_FIXTURE_H
#define DRAWLIST_FILE_FIXTURE_H

#include "TCanvas.h"
#include "THStack.h"
#include "TLegend.h"
#include "TFile.h"
#include "TH1F.h"
#include "TNamed.h"
#include "TROOT.h"
#include "TSystem.h"

#include <sstream>
#include <string>
#include <vector>

namespace dltest {

/// A 1-D histogram of 5 bins whose highest bin holds `max` (bins 0.2, 0.6,
/// 1, 0.6, 0.2 times `max`), with `entries` entries.
inline TH1F *Peak(const char *name, double max, double entries = 10, const char *title = nullptr)
{
   TH1F *h = new TH1F(name, title ? title : name, 5, 0, 5);
   const double shape[5] = {0.2, 0.6, 1.0, 0.6, 0.2};
   for (int b = 1; b <= 5; ++b)
      h->SetBinContent(b, max * shape[b - 1]);
   h->SetEntries(entries);
   return h;
}

struct HistSpec {
   const char *name;
   double max;
   double entries;
};

/// Writes `path` (making its folder) with one key per spec; names given as
/// `named` become TNamed keys, not histograms.
inline void WriteFile(const std::string &path, const std::vector<HistSpec> &hists,
                      const std::vector<const char *> &named = {})
{
   const size_t slash = path.rfind('/');
   if (slash != std::string::npos)
      gSystem->mkdir(path.substr(0, slash).c_str(), kTRUE);
   TDirectory *before = gDirectory;
   TFile f(path.c_str(), "RECREATE");
   for (const HistSpec &s : hists)
      Peak(s.name, s.max, s.entries)->Write();
   for (const char *n : named)
      TNamed(n, "not a histogram").Write();
   f.Close();
   if (before)
      before->cd();
}

/// Deletes every canvas, then closes and deletes every open file.
inline void CloseAll()
{
   gROOT->GetListOfCanvases()->Delete();
   while (TObject *obj = gROOT->GetListOfFiles()->First()) {
      gROOT->GetListOfFiles()->Remove(obj);
      if (TFile *f = dynamic_cast<TFile *>(obj))
         f->Close();
      delete obj;
   }
   gROOT->cd();
}

/// The names of the files in the working directory.
inline std::vector<std::string> DirEntries(const char *dir = ".")
{
   std::vector<std::string> names;
   void *d = gSystem->OpenDirectory(dir);
   while (const char *e = gSystem->GetDirEntry(d))
      if (std::string(e) != "." && std::string(e) != "..")
         names.push_back(e);
   gSystem->FreeDirectory(d);
   return names;
}

/// The first object of class `cls` (or derived) among a pad's primitives.
template <class T>
T *PadPrimitive(TVirtualPad *pad)
{
   TIter next(pad ? pad->GetListOfPrimitives() : nullptr);
   while (TObject *obj = next())
      if (obj->InheritsFrom(T::Class()))
         return static_cast<T *>(obj);
   return nullptr;
}

/// The option with which `obj` was drawn in `pad`; "<absent>" when it is not there.
inline std::string PadDrawOption(TVirtualPad *pad, TObject *obj)
{
   for (TObjLink *lnk = pad ? pad->GetListOfPrimitives()->FirstLink() : nullptr; lnk; lnk = lnk->Next())
      if (lnk->GetObject() == obj)
         return lnk->GetOption();
   return "<absent>";
}

/// The text without ROOT's own message lines ("Info in <...>" and the like),
/// which the publisher and ROOT may add to the procedure's console lines.
inline std::string WithoutRootMessages(const std::string &text)
{
   std::string kept;
   std::stringstream ss(text);
   std::string line;
   while (std::getline(ss, line))
      if (line.find(" in <") == std::string::npos)
         kept += line + "\n";
   return kept;
}

} // namespace dltest

#endif
