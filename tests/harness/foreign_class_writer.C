// Run in a ROOT process of its own (ACLiC gives its classes a dictionary
// there): writes objects of classes that the reading process does not know.
#include "TFile.h"
#include "TH1F.h"
#include "TNamed.h"

#include <vector>

struct ForeignRecord {
   int run = 7;
   double gain = 1.5;
   std::vector<double> samples{1, 2, 3};
};

class ForeignHist : public TH1F {
public:
   ForeignHist() {}
   ForeignHist(const char *name) : TH1F(name, name, 5, 0, 5) {}
   int fTag = 3;
   ClassDefOverride(ForeignHist, 1)
};

class ForeignObject : public TNamed {
public:
   ForeignObject() {}
   ForeignObject(const char *name) : TNamed(name, "foreign") {}
   double fValue = 2;
   ClassDefOverride(ForeignObject, 1)
};

void foreign_class_writer(const char *path)
{
   TFile f(path, "RECREATE");
   ForeignHist h("xforeignhist");
   h.Fill(1);
   h.Fill(2);
   h.Write();
   ForeignRecord r;
   f.WriteObject(&r, "xforeignrecord");
   ForeignObject o("xforeignobject");
   o.Write();
   f.Close();
}
