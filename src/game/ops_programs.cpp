// Runner access to programs and landmarks: their tables, operations, views and transient state.
#include <string>

#include "game/game.h"
#include "game/op_helpers.h"
#include "game/operations.h"
#include "tables/landmark_table.h"
#include "tables/program_table.h"

namespace game {

// Registers the runner's operations on programs and landmarks, each under the name a script calls
// it by. A handler reads its arguments by position from the OpCall and works on the screen in c.s,
// keeping nothing between calls. Table lookups read c.s.data and return arrays, state reads return
// a controller field as it stands, and the remaining operations call a method of exe or build.
// Void0 and Void1 bind methods that take no argument or one.
void RegisterProgramOperations(Operations& ops) {
  using facilities::Exe;
  ops.Add("Exe.程序升级数据", [](OpCall& c) {
    const facilities::ProgramUpgrade u = facilities::程序升级数据(c.s.data, c.Int(0));
    // Items come first, then amounts in the same order, so Item2 is at index 1 and its Amount2 at
    // index 4.
    return Json::array({u.Item1, u.Item2, u.Item3, u.Amount1, u.Amount2, u.Amount3});
  });
  ops.Add("Exe.程序数据文本", [](OpCall& c) {
    const facilities::ProgramText t = facilities::程序数据文本(c.s.data, c.Int(0));
    return Json::array({std::string(t.Name), t.Description});
  });
  ops.Add("Exe.内存消耗",
          [](OpCall& c) { return Json(facilities::内存消耗(c.s.data, c.Int(0), c.Int(1))); });
  ops.Add("Exe.ScienceCostOK", [](OpCall& c) { return Json(c.s.exe.ScienceCostOK(c.Int(0))); });
  Void1(ops, "Exe.DoExeLvUp", &GameScreen::exe, &Exe::DoExeLvUp);
  ops.Add("Exe.ExeLvSet", [](OpCall& c) {
    // Takes two integers, handed on in the order given; the empty Json returned is null.
    c.s.exe.ExeLvSet(c.Int(0), c.Int(1));
    return Json();
  });
  Void0(ops, "Exe.ExeReset", &GameScreen::exe, &Exe::ExeReset);
  Void0(ops, "Exe.ShowExeMenu", &GameScreen::exe, &Exe::ShowExeMenu);
  Void1(ops, "Exe.ShowOneExe", &GameScreen::exe, &Exe::ShowOneExe);
  Void0(ops, "Exe.BuildAllExe", &GameScreen::exe, &Exe::BuildAllExe);
  Void1(ops, "Exe.BuildExe", &GameScreen::exe, &Exe::BuildExe);
  Void1(ops, "Exe.ExeInfOpen", &GameScreen::exe, &Exe::ExeInfOpen);
  ops.Add("Exe.ExeMemory", [](OpCall& c) {
    // Starting from an explicit array makes an empty ExeMemory come back as [] and not as null.
    Json a = Json::array();
    for (int m : c.s.exe.ExeMemory) a.push_back(m);
    return a;
  });
  ops.Add("Exe.MemoryMax", [](OpCall& c) { return Json(c.s.exe.MemoryMax); });
  ops.Add("Exe.UseMemory", [](OpCall& c) { return Json(c.s.exe.UseMemory); });
  ops.Add("Exe.MemoryFree", [](OpCall& c) { return Json(c.s.exe.MemoryFree); });

  using facilities::Build;
  ops.Add("Build.地标升级数据", [](OpCall& c) {
    const facilities::LandmarkUpgrade u = facilities::地标升级数据(c.s.data, c.Int(0));
    // The first six places match the program upgrade's layout; Land follows at index 6 and the
    // pair of Power and Cap is nested at index 7.
    return Json::array({u.Item1, u.Item2, u.Item3, u.Amount1, u.Amount2, u.Amount3, u.Land,
                        Json::array({u.Power, u.Cap})});
  });
  ops.Add("Build.地标数据文本", [](OpCall& c) {
    const facilities::LandmarkText t = facilities::地标数据文本(c.s.data, c.Int(0));
    return Json::array({std::string(t.Name), t.Description});
  });
  ops.Add("Build.ScienceCostOK", [](OpCall& c) { return Json(c.s.build.ScienceCostOK(c.Int(0))); });
  Void1(ops, "Build.DoBuildLvUp", &GameScreen::build, &Build::DoBuildLvUp);
  // The demolition acts on ShowBuildID, so an ID argument is ignored.
  ops.Add("Build.DoBuildLvDown", [](OpCall& c) {
    c.s.build.DoBuildLvDown();
    return Json();
  });
  Void0(ops, "Build.ShowBuildMenu", &GameScreen::build, &Build::ShowBuildMenu);
  Void1(ops, "Build.ShowOneBuild", &GameScreen::build, &Build::ShowOneBuild);
  Void0(ops, "Build.BuildAllBuild", &GameScreen::build, &Build::BuildAllBuild);
  Void1(ops, "Build.BuildOneBuild", &GameScreen::build, &Build::BuildOneBuild);
  Void1(ops, "Build.BuildInfOpen", &GameScreen::build, &Build::BuildInfOpen);
  // This is the landmark DoBuildLvDown acts on, so a script can read it before demolishing.
  ops.Add("Build.ShowBuildID", [](OpCall& c) { return Json(c.s.build.ShowBuildID); });
}

}  // namespace game
