/*
 * Exercises the save text from both sides: records are written as JSON and read back, and
 * hand-written JSON is applied to existing records. The lower layer, WriteSaveJson and
 * ApplySaveJson, deals with fields and number forms; MakeSaveText and ReadSaveText add a digest
 * that is checked before the JSON is applied. Throughout, a refused text must leave the target
 * record exactly as it was, which the tests establish by comparing with a copy taken beforehand.
 */
#include "rules/save_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "native_platform.h"

namespace {

using core::GameData;
using services::ApplySaveJson;
using services::ReadSaveText;
using services::ReadStatus;

// A record that uses every kind of field, with awkward values.
GameData Varied() {
  GameData d;
  d.Raw[1] = 0.1;
  d.Raw[2] = 1.0 / 3.0;
  d.Raw[13] = 1e300;
  d.Material[5] = -2.5e-310;  // subnormal
  d.Item[7] = 123456789012345678.0;
  d.Record[80] = 9007199254740993.0;  // not exactly representable: stays whatever the double is
  // Ordinary comparison treats -0.0 and 0.0 as equal, so a sign lost in reading can only show up
  // when the record is written a second time and the texts are compared.
  d.Human[12] = -0.0;
  d.RecordMax[99] = 4.9406564584124654e-324;
  d.CollectLv[1] = std::numeric_limits<int32_t>::max();
  d.CollectTG[25] = std::numeric_limits<int32_t>::min();
  d.ExeLvMax[49] = 7;
  d.TruthEx[0] = -3;
  d.AutoSet[20] = 2.5;
  d.AutoSetScience[9] = 1e-7;
  d.Round = 3;
  d.Yabou = std::numeric_limits<int64_t>::max();
  d.Bit = std::numeric_limits<int64_t>::min();
  d.LeaveTime = 63900000000;
  d.DateYMD = "2026/1/1";
  // Quotes, the backslash, the line break, the tab and the control character all need escaping in
  // JSON. The slash also ends the \x01 escape, because it is not a hex digit.
  d.UserName = "硅基\"玩家\"\\\n\t\x01/";
  d.CloudDateYMD = "2026/01/02";
  d.Set3 = 0;
  d.ADAllow = true;
  return d;
}

std::string Json(const GameData& d) {
  std::string out;
  EXPECT_TRUE(services::WriteSaveJson(d, out));
  return out;
}

TEST(SaveText, EveryFieldReadsBackExactly) {
  const GameData original = Varied();
  const std::string j = Json(original);
  GameData back;
  // Applying JSON keeps any field whose member is missing, so a member the writer dropped would
  // leave this starting value behind and fail the comparison wherever it differs from the
  // original.
  back.ResetVariables();
  std::string why;
  ASSERT_TRUE(ApplySaveJson(j, back, &why)) << why;
  EXPECT_TRUE(back == original);
  EXPECT_EQ(Json(back), j);  // the text is a fixed point
  // Every element of every array is written, with the allocated lengths.
  EXPECT_NE(j.find("\"AutoSet\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2.5]"), std::string::npos);
  EXPECT_NE(j.find("\"Round\":3,"), std::string::npos);
  EXPECT_NE(j.find("\"ADAllow\":true}"), std::string::npos);
  EXPECT_EQ(j.find_first_of(" \n\r"), std::string::npos);
}

TEST(SaveText, StringsThatAreNotUtf8StillReadBack) {
  GameData d;
  // Each undecodable byte becomes one U+FFFD: ff and c3 give one apiece, the parenthesis after c3
  // survives, and the unfinished pair e2 82 gives two. The name therefore reads back as valid
  // UTF-8, not as the original bytes.
  d.UserName = "ok\xff\xc3(\xe2\x82";  // stray bytes and truncated sequences
  const std::string j = Json(d);
  GameData back;
  ASSERT_TRUE(ApplySaveJson(j, back));
  EXPECT_EQ(back.UserName, "ok\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(SaveText, NonFiniteNumbersAreAWriterFault) {
  for (double bad : {std::numeric_limits<double>::infinity(), -HUGE_VAL, std::nan("")}) {
    GameData d;
    d.Raw[3] = bad;
    std::string out, fault;
    EXPECT_FALSE(services::WriteSaveJson(d, out, &fault));
    // The fault names the array element, which lets a caller report exactly which value blocked
    // the save.
    EXPECT_EQ(fault, "Raw[3]");
    native::OpenSslDigest md5;
    EXPECT_FALSE(services::MakeSaveText(d, md5).has_value());
  }
}

TEST(SaveText, MembersOverwriteTheirFieldsOnly) {
  GameData d;
  d.Round = 5;
  d.Raw[1] = 7;
  d.Raw[99] = 8;
  d.UserName = "kept";
  // Shorter arrays read 0 beyond their end, longer ones are cut, unknown members are ignored.
  std::string longer = "[";
  // Produces [0,1,...,29] for a field of 10 elements, so index 9 must hold 9 and the values 10 to
  // 29 are dropped.
  for (int i = 0; i < 30; ++i) longer += std::to_string(i) + (i < 29 ? "," : "]");
  ASSERT_TRUE(ApplySaveJson(
      R"({"Raw":[1,2.5],"TruthCollect":)" + longer + R"(,"Nope":{"x":[1]},"GameStage":4})", d));
  EXPECT_EQ(d.Raw.size(), 100u);
  EXPECT_EQ(d.Raw[0], 1);
  EXPECT_EQ(d.Raw[1], 2.5);
  EXPECT_EQ(d.Raw[2], 0);
  EXPECT_EQ(d.Raw[99], 0);
  EXPECT_EQ(d.TruthCollect.size(), 10u);
  EXPECT_EQ(d.TruthCollect[9], 9);
  EXPECT_EQ(d.GameStage, 4);
  EXPECT_EQ(d.Round, 5);  // missing: kept
  EXPECT_EQ(d.UserName, "kept");
  // Integers serve double fields; a JSON integer beyond 64 bits is a number too.
  ASSERT_TRUE(ApplySaveJson(R"({"Raw":[3,-4,1e2,100000000000000000000000]})", d));
  EXPECT_EQ(d.Raw[1], -4);
  EXPECT_EQ(d.Raw[2], 100);
  EXPECT_EQ(d.Raw[3], 1e23);
}

TEST(SaveText, ATextThatCannotBeAppliedLeavesTheRecordUntouched) {
  // Covers broken syntax, wrong types, numbers out of range and invalid strings. Integer limits
  // are probed one step outside, as with 2147483648 for a 32-bit field. In the last entry
  // GameStage is valid and comes before the bad array, so applying members while still parsing
  // would leave a half-changed record.
  const char* refused[] = {
      "",
      "{",
      "[]",
      "null",
      R"({"Raw":[1,2)",
      R"({"Raw":{"0":1}})",
      R"({"Raw":[1,"2"]})",
      R"({"Raw":[1,null]})",
      R"({"Raw":[1e999]})",
      R"({"Raw":[-1e999]})",
      R"({"Round":"3"})",
      R"({"Round":1.5})",
      R"({"Round":-0.5})",
      R"({"Round":1e-300})",
      R"({"Round":2147483648.0})",
      R"({"Round":-2147483649e0})",
      R"({"Bit":9.223372036854775807e18})",  // reads as 2^63: past the long maximum
      R"({"Bit":-1e19})",
      R"({"Bit":9007199254740993.0})",  // reads as 2^53: which integer was meant is lost
      R"({"Bit":-9.007199254740994e15})",
      R"({"CollectLv":[1,2.5]})",
      R"({"Round":2147483648})",
      R"({"Round":-2147483649})",
      R"({"Round":true})",
      R"({"Bit":9223372036854775808})",
      R"({"Bit":-9223372036854775809})",
      R"({"CollectLv":[1,2,3000000000]})",
      R"({"ADAllow":1})",
      R"({"DateYMD":5})",
      R"({"DateYMD":null})",
      R"({"UserName":"\ud800"})",
      "{\"UserName\":\"\xff\"}",
      R"({"GameStage":3} trailing)",
      R"({"GameStage":3,"Raw":[1,2,[3]]})",
  };
  for (const char* text : refused) {
    GameData d = Varied();
    const GameData before = d;
    std::string why;
    EXPECT_FALSE(ApplySaveJson(text, d, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
    EXPECT_TRUE(d == before) << text;
  }
}

TEST(SaveText, IntegerFieldsTakeEveryNumberFormOfAWholeNumber) {
  struct Case {
    const char* json;
    int32_t round;
    int64_t bit;
  };
  // The value counts, not the spelling: 50e-1 and 0.5e1 are both 5. With a fraction or exponent,
  // Bit is accepted up to 2^53 - 1 in magnitude, since above that a double can stand for several
  // integers; plain integers may use the full 64 bits.
  const Case cases[] = {
      {R"({"Round":5.0,"Bit":5})", 5, 5},
      {R"({"Round":5e0,"Bit":5E+0})", 5, 5},
      {R"({"Round":50e-1,"Bit":0.5e1})", 5, 5},
      {R"({"Round":-0,"Bit":-0.0})", 0, 0},
      {R"({"Round":2147483647.0,"Bit":9007199254740991.0})", 2147483647, 9007199254740991},
      {R"({"Round":-2.147483648e9,"Bit":-9.007199254740991e15})", INT32_MIN, -9007199254740991},
  };
  for (const Case& c : cases) {
    GameData d;
    std::string why;
    ASSERT_TRUE(ApplySaveJson(c.json, d, &why)) << c.json << ": " << why;
    EXPECT_EQ(d.Round, c.round) << c.json;
    EXPECT_EQ(d.Bit, c.bit) << c.json;
  }
  GameData d;
  ASSERT_TRUE(ApplySaveJson(R"({"CollectLv":[1.0,2e0,3]})", d));
  EXPECT_EQ(d.CollectLv[0], 1);
  EXPECT_EQ(d.CollectLv[1], 2);
  EXPECT_EQ(d.CollectLv[2], 3);
}

TEST(SaveText, UserNameLongerThanTheServiceTakesIsRefused) {
  const std::string at_limit = std::string(30, 'a') + "硅基";  // 32 characters, 36 bytes
  GameData d;
  ASSERT_TRUE(ApplySaveJson(R"({"UserName":")" + at_limit + R"("})", d));
  EXPECT_EQ(d.UserName, at_limit);

  // One name is a single character over the limit, the other about a million. Round comes before
  // the name and differs from the record's 3, so an early write would be noticed.
  for (const std::string& name : {at_limit + "x", std::string(1 << 20, 'n')}) {
    GameData e = Varied();
    const GameData before = e;
    std::string why;
    EXPECT_FALSE(ApplySaveJson(R"({"Round":2,"UserName":")" + name + R"("})", e, &why));
    EXPECT_NE(why.find("UserName"), std::string::npos) << why;
    EXPECT_TRUE(e == before);
  }
}

TEST(SaveText, CheckValueGuardsTheText) {
  native::OpenSslDigest md5;
  const GameData original = Varied();
  const std::string text = *services::MakeSaveText(original, md5);
  const std::string j = Json(original);
  ASSERT_EQ(text.substr(0, j.size()), j);
  EXPECT_EQ(text.substr(j.size(), 5), "Check");
  EXPECT_EQ(text.substr(j.size() + 5), services::SaveDigest(j, md5));
  // The digest covers the JSON followed by the salt, but not the separator, which is why the case
  // with another separator below still applies.
  EXPECT_EQ(text.substr(j.size() + 5), md5.Md5Hex(j + std::string(services::SaveSalt())));
  EXPECT_EQ(services::SaveSalt().size(), 8u);

  GameData back;
  EXPECT_EQ(ReadSaveText(text, md5, back).status, ReadStatus::kApplied);
  EXPECT_TRUE(back == original);

  auto upper = text;
  for (size_t i = upper.size() - 32; i < upper.size(); ++i)
    upper[i] = static_cast<char>(toupper(upper[i]));
  auto edited = text;
  edited[j.find("\"Round\":3") + 8] = '4';
  auto broken = text;
  // The break lands inside the JSON and changes the digested bytes. This reader does not strip
  // line breaks, so callers accepting wrapped text must remove them first.
  broken.insert(100, "\n");
  auto other_tail = text;  // the five characters before the digest are not examined
  other_tail.replace(j.size(), 5, "XXXXX");
  struct Case {
    const char* what;
    std::string text;
    ReadStatus status;
  };
  // The tail is 5 separator characters plus 32 digest characters. So 36 characters are too few,
  // and 37 leave an empty JSON part that the digest does not match.
  const Case cases[] = {
      {"upper-cased digest", upper, ReadStatus::kCheckFailed},
      {"one character of J changed", edited, ReadStatus::kCheckFailed},
      {"a line break left in", broken, ReadStatus::kCheckFailed},
      {"empty", "", ReadStatus::kCheckFailed},
      {"36 characters", text.substr(text.size() - 36), ReadStatus::kCheckFailed},
      {"only the tail", text.substr(text.size() - 37), ReadStatus::kCheckFailed},
      {"another separator", other_tail, ReadStatus::kApplied},
  };
  for (const Case& c : cases) {
    GameData d;
    const GameData before = d;
    const services::ReadResult r = ReadSaveText(c.text, md5, d);
    EXPECT_EQ(r.status, c.status) << c.what;
    if (c.status != ReadStatus::kApplied) {
      EXPECT_TRUE(d == before) << c.what;
    }
  }
  // Signed but unreadable: the digest matches, J does not apply.
  const std::string bad_j = R"({"Round":"x"})";
  GameData d;
  const services::ReadResult r =
      ReadSaveText(bad_j + "Check" + services::SaveDigest(bad_j, md5), md5, d);
  EXPECT_EQ(r.status, ReadStatus::kUnreadable);
  // Equal digests show that the refusal came from applying the JSON, not from the check. Round
  // keeps its initial 1.
  EXPECT_EQ(r.stored, r.computed);
  EXPECT_EQ(d.Round, 1);
}

}  // namespace
