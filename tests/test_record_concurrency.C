// Two ROOT sessions appending to one Tcheb.out at the same time: every line
// that reaches the file is one whole record, and none is lost.
#include "harness/TestHarness.h"
#include "../fitting/inc/ParameterRecord.h"

#include <map>

using namespace dltest;

void test_record_concurrency()
{
   const TString src = gSystem->DirName(gSystem->DirName(__FILE__));
   const int count = 1500;
   gSystem->Unlink("Tcheb.out");
   TString child = TString::Format("%s/scripts/root -l -b -q -e 'gSystem->Load(\"%s/macros/DrawList_C.so\")' "
                                   "'%s/tests/harness/append_records.C(\"%%s\",\"%%s\",%d)' >/dev/null 2>&1",
                                   src.Data(), src.Data(), src.Data(), count);
   TString both = TString::Format(child + " & " + child + " & wait", "A", "B", "B", "A");
   EXPECT_EQ(gSystem->Exec(both), 0);

   std::map<std::string, int> expected;
   const int lengths[] = {20, 3000, 9000};
   for (const char *tag : {"A", "B"})
      for (int i = 0; i < count; i++) {
         const std::string name = std::string(tag) + std::to_string(i) + std::string(lengths[i % 3], tag[0]);
         double params[20] = {double(i), 0.5, -0.25};
         TString rec = DrawListLib::FormatDrawListRecord(name.c_str(), 1, 2, 3, 8, params, 9, 0.5);
         expected[std::string(rec.Data(), rec.Length() - 1)]++;
      }
   const std::string file = ReadFile("Tcheb.out");
   std::vector<std::string> lines = Lines(file);
   EXPECT_EQ(lines.size(), size_t(2 * count));
   EXPECT_TRUE(!file.empty() && file.back() == '\n');
   int torn = 0, switches = 0;
   for (size_t i = 0; i < lines.size(); i++) {
      auto it = expected.find(lines[i]);
      if (it == expected.end() || it->second == 0)
         torn++;
      else
         it->second--;
      if (i > 0 && lines[i].size() > 2 && lines[i - 1].size() > 2 && lines[i][2] != lines[i - 1][2])
         switches++;
   }
   EXPECT_EQ(torn, 0);
   // The sessions did write at the same time: their lines alternate often.
   EXPECT_TRUE(switches > 10);
   printf("test_record_concurrency: %d switches between the sessions' lines\n", switches);
   Finish("test_record_concurrency");
}
