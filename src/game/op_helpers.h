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

// The IDs an operation takes, read off the screen where the bound is a figure of the game.
using RangeOf = IdRange (*)(const GameScreen& s);

// Facility slots 1..BuildMax: the view rows every facility kind draws.
inline IdRange SlotIds(const GameScreen& s) { return {1, s.main.BuildMax}; }

// One ID argument checked against its range, for operations that index a view or cache by it.
template <class C>
void Void1(Operations& ops, const std::string& name, C GameScreen::*member, void (C::*fn)(int),
           RangeOf range) {
  ops.Add(name, [member, fn, range](OpCall& c) {
    ((c.s.*member).*fn)(c.Id(0, range(c.s)));
    return Json();
  });
}

}  // namespace game
