// The build's settings that the game reads at run time; a host may override them.
#pragma once
#include <string>

namespace game {

struct Settings {
  std::string serviceBase;  // address of the web service's scripts, ending in "/"; empty: relative
  std::string adAppId, adAppKey, adPlacement;

  // The values this build was configured with.
  static Settings FromBuild();
};

}  // namespace game
