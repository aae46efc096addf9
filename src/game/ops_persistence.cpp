// Runner access to the local save, the time away and the main ship's pages.
#include <string>

#include "game/game.h"
#include "game/operations.h"

namespace game {

namespace {

const char* LoadResultName(services::Save::LoadResult r) {
  switch (r) {
    case services::Save::LoadResult::kMissing:
      return "missing";
    case services::Save::LoadResult::kLoaded:
      return "loaded";
    case services::Save::LoadResult::kRestored:
      return "restored";
    case services::Save::LoadResult::kDamaged:
      return "damaged";
  }
  return "";
}

bool Flag(const OpCall& c, size_t i) {
  const std::string& v = c.Str(i);
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  throw ArgError("not true or false: " + v);
}

}  // namespace

void RegisterPersistenceOperations(Operations& ops) {
  auto save = [&ops](const std::string& name, void (services::Save::*fn)()) {
    ops.Add("Save." + name, [fn](OpCall& c) {
      (c.s.save.*fn)();
      return Json();
    });
  };
  save("SaveCheck", &services::Save::SaveCheck);
  save("OutPutSave", &services::Save::OutPutSave);
  save("InPortSave", &services::Save::InPortSave);
  save("ShowSaveWay", &services::Save::ShowSaveWay);
  save("ReSetData", &services::Save::ReSetData);
  ops.Add("Save.SaveExists", [](OpCall& c) { return Json(c.s.save.SaveExists()); });
  ops.Add("Save.SaveGame", [](OpCall& c) { return Json(c.s.save.SaveGame()); });
  ops.Add("Save.LoadGame", [](OpCall& c) { return Json(LoadResultName(c.s.save.LoadGame())); });
  ops.Add("Save.MD5校验", [](OpCall& c) { return Json(c.s.save.MD5校验(c.Str(0))); });
  ops.Add("Save.OutPutSaveCloud", [](OpCall& c) { return Json(c.s.save.OutPutSaveCloud()); });

  auto spaceTime = [&ops](const std::string& name, void (progression::SpaceTime::*fn)()) {
    ops.Add("SpaceTime." + name, [fn](OpCall& c) {
      (c.s.spaceTime.*fn)();
      return Json();
    });
  };
  spaceTime("LeaveBonus", &progression::SpaceTime::LeaveBonus);
  spaceTime("ShowLeaveMenu", &progression::SpaceTime::ShowLeaveMenu);
  spaceTime("FastForward", &progression::SpaceTime::FastForward);
  spaceTime("ProcessLeave", &progression::SpaceTime::ProcessLeave);
  ops.Add("SpaceTime.OnApplicationPause", [](OpCall& c) {
    c.game.ApplicationPause(Flag(c, 0));
    return Json();
  });
  ops.Add("SpaceTime.IsLeave", [](OpCall& c) { return Json(c.s.spaceTime.IsLeave); });
  ops.Add("SpaceTime.LeaveCount", [](OpCall& c) { return Json(c.s.spaceTime.LeaveCount); });
  ops.Add("SpaceTime.ClockPlausible",
          [](OpCall& c) { return Json(c.s.spaceTime.ClockPlausible()); });

  ops.Add("MainShip.SelectMenu", [](OpCall& c) {
    c.s.mainShip.SelectMenu(c.Int(0));
    return Json();
  });
  ops.Add("MainShip.ShownPage", [](OpCall& c) { return Json(c.s.mainShip.ShownPage()); });
}

}  // namespace game
