/*
 * Fills Settings by position, so the macros must follow field order.
 */
#include "game/settings.h"

namespace game {

Settings Settings::FromBuild() {
  return Settings{IDLESHIP_SERVICE_BASE, IDLESHIP_AD_APP_ID, IDLESHIP_AD_APP_KEY,
                  IDLESHIP_AD_PLACEMENT};
}

}  // namespace game
