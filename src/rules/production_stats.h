// The production statistics: the theoretical output and consumption per tick of any item by the
// running facilities, assuming every input is available (no power, program or landmark effects
// beyond what the rate computation put into the work figures).
#pragma once
#include "rules/main_figures.h"
#include "state/game_data.h"

namespace core {

// 计算产量: output per tick of item XID, with full inputs. Raw materials read the collector rates;
// anything outside 1000..4999 gives 0.
double 计算产量(const GameData& d, const MainFigures& m, int XID);
// 计算消耗: consumption per tick of item ID by the running factories, with full inputs.
double 计算消耗(const GameData& d, const MainFigures& m, int ID);

}  // namespace core
