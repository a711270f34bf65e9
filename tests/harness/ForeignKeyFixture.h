// ROOT files holding what other projects store beside their histograms:
// trees, RNTuples, strings and vectors, graphs, sparse histograms, folders,
// objects of classes this process has no dictionary for, keys whose class
// name was altered on disk, and maps with NaN contents. Every name starts
// with "x" and holds no "_" (DrawLaser would pass it over), except the
// std::strings under "xline_1" and "xmap_1", which stand where the overlay
// of "xline" and the slice means of "xmap" are looked up.
#ifndef DRAWLIST_FOREIGN_KEY_FIXTURE_H
#define DRAWLIST_FOREIGN_KEY_FIXTURE_H

#include "TDirectory.h"
#include "TFile.h"
#include "TGraph.h"
#include "TH1C.h"
#include "TH1F.h"
#include "TH2D.h"
#include "TH2F.h"
#include "TH2Poly.h"
#include "TH3F.h"
#include "THnSparse.h"
#include "TObjString.h"
#include "TProfile.h"
#include "TProfile2D.h"
#include "TSystem.h"
#include "TTree.h"

#include <ROOT/RNTupleModel.hxx>
#include <ROOT/RNTupleWriter.hxx>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dltest {

/// The histograms of the fixture with entries, in the order they are written.
inline const std::vector<std::string> &FixtureHistogramNames()
{
   static const std::vector<std::string> names = {"xline", "xbytes",   "xpoly",   "xprofile", "xprofmap",
                                                  "xcube", "xmap",     "xpartnan", "xnanmap", "xhugemap"};
   return names;
}

/// A map of 8 x 10 bins filled with a slope along y; `nan` decides per bin
/// (i, j) whether it holds NaN instead.
template <class NanRule>
TH2F *SlopeMap(const char *name, NanRule nan)
{
   TH2F *h = new TH2F(name, name, 8, 0, 8, 10, -0.5, 0.5);
   for (int i = 1; i <= 8; i++)
      for (int j = 1; j <= 10; j++)
         h->SetBinContent(i, j, nan(i, j) ? std::nan("") : 5. + i + j);
   h->SetEntries(80);
   return h;
}

/// Writes the histograms of FixtureHistogramNames() into the current
/// directory; with `odd` every other kind of key is written between them.
inline void WriteFixtureKeys(TFile &file, bool odd)
{
   file.cd();
   // Every key one cycle: nothing stays in the file's memory to be written again.
   const Bool_t addDirectory = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   auto put = [](TH1 *h) {
      h->Write();
      delete h;
   };
   TH1F *line = new TH1F("xline", "line", 10, 0, 10);
   for (int i = 0; i < 30; i++)
      line->Fill(i % 10 + 0.5, 1 + i % 3);
   put(line);
   if (odd) {
      std::string text = "a std::string";
      file.WriteObject(&text, "xstring");
      // Where the overlay of "xline" is looked up.
      file.WriteObject(&text, "xline_1");
   }
   TH1C *bytes = new TH1C("xbytes", "bytes", 5, 0, 5);
   bytes->Fill(1);
   bytes->Fill(3);
   put(bytes);
   if (odd) {
      std::vector<double> values = {1, 2, 3};
      file.WriteObject(&values, "xvector");
   }
   TH2Poly *poly = new TH2Poly("xpoly", "poly", 0, 4, 0, 4);
   for (int b = 0; b < 4; b++)
      poly->AddBin(b, b, b + 1, b + 1);
   for (int b = 0; b < 4; b++)
      poly->Fill(b + 0.5, b + 0.5, b + 1);
   put(poly);
   if (odd) {
      auto model = ROOT::RNTupleModel::Create();
      auto px = model->MakeField<float>("px");
      auto writer = ROOT::RNTupleWriter::Append(std::move(model), "xntuple", file);
      for (int i = 0; i < 100; i++) {
         *px = 0.1f * i;
         writer->Fill();
      }
   }
   TProfile *prof = new TProfile("xprofile", "profile", 5, 0, 5);
   for (int i = 0; i < 20; i++)
      prof->Fill(i % 5 + 0.5, i);
   put(prof);
   if (odd) {
      TTree *tree = new TTree("xtree", "tree");
      double v = 0;
      tree->Branch("v", &v);
      for (int i = 0; i < 100; i++) {
         v = i;
         tree->Fill();
      }
      tree->Write();
      delete tree;
   }
   TProfile2D *profmap = new TProfile2D("xprofmap", "profile map", 4, 0, 4, 4, -0.5, 0.5);
   for (int i = 0; i < 40; i++)
      profmap->Fill(i % 4 + 0.5, (i % 7) / 7. - 0.45, i);
   put(profmap);
   if (odd) {
      TDirectory *sub = file.mkdir("xdir");
      sub->cd();
      TH1F *inner = new TH1F("xinner", "in a folder", 5, 0, 5);
      inner->Fill(2);
      put(inner);
      file.cd();
   }
   TH3F *cube = new TH3F("xcube", "cube", 4, 0, 4, 4, 0, 4, 4, 0, 4);
   for (int i = 0; i < 10; i++)
      cube->Fill(i % 4 + 0.5, (i + 1) % 4 + 0.5, (i + 2) % 4 + 0.5);
   put(cube);
   if (odd)
      TObjString("an object string").Write("xobjstring");
   put(SlopeMap("xmap", [](int, int) { return false; }));
   if (odd) {
      // Where the slice means of "xmap" are looked up.
      std::string text = "not the slices";
      file.WriteObject(&text, "xmap_1");
   }
   if (odd) {
      const int bins[2] = {10, 10};
      const double lo[2] = {0, 0}, hi[2] = {1, 1};
      THnSparseD sparse("xsparse", "sparse", 2, bins, lo, hi);
      const double point[2] = {0.5, 0.5};
      sparse.Fill(point);
      sparse.Write();
   }
   put(SlopeMap("xpartnan", [](int i, int) { return i % 2 == 0; }));
   if (odd) {
      TGraph graph(3);
      graph.SetPoint(0, 0, 1);
      graph.SetPoint(1, 1, 2);
      graph.SetPoint(2, 2, 3);
      graph.Write("xgraph");
   }
   put(SlopeMap("xnanmap", [](int, int) { return true; }));
   // Finite, but its lowest positive value is beyond single precision.
   TH2D *huge = new TH2D("xhugemap", "huge", 4, 0, 4, 5, -0.5, 0.5);
   for (int i = 1; i <= 4; i++)
      for (int j = 1; j <= 5; j++)
         huge->SetBinContent(i, j, i == 1 ? -1. : 1e40 * j);
   huge->SetEntries(20);
   put(huge);
   if (odd) {
      // Histograms whose keys will claim another class (see AlterKeyClass).
      TH1F *renamed = new TH1F("xrenamed", "claims TF12", 5, 0, 5);
      renamed->Fill(1);
      put(renamed);
      TH1F *unknown = new TH1F("xunknown", "claims a class nobody has", 5, 0, 5);
      unknown->Fill(1);
      put(unknown);
   }
   TH1::AddDirectory(addDirectory);
}

