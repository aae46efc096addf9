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

  // The catalogue sizes the views are indexed by: the highest planet, raw, material, item, record,
  // ranch good, program and landmark ID. The scene knows no tables, so these are stated here and
  // checked against the tables' own sizes where both are in sight (the table tests).
  static constexpr int PlanetNum = 15;
  static constexpr int RawNum = 13;
  static constexpr int MaterialNum = 22;
  static constexpr int ItemNum = 22;
  static constexpr int RecordNum = 81;
  static constexpr int HumanNum = 12;
  static constexpr int ExeMax = 13;
  static constexpr int BuildMax = 22;
};

}  // namespace ui
