// Records of any name stay records: each is one line that a C compiler reads
// back, as a row of an initializer list, into the very name and values
// written. And Tcheb.out is written only when it is a plain file of its own.
#include "harness/TestHarness.h"
#include "harness/SliceFixtures.h"
#include "../fitting/inc/ParameterRecord.h"

#include "TH2F.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace dltest;

namespace {

const int kNpar = 3;

struct TRecordCase {
   std::string name;
   double params[kNpar + 1];
   double prob;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

/// Names that break a record written with a bare %s, and values no C literal writes.
std::vector<TRecordCase> Cases()
{
   return {
      {"plain_1", {2, 0.5, -0.25, 1e-3}, 0.5},
      {"new\nline_1", {1, 1, 2, 3}, 0.02},
      {"quote\"_1", {1, 1, 2, 3}, 0.02},
      {"\"},{\"inj\",\"Tcheb\"_1", {1, 1, 2, 3}, 0.02},
      {"back\\slash\\_1", {1, 1, 2, 3}, 0.02},
      {"tab\there\rcr_1", {1, 1, 2, 3}, 0.02},
      {std::string("ctl\001""7\037\177_1"), {1, 1, 2, 3}, 0.02}, // an octal escape followed by a digit
      {"tri?\?=graph?\?/_1", {1, 1, 2, 3}, 0.02},
      {"utf8 \xc3\xa9\xe2\x82\xac_1", {1, 1, 2, 3}, 0.02},
      {"bad utf8 \xff\xc3(\xed\xa0\x80_1", {1, 1, 2, 3}, 0.02},
      {"%s%n%d_1", {1, 1, 2, 3}, 0.02},
      {"nonfinite_1", {kNaN, kNaN, kInf, -kInf}, kNaN},
   };
}

/// Hex of every byte: what the compiled reader prints and what the names are.
std::string Hex(const std::string &s)
{
   std::string h;
   for (unsigned char c : s)
      h += Form("%02x", c);
   return h.empty() ? "-" : h;
}

std::string Number(double v)
{
   if (std::isnan(v))
      return "nan";
   return Form("%.17g", v);
}

/// Compiles `records` as rows of an initializer list (strict C++11, in which
/// trigraphs are read) and runs the program, which prints each row's texts in
/// hex and its numbers; empty when it does not compile.
std::string CompileAndRead(const std::string &records, const std::string &rowType, const std::string &print)
{
   { std::ofstream("records.inc", std::ios::binary) << records; }
   std::ofstream src("reader.cxx");
   src << "#include <cmath>\n#include <cstdio>\n#include <cstring>\n"
       << "struct Row " << rowType << ";\n"
       << "static const Row rows[] = {\n#include \"records.inc\"\n};\n"
       << "static void hex(const char *s) { if (!*s) std::printf(\"-\");"
          " for (; *s; s++) std::printf(\"%02x\", (unsigned char)*s); }\n"
       << "static void num(double v) { if (std::isnan(v)) std::printf(\" nan\"); else std::printf(\" %.17g\", v); }\n"
       << "int main() { for (const Row &r : rows) { " << print << " std::printf(\"\\n\"); } }\n";
   src.close();
   gSystem->Unlink("reader");
   if (gSystem->Exec("c++ -std=c++11 -pedantic-errors -trigraphs -o reader reader.cxx > compile.log 2>&1") != 0) {
      std::cerr << ReadFile("compile.log");
      return "";
   }
   gSystem->Exec("./reader > read.txt");
   return ReadFile("read.txt");
}

void CheckDrawListRecords()
{
   std::string records, expected;
   for (const TRecordCase &k : Cases()) {
      double params[20] = {0};
      for (int i = 0; i <= kNpar; i++)
         params[i] = k.params[i];
      const TString rec = DrawListLib::FormatDrawListRecord(k.name.c_str(), 4, 1, 3, 8, params, kNpar, k.prob);
      const std::string line(rec.Data(), rec.Length());
      // One line: the only newline is the one that ends it.
      EXPECT_TRUE(line.find('\n') == line.size() - 1);
      records += line;
      expected += Hex(k.name) + " " + Hex("Tcheb") + " 4 1 3 8 " + std::to_string(int(std::isnan(k.params[0]) ? 0 : k.params[0]));
      for (int i = 1; i <= kNpar; i++)
         expected += " " + Number(std::stod(Form("%12.5e", k.params[i])));
      expected += " " + Number(std::stod(Form("%12.5e", k.prob))) + "\n";
   }
   // An ordinary name is written as it always was.
   EXPECT_TRUE(records.rfind("{\"plain_1\",\"Tcheb\",4,1, 3,8,    2, 5.00000e-01,-2.50000e-01, 1.00000e-03, 5.00000e-01},\n", 0) == 0);
   EXPECT_TRUE(Contains(records, ",         NAN,    INFINITY,   -INFINITY,         NAN},\n"));
   const std::string read =
      CompileAndRead(records, "{ const char *name, *f; int ix, iy, n, R, p0; double p[3]; double prob; }",
                     "hex(r.name); std::printf(\" \"); hex(r.f); std::printf(\" %d %d %d %d %d\", r.ix, r.iy, r.n, r.R, "
                     "r.p0); for (double v : r.p) num(v); num(r.prob);");
   EXPECT_TEXT(read, expected);
}

void CheckDrawLaserRecords()
{
   std::string records, expected;
   for (const TRecordCase &k : Cases()) {
      double params[20] = {0};
      for (int i = 0; i <= kNpar; i++)
         params[i] = k.params[i];
      // The function's name is written the same way as the slice's.
      const std::string func = "f" + k.name;
      const TString rec = DrawListLib::FormatDrawLaserRecord(k.name.c_str(), func.c_str(), params, kNpar, k.prob);
      const std::string line(rec.Data(), rec.Length());
      EXPECT_TRUE(line.find('\n') == line.size() - 1);
      records += line;
      expected += Hex(k.name) + " " + Hex(func) + " " + std::to_string(std::isnan(k.params[0]) ? 0 : TMath::Nint(k.params[0]));
      for (int i = 1; i <= kNpar; i++)
         expected += " " + Number(std::stod(Form("%10.5f", k.params[i])));
      expected += " " + Number(std::stod(Form("%10.5f", k.prob))) + "\n";
   }
   EXPECT_TRUE(records.rfind("{\"plain_1\",\"fplain_1\",         2,   0.50000,  -0.25000,   0.00100,   0.50000},\n", 0) == 0);
   const std::string read = CompileAndRead(records, "{ const char *name, *f; int p0; double p[3]; double prob; }",
                                           "hex(r.name); std::printf(\" \"); hex(r.f); std::printf(\" %d\", r.p0); "
                                           "for (double v : r.p) num(v); num(r.prob);");
   EXPECT_TEXT(read, expected);
}

/// A histogram whose name holds a newline and a quote, through DrawList's
/// slices: its two records are two lines of Tcheb.out that read back.
void CheckThroughDrawList()
{
   gSystem->Unlink("Tcheb.out");
   const std::string name = "odd\n\"name";
   KnownSlices(name.c_str());
   Capture([] { DrawList("^odd", "", 1, 1, 0, 2, -0.4, 0.6, 2, kFALSE); });
   const std::string file = ReadFile("Tcheb.out");
   EXPECT_EQ(Lines(file).size(), size_t(2));
   const std::string read = CompileAndRead(
      file, "{ const char *name, *f; int ix, iy, n, R, p0; double p[2]; double prob; }", "hex(r.name);");
   EXPECT_TEXT(read, Hex(name + "_1") + "\n" + Hex(name + "_2") + "\n");
}

/// What Tcheb.out may be when a record is appended: the outcome and ROOT's Error.
struct TPlaceCase {
   const char *what;
   std::function<void()> make;
   const char *error; ///< the refusal's words, after "cannot append to Tcheb.out: "
};

void CheckRecordFilePlaces()
{
   gSystem->mkdir("elsewhere");
   const std::string outside = "elsewhere/target";
   const std::vector<TPlaceCase> cases = {
      {"a symbolic link to a file elsewhere",
       [&] { std::ofstream(outside) << "theirs\n"; symlink("elsewhere/target", "Tcheb.out"); },
       "it is a symbolic link, which is not followed"},
      {"a dangling symbolic link", [] { symlink("elsewhere/none", "Tcheb.out"); },
       "it is a symbolic link, which is not followed"},
      {"a hard link to a file elsewhere",
       [&] { std::ofstream(outside) << "theirs\n"; link("elsewhere/target", "Tcheb.out"); },
       "it is a hard link, another name of the same file"},
      {"a FIFO", [] { mkfifo("Tcheb.out", 0644); }, "it is not a plain file"},
   };
   for (const TPlaceCase &k : cases) {
      gSystem->Unlink("Tcheb.out");
      gSystem->Unlink(outside.c_str());
      k.make();
      const std::string out = Capture([] {
         DrawListLib::TRecordFile rec("DrawList", "place_1");
         rec.Append("{\"place_1\"},\n");
      });
      EXPECT_TEXT(k.what + (": " + out), k.what + (std::string(": Error in <DrawList>: cannot append to Tcheb.out: ") +
                                                   k.error + ": the record of place_1 is lost\n"));
      struct stat st;
      if (lstat("elsewhere/target", &st) == 0)
         EXPECT_TEXT(ReadFile(outside), "theirs\n");
      EXPECT_TRUE(!FileExists("elsewhere/none"));
   }
   gSystem->Unlink("Tcheb.out");

   // Through the procedure: a link planted before DrawList's records is refused for each.
   gSystem->Unlink(outside.c_str());
   symlink("elsewhere/none", "Tcheb.out");
   KnownSlices("linked");
   const std::string out = Capture([] { DrawList("^linked", "", 1, 1, 0, 2, -0.4, 0.6, 2, kFALSE); });
   EXPECT_TRUE(Contains(out, "Error in <DrawList>: cannot append to Tcheb.out: it is a symbolic link, which is not "
                             "followed: the record of linked_1 is lost\n"));
   EXPECT_TRUE(Contains(out, "the record of linked_2 is lost\n"));
   EXPECT_TRUE(!FileExists("elsewhere/none"));
   gSystem->Unlink("Tcheb.out");

   // A plain file of its own is appended to as before.
   {
      DrawListLib::TRecordFile rec("DrawList", "fine_1");
      rec.Append("{\"fine_1\"},\n");
   }
   EXPECT_TEXT(ReadFile("Tcheb.out"), "{\"fine_1\"},\n");
}

} // namespace

void test_record_literals()
{
   CheckDrawListRecords();
   CheckDrawLaserRecords();
   CheckThroughDrawList();
   CheckRecordFilePlaces();
   Finish("test_record_literals");
}
