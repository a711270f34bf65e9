// Probe of the JSON reader: a field that is missing or of another type is a
// failed check and the test goes on to its closing line; with PROBE_CHECK=pass
// the fields are there and it passes.
#include "../JsonRead.h"

void probe_json_field()
{
   const bool whole = std::string(gSystem->Getenv("PROBE_CHECK") ? gSystem->Getenv("PROBE_CHECK") : "") == "pass";
   std::ofstream("probe.json") << (whole ? R"({"counts": {"failing": 8}, "histograms": [{"path": "h"}]})"
                                         : R"({"counts": {}, "histograms": [{"path": 3}]})");
   const nlohmann::json j = READ_JSON("probe.json");
   EXPECT_EQ(JSON_FIELD(int, j, "counts", "failing"), whole ? 8 : 0);
   EXPECT_EQ(JSON_FIELD(std::string, j, "histograms", 0, "path"), whole ? "h" : "");
   EXPECT_EQ(JSON_ARRAY(j, "histograms").size(), 1u);
   dltest::Finish("probe_json_field");
}
