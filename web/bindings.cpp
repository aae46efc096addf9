// The page's view of the game: start, frames, input, the changed nodes, the app's pause and the
// replies of the page's asynchronous services.
//
// drain() returns the changed nodes as one string (game/drain_text.h has its form).
#include <emscripten/bind.h>
#include <emscripten/em_js.h>
#include <emscripten/em_macros.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/drain_text.h"
#include "game/game.h"
#include "rules/production_step.h"
#include "rules/rate_computation.h"
#include "rules/stat_history.h"
#include "tables/item_catalog.h"
#include "tables/planet_table.h"
#include "web_platform.h"

// A drain's text as a JS string, decoded by one TextDecoder straight from wasm memory (a
// std::string return is copied into a buffer of its own and each byte looked at in JS before the
// decode; embind's method calls on a TextDecoder val cost ~10 us a frame); a frame's "D" alone
// without it. Outside any namespace, as EM_JS functions must be.
// clang-format off
EM_JS(emscripten::EM_VAL, DrainedString, (const char* text, size_t size), {
  if (size == 1) return Emval.toHandle(String.fromCharCode(HEAPU8[text]));
  var decoder = Module.drainDecoder || (Module.drainDecoder = new TextDecoder());
  return Emval.toHandle(decoder.decode(HEAPU8.subarray(text, text + size)));
});
// clang-format on

