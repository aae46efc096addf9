// The script runner in the wasm build, for node: runScript(text) runs a whole script on a
// fresh game and returns what `idleship run` would print, so both builds can be compared.
#include <emscripten/bind.h>

#include <sstream>
#include <string>

#include "game/script_runner.h"
#include "platform/md5.h"

namespace {

std::string RunScript(const std::string& script) {
  platform::Md5Digest digest;
  game::RunnerPlatform rp(digest);
  game::ScriptRunner runner(rp.platform, &rp.clock);
  std::istringstream in(script);
  std::ostringstream out;
  runner.Run(in, out);
  return out.str();
}

}  // namespace

EMSCRIPTEN_BINDINGS(idleship_node) { emscripten::function("runScript", &RunScript); }
