/*
 * Checks the starting values of core::GameData, the order in which core::VisitFields walks its
 * fields, and what ResetVariables leaves behind. The walk hands the visitor a name and a reference
 * for each field, so one generic lambda can serve strings, arrays and scalars by branching on the
 * field's decayed type. Adding a field to the record changes the count and may shift the name
 * positions checked here.
 */
#include "state/game_data.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

TEST(GameData, FreshRecordDefaults) {
  core::GameData d;
  EXPECT_EQ(d.Round, 1);
  EXPECT_EQ(d.Set3, 1);
  EXPECT_EQ(d.Set1, 0);
  EXPECT_FALSE(d.ADAllow);
  EXPECT_EQ(d.Raw.size(), 100u);
  EXPECT_EQ(d.ExeLvMax.size(), 50u);
  EXPECT_EQ(d.TruthCollect.size(), 10u);
  EXPECT_EQ(d.AutoSet.size(), 21u);
  EXPECT_EQ(d.AutoSetScience.size(), 10u);
}

TEST(GameData, FieldListWalksAllFieldsInDeclarationOrder) {
  core::GameData d;
  std::vector<std::string> names;
  core::VisitFields(d, [&](const char* n, auto&) { names.push_back(n); });
  ASSERT_EQ(static_cast<int>(names.size()), core::kGameDataFieldCount);
  EXPECT_EQ(names.front(), "Raw");
  EXPECT_EQ(names[38], "AutoSetScience");
  EXPECT_EQ(names[39], "Round");
  EXPECT_EQ(names[52], "DateYMD");
  EXPECT_EQ(names.back(), "ADAllow");
  // Each field is visited exactly once: the walk's addresses are distinct members.
  std::vector<const void*> addrs;
  core::VisitFields(d, [&](const char*, auto& f) { addrs.push_back(&f); });
  // Rising addresses prove more than distinctness: members declared later lie higher in the
  // object, so a field walked out of declaration order breaks the chain.
  for (size_t i = 1; i < addrs.size(); ++i) EXPECT_LT(addrs[i - 1], addrs[i]) << names[i];
}

TEST(GameData, ResetVariablesClearsInPlaceKeepingLengths) {
  core::GameData d;
  // Dirty every field through the walk, lengthening nothing.
  core::VisitFields(d, [](const char*, auto& f) {
    using T = std::decay_t<decltype(f)>;
    if constexpr (std::is_same_v<T, std::string>) {
      f = "x";
    } else if constexpr (std::is_same_v<T, core::IntArray> ||
                         std::is_same_v<T, core::DoubleArray>) {
      for (auto& e : f) e = 7;
    } else {
      f = static_cast<T>(1);
    }
  });
  std::vector<size_t> lengths;
  core::VisitFields(d, [&](const char*, auto& f) {
    using T = std::decay_t<decltype(f)>;
    if constexpr (std::is_same_v<T, core::IntArray> || std::is_same_v<T, core::DoubleArray>)
      lengths.push_back(f.size());
  });
  d.ResetVariables();
  size_t k = 0;
  core::VisitFields(d, [&](const char* name, auto& f) {
    using T = std::decay_t<decltype(f)>;
    if constexpr (std::is_same_v<T, std::string>) {
      EXPECT_TRUE(f.empty()) << name;
    } else if constexpr (std::is_same_v<T, core::IntArray> ||
                         std::is_same_v<T, core::DoubleArray>) {
      // k moves on array fields alone, just as the lengths were collected, so each array is
      // compared with its own earlier length.
      EXPECT_EQ(f.size(), lengths[k++]) << name;
      for (auto e : f) EXPECT_EQ(e, 0) << name;
    } else {
      EXPECT_EQ(f, T{}) << name;
    }
  });
  // A reset is not a fresh record: Round and Set3 start at 1 but go to 0 here.
  EXPECT_EQ(d.Round, 0);
  EXPECT_EQ(d.Set3, 0);
}

}  // namespace