namespace {

using emscripten::val;

std::unique_ptr<web::BrowserPlatform> g_platform;
std::unique_ptr<game::Game> g_game;
// The screen the renderer mirrors. A reload builds the new screen before the old one is freed,
// so a new screen never has the address of the one it replaces.
const game::GameScreen* g_mirrored = nullptr;

void Start(val host) {
  g_game.reset();
  g_platform = std::make_unique<web::BrowserPlatform>(host);
  // The page runs deferred work (the auto-save's write) after the frame is painted: runDeferred.
  g_platform->tasks.SetDeferring(true);
  g_game = std::make_unique<game::Game>(g_platform->platform);
  g_mirrored = nullptr;
  g_game->Start();
}

void Frame(double seconds) { g_game->Frame(static_cast<float>(seconds)); }

bool Dispatch(int node, int kind, double value, const std::string& text) {
  if (kind < 0 || kind > static_cast<int>(ui::EventKind::kPointerExit)) return false;
  return g_game->Dispatch(ui::Event{node, static_cast<ui::EventKind>(kind), value, text});
}

// The latest drain's text: its buffer serves every frame.
std::string g_drained;

// The changed nodes as one string (game/drain_text.h).
val Drain() {
  game::GameScreen& screen = g_game->Screen();
  const bool rebuilt = &screen != g_mirrored;
  g_mirrored = &screen;
  game::DrainText(screen.scene, rebuilt, g_drained);
  return val::take_ownership(DrainedString(g_drained.data(), g_drained.size()));
}

// The page went to the background (true) or came back (false): the app-pause handler, which
// pays the time away on the return.
// Hidden may be the last the page sees of the player: save first, and write it (with any save
// still waiting for its task) before this handler returns, then pause.
void VisibilityChanged(bool hidden) {
  if (hidden) {
    g_game->SaveOnLeave();
    g_platform->tasks.RunDeferred();
  }
  g_game->ApplicationPause(hidden);
}

// The work a frame deferred (platform::TaskQueue::Defer), for the page to run once it painted.
bool HasDeferred() { return g_platform && g_platform->tasks.HasDeferred(); }
int RunDeferred() { return g_platform ? g_platform->tasks.RunDeferred() : 0; }

void HttpDone(int id, int status, const std::string& body, const std::string& error) {
  if (g_platform) g_platform->http.Complete(id, status, body, error);
}

void VideoEvent(int kind, const std::string& placement, const std::string& message) {
  if (g_platform) g_platform->video.Raise(kind, placement, message);
}

// What a sprite shows, for screen readers: the item or planet name, or empty.
std::string SpriteLabel(const std::string& key) {
  const size_t slash = key.find('/');
  if (slash == std::string::npos) return "";
  const std::string kind = key.substr(0, slash);
  const std::string rest = key.substr(slash + 1);
  if (kind == "currency") return rest == "yabou" ? "野望" : rest == "bit" ? "位元" : "";
  char* end = nullptr;
  const long index = std::strtol(rest.c_str(), &end, 10);
  if (rest.empty() || *end != '\0') return "";
  const int i = static_cast<int>(index);
  std::string_view name;
  if (kind == "raw") {
    name = core::RawName(i);
  } else if (kind == "material") {
    name = core::MaterialName(i);
  } else if (kind == "item") {
    name = core::ItemName(i);
  } else if (kind == "record") {
    name = core::RecordName(i);
  } else if (kind == "human") {
    name = core::HumanName(i);
  } else if (kind == "planet" && g_game) {
    name = facilities::星球数据(g_game->Data(), i).Name;
  }
  if (name == core::kUndefinedName) return "";
  return std::string(name);
}

// A chart series' samples (the last hour at most), oldest first, as a Float32Array of its own (a
// missing rate is NaN), or null for a name that names none.
val ChartSeries(const std::string& name) {
  const auto series = core::StatHistory::Find(name);
  if (!g_game || !series) return val::null();
  static std::vector<float> samples;  // reused: a redraw allocates on the wasm side only once
  g_game->Screen().main.History.Read(*series, core::StatHistory::kCapacity, samples);
  return val(emscripten::typed_memory_view(samples.size(), samples.data())).call<val>("slice");
}

// The legend of a series ("库存", "耗电", ...).
std::string ChartLabel(const std::string& name) { return core::StatHistory::Label(name); }

// Samples taken so far: the charts redraw only when it has moved.
double ChartTaken() {
  return g_game ? static_cast<double>(g_game->Screen().main.History.Taken()) : 0;
}

// Runs the production step on a scratch late-game record and drops it: called while the start
// panel is up, so that the browser has compiled the step (and the rate computation) to its
// optimising tier before the first payout. Touches neither the player's record nor the platform.
void WarmUp(int steps) {
  core::GameData d;
  d.Round = 2;
  d.GameStage = 17;
  for (auto* stock : {&d.Raw, &d.Material, &d.Item, &d.Record, &d.Human}) {
    for (auto& v : *stock) v = 1e15;
  }
  for (int i = 1; i <= 25; ++i) {
    d.CollectLv[i] = d.RefiningLv[i] = d.MachiningLv[i] = d.ComputerLv[i] = d.FieldLv[i] = 20;
    d.CollectTG[i] = 11 + (i - 1) % 15 * 10;
    d.RefiningTG[i] = i % 23 + 1;
    d.MachiningTG[i] = 1001 + i % 22;
    d.ComputerTG[i] = 2001 + i % 11;
    d.FieldTG[i] = 3001 + i % 12;
    d.ElectricLv[i] = 10;
    d.ElectricTG[i] = 2 + i % 5;
  }
  auto m = std::make_unique<core::MainFigures>();
  for (int i = 0; i < steps; ++i) {
    if (i == 0 || m->GrowNeedSet) {
      core::ComputeProductionRates(d, *m);
      core::ComputePowerLandBits(d, *m);
      m->GrowNeedSet = false;
    }
    core::RunProduction(d, *m, true);
  }
}

}  // namespace

EMSCRIPTEN_BINDINGS(idleship) {
  emscripten::function("start", &Start);
  emscripten::function("frame", &Frame);
  emscripten::function("dispatch", &Dispatch);
  emscripten::function("drain", &Drain);
  emscripten::function("visibilityChanged", &VisibilityChanged);
  emscripten::function("hasDeferred", &HasDeferred);
  emscripten::function("runDeferred", &RunDeferred);
  emscripten::function("httpDone", &HttpDone);
  emscripten::function("videoEvent", &VideoEvent);
  emscripten::function("spriteLabel", &SpriteLabel);
  emscripten::function("warmUp", &WarmUp);
  emscripten::function("chartSeries", &ChartSeries);
  emscripten::function("chartLabel", &ChartLabel);
  emscripten::function("chartTaken", &ChartTaken);
}
