// Every operation the runner lists, called with IDs no table has: each answers with one JSON value
// or an error line, and the game goes on (under ASan+UBSan a stray index fails the run).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_game.h"

namespace {

// One line of output: nothing, or a single JSON value; errors are {"error": "..."}.
void ExpectOneJsonValue(const std::string& line, const std::string& out) {
  if (out.empty()) return;
  EXPECT_EQ(out.find('\n'), std::string::npos) << line;
  const game::Json j = game::Json::parse(out, nullptr, /*allow_exceptions=*/false);
  ASSERT_FALSE(j.is_discarded()) << line << " -> " << out;
  if (j.is_object() && j.contains("error")) {
    EXPECT_TRUE(j["error"].is_string()) << line;
  }
}

TEST(RunnerOperations, EveryOperationSurvivesIdsOutsideEveryTable) {
  testing_support::TestGame g;
  const std::vector<std::string> values = {"-1",         "0",           "26",
                                           "2147483647", "-2147483648", "not-a-number"};
  // The bad value in each position of up to three arguments, the others a valid 1.
  const std::vector<std::string> shapes = {"V", "V V", "V V V", "1 V", "1 V V", "1 1 V"};
  const std::vector<std::string> names = g.runner.operations().Names();
  ASSERT_GT(names.size(), 200u);
  for (const std::string& name : names) {
    ASSERT_EQ(g.Run("new"), "");
    ASSERT_EQ(g.Run("newgame"), "");
    for (const std::string& v : values) {
      for (std::string shape : shapes) {
        for (size_t at = shape.find('V'); at != std::string::npos; at = shape.find('V')) {
          shape.replace(at, 1, v);
        }
        const std::string line = "call " + name + " " + shape;
        ExpectOneJsonValue(line, g.Run(line));
      }
    }
    // The screen is still whole: the tree renders and the game steps on.
    const std::string tree = g.Run("tree");
    EXPECT_EQ(tree.rfind("\"Root [Container]", 0), 0u) << name;
    EXPECT_EQ(g.Run("tick 2"), "") << name;
    EXPECT_EQ(g.Run("frame 1"), "") << name;
  }
}

// Where an operation indexes a view or cache by its ID, the registration refuses IDs outside the
// table's range with an error line naming the range; both ends of the range still work.
TEST(RunnerOperations, IdRangesAreTheTablesAndRefusedOutside) {
  testing_support::TestGame g;
  g.Run("new");
  g.Run("newgame");
  struct Case {
    const char* op;
    int first, last;
  };
  const Case cases[] = {
      {"Machining.ShowOneRefining", 1, 25},
      {"Machining.BuildField", 1, 25},
      {"Machining.ShowOneComputerRate", 1, 25},
      {"Planet.ShowOneCollect", 1, 25},
      {"Electric.ShowOneGetElectric", 1, 25},
      {"Electric.BuildGetElectric", 1, 25},
      {"Science.SiMaxSet", 1, 140},
      {"Science.HumanMaxSet", 1000, 1064},
      {"Science.BitMaxSet", 8000, 8012},
      {"Science.YabouMaxSet", 9000, 9026},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    const std::string range =
        " (takes " + std::to_string(c.first) + ".." + std::to_string(c.last) + ")\"}";
    for (int id : {c.first, c.last}) {
      EXPECT_EQ(g.Run("call " + std::string(c.op) + " " + std::to_string(id)), "null");
    }
    for (int id : {c.first - 1, c.last + 1}) {
      EXPECT_EQ(g.Run("call " + std::string(c.op) + " " + std::to_string(id)),
                "{\"error\":\"out of range: " + std::to_string(id) + range);
    }
  }
}

}  // namespace
