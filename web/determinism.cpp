// The script runner in the wasm build, for node: runScript(md5, text) runs a whole script on a
// fresh game and returns what `idleship run` would print, so both builds can be compared.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <sstream>
#include <string>

#include "game/script_runner.h"

namespace {

using emscripten::val;

// MD5 from a JavaScript function over the exact bytes.
class FunctionDigest : public platform::Digest {
 public:
  explicit FunctionDigest(val md5) : md5_(std::move(md5)) {}
  std::string Md5Hex(std::string_view bytes) override {
    val view(emscripten::typed_memory_view(bytes.size(),
                                           reinterpret_cast<const unsigned char*>(bytes.data())));
    return md5_(view).as<std::string>();
  }

 private:
  val md5_;
};

std::string RunScript(val md5, const std::string& script) {
  FunctionDigest digest(std::move(md5));
  game::RunnerPlatform rp(digest);
  game::ScriptRunner runner(rp.platform, &rp.clock);
  std::istringstream in(script);
  std::ostringstream out;
  runner.Run(in, out);
  return out.str();
}

}  // namespace

EMSCRIPTEN_BINDINGS(idleship_node) { emscripten::function("runScript", &RunScript); }
