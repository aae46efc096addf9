// Registration shorthands for operations that take no argument or one int and return nothing.
#pragma once
#include <string>

#include "game/game.h"
#include "game/operations.h"

namespace game {

template <class C>
void Void0(Operations& ops, const std::string& name, C GameScreen::*member, void (C::*fn)()) {
  ops.Add(name, [member, fn](OpCall& c) {
    ((c.s.*member).*fn)();
    return Json();
  });
}

template <class C>
void Void1(Operations& ops, const std::string& name, C GameScreen::*member, void (C::*fn)(int)) {
  ops.Add(name, [member, fn](OpCall& c) {
    ((c.s.*member).*fn)(c.Int(0));
    return Json();
  });
}

}  // namespace game
