// Runner access to the local save, the time away and the main ship's pages.
#include <string>

#include "game/game.h"
#include "game/op_helpers.h"
#include "game/operations.h"

namespace game {

namespace {

// Scripts compare these words, so they are part of the runner's output format. The switch has no
// default, which lets a compiler warn when a new LoadResult is added without a word.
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
  // Reached only for a value outside the four cases above; it gives the function a result on every
  // path.
  return "";
}

// The history as the save panel lists it, newest first; index is what RestoreSave takes.
Json HistoryJson(services::Save& save) {
  // Starting from an explicit array makes an empty history print as [] and not as null.
  Json list = Json::array();
  int index = 0;
  for (const services::Save::HistoryEntry& e : save.SaveHistory()) {
    Json j;
    // The increment comes first, so the newest entry gets index 1, the base that Save.RestoreSave
    // expects.
    j["index"] = ++index;
    j["name"] = e.name;
    j["reason"] = services::Save::ReasonText(e.reason);
    j["taken"] = services::SaveTimeText(e.time);
    // An entry without a summary is marked damaged and lacks the five summary keys below, so a
    // reader should test this flag before using them.
    j["damaged"] = !e.summary.has_value();
    if (e.summary) {
      // This is the leave time stored inside the save, while "taken" above is the time of the
      // history entry itself.
      j["time"] = services::SaveTimeText(e.summary->LeaveTime);
      j["Round"] = e.summary->Round;
      j["GameStage"] = e.summary->GameStage;
      j["PlayTime"] = e.summary->PlayTime;
      j["Yabou"] = e.summary->Yabou;
    }
    list.push_back(std::move(j));
  }
  return list;
}

// Only these four exact spellings are accepted. "True" or "yes" raises ArgError, so a typing slip
// is not read as false.
bool Flag(const OpCall& c, size_t i) {
  const std::string& v = c.Str(i);
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  throw ArgError("not true or false: " + v);
}

}  // namespace

void RegisterPersistenceOperations(Operations& ops) {
  using progression::MainShip;
  using progression::SpaceTime;
  using services::Save;
  Void0(ops, "Save.SaveCheck", &GameScreen::save, &Save::SaveCheck);
  Void0(ops, "Save.OutPutSave", &GameScreen::save, &Save::OutPutSave);
  Void0(ops, "Save.InPortSave", &GameScreen::save, &Save::InPortSave);
  Void0(ops, "Save.ShowSaveWay", &GameScreen::save, &Save::ShowSaveWay);
  Void0(ops, "Save.ReSetData", &GameScreen::save, &Save::ReSetData);
  ops.Add("Save.SaveExists", [](OpCall& c) { return Json(c.s.save.SaveExists()); });
  ops.Add("Save.SaveGame", [](OpCall& c) { return Json(c.s.save.SaveGame()); });
  // LoadGame returns an enum, so it is turned into its word before it goes into the reply.
  ops.Add("Save.LoadGame", [](OpCall& c) { return Json(LoadResultName(c.s.save.LoadGame())); });
  ops.Add("Save.MD5校验", [](OpCall& c) { return Json(c.s.save.MD5校验(c.Str(0))); });
  ops.Add("Save.OutPutSaveCloud", [](OpCall& c) { return Json(c.s.save.OutPutSaveCloud()); });
  ops.Add("Save.SaveHistory", [](OpCall& c) { return HistoryJson(c.s.save); });
  ops.Add("Save.RestoreSave", [](OpCall& c) {
    const int count = static_cast<int>(c.s.save.SaveHistory().size());
    // With no entries the range would be 1..0, which no ID can satisfy, so this case gets its own
    // message.
    if (count == 0) throw ArgError("the save history is empty");
    // Script indexes start at 1 and RestoreSave counts from 0: with three entries, 1 becomes 0
    // (the newest) and 3 becomes 2, while 4 is refused.
    return Json(c.s.save.RestoreSave(static_cast<size_t>(c.Id(0, {1, count}) - 1)));
  });

  Void0(ops, "SpaceTime.LeaveBonus", &GameScreen::spaceTime, &SpaceTime::LeaveBonus);
  Void0(ops, "SpaceTime.ShowLeaveMenu", &GameScreen::spaceTime, &SpaceTime::ShowLeaveMenu);
  Void0(ops, "SpaceTime.FastForward", &GameScreen::spaceTime, &SpaceTime::FastForward);
  Void0(ops, "SpaceTime.ProcessLeave", &GameScreen::spaceTime, &SpaceTime::ProcessLeave);
  // The pause goes through Game and not straight to the SpaceTime controller.
  ops.Add("SpaceTime.OnApplicationPause", [](OpCall& c) {
    c.game.ApplicationPause(Flag(c, 0));
    return Json();
  });
  ops.Add("SpaceTime.IsLeave", [](OpCall& c) { return Json(c.s.spaceTime.IsLeave); });
  ops.Add("SpaceTime.LeaveCount", [](OpCall& c) { return Json(c.s.spaceTime.LeaveCount); });
  ops.Add("SpaceTime.ClockPlausible",
          [](OpCall& c) { return Json(c.s.spaceTime.ClockPlausible()); });

  Void1(ops, "MainShip.SelectMenu", &GameScreen::mainShip, &MainShip::SelectMenu);
  ops.Add("MainShip.ShownPage", [](OpCall& c) { return Json(c.s.mainShip.ShownPage()); });
}

}  // namespace game
