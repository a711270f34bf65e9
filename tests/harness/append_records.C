// One of two sessions appending to one Tcheb.out at once (test_record_concurrency):
// waits until the other is ready too, then appends `count` records, each
// through its own record file as the slice step does.
#include "../../fitting/inc/ParameterRecord.h"

#include "TSystem.h"

#include <string>

void append_records(const char *tag, const char *other, int count)
{
   gSystem->Exec(Form("touch ready_%s", tag));
   while (gSystem->AccessPathName(Form("ready_%s", other)))
      gSystem->Sleep(1);
   const int lengths[] = {20, 3000, 9000}; // within the stream buffer, above its chunk size, above the buffer
   for (int i = 0; i < count; i++) {
      const std::string name = std::string(tag) + std::to_string(i) + std::string(lengths[i % 3], tag[0]);
      double params[20] = {double(i), 0.5, -0.25};
      DrawListLib::TRecordFile out("append_records", name.c_str());
      out.Append(DrawListLib::FormatDrawListRecord(name.c_str(), 1, 2, 3, 8, params, 9, 0.5));
   }
}