/// Replaces, in every key header of `path` (the key itself and the file's
/// list of keys), the 4-letter class name `from` of the key `name` by `to`.
/// Returns how many headers were changed.
inline int AlterKeyClass(const std::string &path, const std::string &name, const std::string &from,
                         const std::string &to)
{
   std::ifstream in(path, std::ios::binary);
   std::stringstream ss;
   ss << in.rdbuf();
   std::string bytes = ss.str();
   in.close();
   // A key header holds the class name, then the object name, each as a
   // length byte followed by the characters.
   const std::string header = std::string(1, char(from.size())) + from + std::string(1, char(name.size())) + name;
   int changed = 0;
   for (size_t at = bytes.find(header); at != std::string::npos; at = bytes.find(header, at + 1)) {
      bytes.replace(at + 1, from.size(), to);
      changed++;
   }
   std::ofstream out(path, std::ios::binary | std::ios::trunc);
   out << bytes;
   return changed;
}

/// Writes, from a ROOT process of its own, the objects of classes that this
/// process has no dictionary for (tests/harness/foreign_class_writer.C).
inline bool WriteForeignClasses(const std::string &src, const std::string &path)
{
   const std::string cmd = src + "/scripts/root -l -b -q -e 'gSystem->SetBuildDir(\".\", kTRUE)' '" + src +
                           "/tests/harness/foreign_class_writer.C+(\"" + path + "\")' > foreign_writer.log 2>&1";
   return gSystem->Exec(cmd.c_str()) == 0;
}

/// "mixed.root": the foreign classes, then the histograms with every other
/// kind of key between them, two keys with altered class names. "clean.root":
/// the same histograms in the same order, and nothing else.
inline bool WriteMixedAndCleanFiles(const std::string &src)
{
   if (!WriteForeignClasses(src, "mixed.root"))
      return false;
   TDirectory *before = gDirectory;
   {
      TFile mixed("mixed.root", "UPDATE");
      WriteFixtureKeys(mixed, true);
      mixed.Close();
   }
   {
      TFile clean("clean.root", "RECREATE");
      WriteFixtureKeys(clean, false);
      clean.Close();
   }
   if (before)
      before->cd();
   return AlterKeyClass("mixed.root", "xrenamed", "TH1F", "TF12") >= 2 &&
          AlterKeyClass("mixed.root", "xunknown", "TH1F", "Q9Zx") >= 2;
}

} // namespace dltest

#endif
