// One fuzz input through the save-text reader, with the properties every input must keep. Shared
// by the libFuzzer target and the unit test that replays the corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/script_runner.h"
#include "kit/main_port.h"
#include "platform/digest.h"
#include "rules/save_text.h"
#include "scene/scene.h"
#include "services/save.h"
#include "state/game_data.h"

namespace fuzz {

// An applied record played as a player would: saved, Continue (paying out the time away), a few
// hundred ticks, every tab drawn, a save. The sanitizers catch what the arithmetic does wrong.
inline const char* PlayRecord(core::GameData record, platform::Digest& md5) {
  game::RunnerPlatform rp(md5);
  game::ScriptRunner runner(rp.platform, &rp.clock);
  // A record that never stamped its leave time was away for ten minutes.
  if (record.LeaveTime == 0) {
    record.LeaveTime = rp.clock.LocalTicks() / platform::kTicksPerSecond - 600;
  }
  runner.game().Data() = std::move(record);
  if (runner.RunLine("savefile").rfind("{\"error\"", 0) == 0) return nullptr;  // not writable
  runner.RunLine("restart");
  runner.RunLine("continue");
  runner.RunLine("tick 300");
  for (int tab = 0; tab < core::kTabCount; ++tab) {
    runner.RunLine("call Main.SelectMenu " + std::to_string(tab));
    runner.RunLine("tick 2");
    runner.game().Screen().scene.Drain();
    (void)ui::RenderText(runner.game().Screen().scene, runner.game().Screen().scene.Root());
  }
  if (runner.RunLine("call Save.SaveGame") != "true") return nullptr;  // refused, and said so
  const auto saved = rp.files.Read(services::Save::kSavePath);
  core::GameData back;
  if (!saved ||
      services::ReadSaveText(*saved, md5, back).status != services::ReadStatus::kApplied) {
    return "a save the game reported done does not read back";
  }
  return nullptr;
}

// Returns what went wrong, or nullptr when the input behaved.
inline const char* SaveTextInput(const uint8_t* data, size_t size, platform::Digest& md5) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  // The input as a whole save text: almost always refused by its check, never applied in part.
  core::GameData d;
  const core::GameData fresh = d;
  const services::ReadResult whole = services::ReadSaveText(in, md5, d);
  if (whole.status != services::ReadStatus::kApplied && !(d == fresh)) {
    return "a refused text changed the record";
  }
  // The input as J behind a valid check, so the JSON reader sees every input.
  std::string text(in);
  text += "Check";
  text += services::SaveDigest(in, md5);
  core::GameData e;
  e.ResetVariables();
  const core::GameData cleared = e;
  const services::ReadResult r = services::ReadSaveText(text, md5, e);
  if (r.status == services::ReadStatus::kCheckFailed) return "a signed text failed its check";
  if (r.status == services::ReadStatus::kUnreadable) {
    return e == cleared ? nullptr : "an unreadable text changed the record";
  }
  // Whatever was applied can be written, and reads back as the same record.
  const auto again = services::MakeSaveText(e, md5);
  if (!again) return "an applied record cannot be written";
  core::GameData f;
  if (services::ReadSaveText(*again, md5, f).status != services::ReadStatus::kApplied) {
    return "a written text does not read back";
  }
  if (!(f == e)) return "a written text reads back differently";
  if (services::MakeSaveText(f, md5) != again) return "the written text is not a fixed point";
  return PlayRecord(std::move(e), md5);
}

}  // namespace fuzz
