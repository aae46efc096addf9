// The sprite and colour table every view draws from, with the real catalogue sizes.
#pragma once
#include <string>
#include <vector>

#include "scene/scene.h"

namespace ui {

class UI {
 public:
  UI();

  std::string NoImg = "misc/no-input";  // a formula input that is missing
  std::string None = "misc/none";       // an item ID outside the catalogue
  std::vector<std::string> PlanetImg, RawImg, MaterialImg, ItemImg, RecordImg, HumanImg, OtherImg;
  std::string YabouImg = "currency/yabou";
  std::string BitImg = "currency/bit";
  std::string On = "misc/on";
  std::string Off = "misc/off";
  std::string ScGridGrey = "science/grid-grey";
  std::string ScGridBlue = "science/grid-blue";
  std::string ScGridGreen = "science/grid-green";

  Color ButtonWhite{1.0f, 1.0f, 1.0f, 1.0f};
  Color ButtonGreen{0.45f, 0.85f, 0.45f, 1.0f};
  Color ButtonBlue{0.45f, 0.70f, 1.0f, 1.0f};
  Color ButtonRed{1.0f, 0.45f, 0.45f, 1.0f};
  Color ImgGrey{0.35f, 0.35f, 0.35f, 1.0f};

  int PlanetNum = 15;
  int FormulaMax1 = 23;
  int FormulaMax2 = 1022;
  int FormulaMax3 = 2011;
  int FormulaMax4 = 3012;
  int ExeMax = 13;
  int BuildMax = 22;
};

}  // namespace ui
