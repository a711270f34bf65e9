// The two record forms of Tcheb.out, field by field, and the C string
// literals their names are written as. (tests/test_record_literals.C reads
// records back with a C compiler.)
#include "../inc/ParameterRecord.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace DrawListLib;

// NaN compares unequal even to itself, so the records are checked as text, never as numbers read
// back.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A control byte becomes a three-digit octal escape, the longest C reads, so byte 1 followed by
// the digit 9 gives \0019 and the 9 stays a character of its own. The second of two question marks
// is escaped, which keeps them from starting a trigraph. Well-formed UTF-8 passes unchanged, while
// a stray byte, an overlong form or an encoded surrogate is escaped byte by byte.
TEST(CStringLiteral, EscapesWhatACompilerWouldReadOtherwise)
{
   struct TCase {
      std::string in, out;
   };
   for (const TCase &k : {TCase{"pad_X_RC_Innerp12_1", "\"pad_X_RC_Innerp12_1\""},
                          TCase{"a b/c.d-e+f(g)[h]{i}%j'k", "\"a b/c.d-e+f(g)[h]{i}%j'k\""},
                          TCase{"q\"b\\n\nt\t", "\"q\\\"b\\\\n\\nt\\t\""},
                          TCase{std::string("\001"
                                            "9\033\177"),
                                "\"\\0019\\033\\177\""},
                          TCase{"a?\?=b?", "\"a?\\?=b?\""},
                          TCase{"\xc3\xa9 \xf0\x9f\x98\x80", "\"\xc3\xa9 \xf0\x9f\x98\x80\""},
                          TCase{"\xff\xc3(\xe0\x80\x80\xed\xa0\x80\xc3",
                                "\"\\377\\303(\\340\\200\\200\\355\\240\\200\\303\""},
                          TCase{"", "\"\""}})
      EXPECT_EQ(CStringLiteral(k.in.c_str()).Data(), k.out);
}

// After the two names come ix, iy, n and R, here 4, 1, 3 and 8, then the parameters and the
// probability. Non-finite values are written as the math.h macro names, so the record still
// compiles as C; parameter 0 is an integer field, and NaN there gives 0.
TEST(ParameterRecord, DrawListForm)
{
   struct TCase {
      const char *name;
      double params[4];
      double prob;
      std::string line;
   };
   for (const TCase &k : {
           TCase{"plain_1", {2, 0.5, -0.25, 1e-3}, 0.5,
                 "{\"plain_1\",\"Tcheb\",4,1, 3,8,    2, 5.00000e-01,-2.50000e-01, 1.00000e-03, 5.00000e-01},\n"},
           // Parameter 0 truncated; a probability below 1e-7 written as 0.
           TCase{"p_1", {-2.9, 1, 2, 3}, 9e-8,
                 "{\"p_1\",\"Tcheb\",4,1, 3,8,   -2, 1.00000e+00, 2.00000e+00, 3.00000e+00, 0.00000e+00},\n"},
           TCase{"nonfinite_1", {kNaN, kNaN, kInf, -kInf}, kNaN,
                 "{\"nonfinite_1\",\"Tcheb\",4,1, 3,8,    0,         NAN,    INFINITY,   -INFINITY,         NAN},\n"},
           TCase{"new\nline_1", {1, 0, 0, 0}, 1,
                 "{\"new\\nline_1\",\"Tcheb\",4,1, 3,8,    1, 0.00000e+00, 0.00000e+00, 0.00000e+00, 1.00000e+00},\n"},
        }) {
      // NparMax is the highest index written, not a count: 3 prints params[0] to params[3].
      double params[kParamsSize] = {0};
      std::copy(k.params, k.params + 4, params);
      EXPECT_EQ(FormatDrawListRecord(k.name, 4, 1, 3, 8, params, 3, k.prob).Data(), k.line) << k.name;
   }
}

// This form carries no ix, iy, n or R, and its function name comes from the caller, so that name
// is escaped too. With five fixed decimals, 9e-8 prints as 0.00000.
TEST(ParameterRecord, DrawLaserForm)
{
   struct TCase {
      const char *name, *func;
      double params[3];
      double prob;
      std::string line;
   };
   for (const TCase &k : {
           // Parameter 0 rounded by TMath::Nint (half to even); the probability as given.
           TCase{"SL_1", "Tcheb", {2.5, 0.125, -1}, 9e-8,
                 "{\"SL_1\",\"Tcheb\",         2,   0.12500,  -1.00000,   0.00000},\n"},
           TCase{"SL_2", "f\"2", {-3.5, kInf, kNaN}, 0.25,
                 "{\"SL_2\",\"f\\\"2\",        -4,  INFINITY,       NAN,   0.25000},\n"},
        }) {
      // With NparMax = 2, three values are printed, parameter 0 included.
      double params[kParamsSize] = {0};
      std::copy(k.params, k.params + 3, params);
      EXPECT_EQ(FormatDrawLaserRecord(k.name, k.func, params, 2, k.prob).Data(), k.line) << k.name;
   }
}

} // namespace
