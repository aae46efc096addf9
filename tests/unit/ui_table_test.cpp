// The view catalogue's sizes are the tables' sizes, and every row of the tables has its sprite key.
#include "scene/ui_table.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "tables/item_catalog.h"
#include "tables/landmark_table.h"
#include "tables/planet_table.h"
#include "tables/program_table.h"

namespace {

// Checked while compiling: a table that grows without its view constant stops the build.
static_assert(ui::UI::PlanetNum == facilities::kPlanetCount);
static_assert(ui::UI::RawNum == core::kLastRaw);
static_assert(ui::UI::MaterialNum == core::kLastMaterial);
static_assert(ui::UI::ItemNum == core::kLastItem);
static_assert(ui::UI::RecordNum == core::kLastRecord);
static_assert(ui::UI::HumanNum == core::kLastHuman);
// ExeMax and BuildMax are one less than their table's count, unlike PlanetNum, which equals it.
static_assert(ui::UI::ExeMax == facilities::kProgramCount - 1);
static_assert(ui::UI::BuildMax == facilities::kLandmarkCount - 1);

// Checks that the key at a row's ID minus base reads category/index. With base 0, the row with ID
// 3 in raw needs "raw/3" at position 3.
template <class Row>
void ExpectKeys(std::span<const Row> rows, const std::vector<std::string>& keys, int base,
                const std::string& category) {
  for (const Row& row : rows) {
    const int index = row.ID - base;
    // A row ID below base turns into a huge size_t and fails here as well. The ASSERT leaves only
    // this helper, so the caller goes on to the next table.
    ASSERT_LT(static_cast<size_t>(index), keys.size()) << category << " " << row.ID;
    EXPECT_EQ(keys[static_cast<size_t>(index)], category + "/" + std::to_string(index));
  }
}

TEST(UiTable, EveryCatalogueRowHasItsSpriteKey) {
  const ui::UI u;
  ExpectKeys(core::RawTable(), u.RawImg, 0, "raw");
  ExpectKeys(core::MaterialTable(), u.MaterialImg, core::kMaterialBase, "material");
  ExpectKeys(core::ItemTable(), u.ItemImg, core::kItemBase, "item");
  ExpectKeys(core::RecordTable(), u.RecordImg, core::kRecordBase, "record");
  ExpectKeys(core::HumanTable(), u.HumanImg, core::kHumanBase, "human");
  // Planets count from 1, so PlanetImg needs at least kPlanetCount + 1 entries; entry 0 is not
  // checked.
  for (int planet = 1; planet <= facilities::kPlanetCount; ++planet) {
    ASSERT_LT(static_cast<size_t>(planet), u.PlanetImg.size());
    EXPECT_EQ(u.PlanetImg[static_cast<size_t>(planet)], "planet/" + std::to_string(planet));
  }
}

}  // namespace
