#include "game/script_runner.h"

#include <cmath>
#include <sstream>
#include <type_traits>

#include "rules/save_text.h"

namespace game {
namespace {

std::string Error(const std::string& msg) { return DumpJson(Json{{"error", msg}}); }

// The rest of a line as text; a "quoted" JSON string may carry escapes such as \n.
std::string TextArgument(const std::string& rest) {
  if (rest.size() >= 2 && rest.front() == '"') {
    const Json j = Json::parse(rest, nullptr, /*allow_exceptions=*/false);
    if (j.is_string()) return j.get<std::string>();
  }
  return rest;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// "Field[3]" → ("Field", 3); "Field" → ("Field", -1); bad index → index -2.
std::pair<std::string, int64_t> SplitIndex(const std::string& ref) {
  size_t open = ref.find('[');
  if (open == std::string::npos) return {ref, -1};
  if (ref.back() != ']') return {ref, -2};
  int64_t idx = 0;
  if (!ParseInt64(ref.substr(open + 1, ref.size() - open - 2), idx) || idx < 0)
    return {ref.substr(0, open), -2};
  return {ref.substr(0, open), idx};
}

// Splits arguments on spaces; "quoted strings" may hold spaces and JSON escapes.
std::vector<std::string> SplitArgs(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    if (s[i] == '"') {
      size_t j = i + 1;
      while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
      std::string quoted = s.substr(i, std::min(j + 1, s.size()) - i);
      try {
        out.push_back(Json::parse(quoted).get<std::string>());
      } catch (...) {
        out.push_back(quoted);
      }
      i = j + 1;
    } else {
      size_t j = s.find(' ', i);
      if (j == std::string::npos) j = s.size();
      out.push_back(s.substr(i, j - i));
      i = j;
    }
  }
  return out;
}

template <class T>
Json ToJson(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return Json(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    return Json(static_cast<double>(v));
  } else if constexpr (std::is_integral_v<T>) {
    return Json(static_cast<int64_t>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Json(v);
  } else {
    Json arr = Json::array();
    for (const auto& e : v) arr.push_back(ToJson(e));
    return arr;
  }
}

// Parses a value for a field element of type T.
template <class T>
bool ParseValue(const std::string& text, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
  } else if constexpr (std::is_floating_point_v<T>) {
    double v = 0;
    if (!ParseDouble(text, v)) return false;
    out = static_cast<T>(v);
    return true;
  } else {
    int64_t v = 0;
    if (!ParseInt64(text, v)) return false;
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
      return false;
    }
    out = static_cast<T>(v);
    return true;
  }
}

template <class T>
struct is_indexable : std::false_type {};
template <class T>
struct is_indexable<std::vector<T>> : std::true_type {};
template <class T, size_t N>
struct is_indexable<std::array<T, N>> : std::true_type {};

}  // namespace

RunnerPlatform::RunnerPlatform(platform::Digest& digest)
    : platform{clock, files, clipboard, http, video, device, screen, digest, log, random, tasks} {}

ScriptRunner::ScriptRunner(platform::Platform& platform, platform::FakeClock* clock)
    : game_(platform), clock_(clock) {
  game_.Start();
}

void ScriptRunner::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    std::string result = RunLine(line);
    if (!result.empty()) out << result << '\n';
  }
}

std::string ScriptRunner::RunLine(const std::string& raw) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return "";
  size_t sp = line.find(' ');
  std::string cmd = line.substr(0, sp);
  std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp + 1));
  try {
    return Execute(cmd, rest);
  } catch (const ArgError& e) {
    return Error(e.what());
  } catch (const std::exception& e) {
    return Error(std::string("failed: ") + e.what());
  }
}

std::string ScriptRunner::Execute(const std::string& cmd, const std::string& rest) {
  GameScreen& s = game_.Screen();
  if (cmd == "new") {
    // A fresh install: the scripted file store starts empty too.
    if (auto* memory = dynamic_cast<platform::MemoryFileStore*>(&game_.Platform().files)) {
      memory->files.clear();
    }
    game_.Restart();
    return "";
  }
  if (cmd == "restart") {
    game_.Restart();
    return "";
  }
  if (cmd == "savetext") return DumpJson(Json(s.save.OutPutSaveCloud()));
  if (cmd == "loadtext") {
    s.scene.SetText(s.save.SaveTxt, TextArgument(rest));
    s.save.InPortSave();
    game_.ApplyPendingReload();
    return "";
  }
  if (cmd == "savefile") return WriteSaveFile(rest);
  if (cmd == "newgame") return DispatchTo("NewGameButton", ui::EventKind::kClick, 0, "");
  if (cmd == "continue") return DispatchTo("ContinueButton", ui::EventKind::kClick, 0, "");
  if (cmd == "set") return SetField(rest);
  if (cmd == "get") return GetField(rest, false);
  if (cmd == "main") return GetField(rest, true);
  if (cmd == "call") return Call(rest);
  if (cmd == "view") return ViewNode(rest);
  if (cmd == "click") return DispatchTo(rest, ui::EventKind::kClick, 0, "");
  if (cmd == "press") return DispatchTo(rest, ui::EventKind::kPointerDown, 0, "");
  if (cmd == "release") return DispatchTo(rest, ui::EventKind::kPointerUp, 0, "");
  if (cmd == "leave") return DispatchTo(rest, ui::EventKind::kPointerExit, 0, "");
  if (cmd == "change" || cmd == "edit") {
    auto args = SplitArgs(rest);
    if (args.size() != 2) return Error(cmd + " needs <path> <value>");
    if (cmd == "edit") return DispatchTo(args[0], ui::EventKind::kEndEdit, 0, args[1]);
    double v = 0;
    if (!ParseDouble(args[1], v)) return Error("not a number: " + args[1]);
    return DispatchTo(args[0], ui::EventKind::kValueChanged, v, "");
  }
  if (cmd == "frame") {
    auto args = SplitArgs(rest);
    double secs = 0;
    int64_t count = 1;
    if (args.empty() || !ParseDouble(args[0], secs) || secs < 0 || !std::isfinite(secs) ||
        (args.size() > 1 && (!ParseInt64(args[1], count) || count < 0))) {
      return Error("frame needs <seconds> [count]");
    }
    Frames(secs, static_cast<int>(count));
    return "";
  }
  if (cmd == "tick") {
    int64_t n = 1;
    if (!rest.empty() && (!ParseInt64(rest, n) || n < 0)) return Error("tick needs a count");
    for (int64_t i = 0; i < n; ++i) s.main.Grow0(1);
    return "";
  }
  if (cmd == "clock") {
    int64_t secs = 0;
    if (!ParseInt64(rest, secs)) return Error("clock needs whole local seconds since 0001-01-01");
    if (!clock_) return Error("this run uses the real clock");
    clock_->SetLocalSeconds(secs);
    return "";
  }
  if (cmd == "requests" || cmd == "http") {
    auto* http = dynamic_cast<platform::FakeHttp*>(&game_.Platform().http);
    if (!http) return Error("this run uses a real network");
    if (cmd == "requests") {
      Json all = Json::array();
      for (const auto& r : http->pending) {
        Json fields = Json::object();
        // Long values (save texts) are shortened to keep the output readable.
        for (const auto& [k, v] : r.fields) {
          fields[k] =
              v.size() <= 64 ? v : v.substr(0, 32) + "…(" + std::to_string(v.size()) + " bytes)";
        }
        all.push_back(Json::array({r.method, r.url, fields}));
      }
      return DumpJson(all);
    }
    // http <status> [body]: answers the oldest request; status 0 means the connection failed.
    const size_t sp = rest.find(' ');
    int64_t status = 0;
    if (!ParseInt64(rest.substr(0, sp), status)) return Error("http needs <status> [body]");
    const std::string body = sp == std::string::npos ? "" : TextArgument(Trim(rest.substr(sp + 1)));
    if (http->pending.empty()) return Error("no request is waiting");
    if (status == 0) {
      http->Fail("connection failed");
    } else {
      http->Reply(body, static_cast<int>(status));
    }
    game_.ApplyPendingReload();
    return "";
  }
  if (cmd == "video") {
    auto* video = dynamic_cast<platform::FakeRewardedVideo*>(&game_.Platform().video);
    if (!video) return Error("this run uses a real video service");
    static const std::pair<const char*, platform::VideoEvent> kEvents[] = {
        {"loaded", platform::VideoEvent::kLoadSucceeded},
        {"loadfailed", platform::VideoEvent::kLoadFailed},
        {"started", platform::VideoEvent::kVideoStarted},
        {"ended", platform::VideoEvent::kVideoEnded},
        {"playfailed", platform::VideoEvent::kPlayFailed},
        {"clicked", platform::VideoEvent::kClicked},
        {"reward", platform::VideoEvent::kRewardGranted},
        {"closed", platform::VideoEvent::kClosed}};
    for (const auto& [name, e] : kEvents) {
      if (rest == name) {
        video->Raise(e, video->auto_loaded.empty() ? "" : video->auto_loaded.back());
        game_.ApplyPendingReload();
        return "";
      }
    }
    if (rest == "ready" || rest == "notready") {
      video->ready = rest == "ready";
      return "";
    }
    return Error(
        "video needs "
        "loaded|loadfailed|started|ended|playfailed|clicked|reward|closed|ready|notready");
  }
  if (cmd == "popup") {
    return s.scene.Visible(s.help.helpPanel) ? DumpJson(Json(s.scene.Text(s.help.helpPanelTxt)))
                                             : "null";
  }
  if (cmd == "tree") {
    return DumpJson(
        Json(ui::RenderText(s.scene, rest.empty() ? s.scene.Root() : s.scene.Find(rest))));
  }
  return Error("unknown command: " + cmd);
}

void ScriptRunner::Frames(double seconds, int count) {
  for (int i = 0; i < count; ++i) {
    if (clock_) clock_->AdvanceSeconds(seconds);
    game_.Frame(static_cast<float>(seconds));
  }
}

std::string ScriptRunner::DispatchTo(const std::string& path, ui::EventKind kind, double value,
                                     const std::string& text) {
  GameScreen& s = game_.Screen();
  ui::NodeId id = s.scene.Find(path);
  if (id == ui::kNoNode) return Error("no node: " + path);
  if (!s.scene.Shown(id)) return Error("not shown: " + path);
  if (!s.scene.Get(id).interactable) return Error("not interactable: " + path);
  game_.Dispatch(ui::Event{id, kind, value, text});
  return "";
}

std::string ScriptRunner::SetField(const std::string& rest) {
  size_t sp = rest.find(' ');
  if (sp == std::string::npos) return Error("set needs <Field>[i] <value>");
  // Plain variables, not a structured binding: clang 14 (the wasm build) cannot capture those.
  const auto [name_, index_] = SplitIndex(rest.substr(0, sp));
  const std::string name = name_;
  const int64_t index = index_;
  std::string value = Trim(rest.substr(sp + 1));
  if (index == -2) return Error("bad index: " + rest.substr(0, sp));
  std::string result = Error("unknown field: " + name);
  core::VisitFields(game_.Data(), [&](const char* field_name, auto& field) {
    if (name != field_name) return;
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, std::string>) {
      if (index >= 0) {
        result = Error(name + " is not an array");
        return;
      }
      std::string v = value;
      if (v.size() >= 2 && v.front() == '"') {
        try {
          v = Json::parse(v).get<std::string>();
        } catch (...) {
          result = Error("bad string: " + value);
          return;
        }
      }
      field = v;
      result = "";
    } else if constexpr (is_indexable<T>::value) {
      if (index < 0) {
        result = Error(name + " needs an index");
        return;
      }
      if (static_cast<size_t>(index) >= field.size()) {
        result = Error("index out of range: " + name + "[" + std::to_string(index) + "]");
        return;
      }
      typename T::value_type v{};
      if (!ParseValue(value, v)) {
        result = Error("bad value: " + value);
        return;
      }
      field[static_cast<size_t>(index)] = v;
      result = "";
    } else {
      if (index >= 0) {
        result = Error(name + " is not an array");
        return;
      }
      T v{};
      if (!ParseValue(value, v)) {
        result = Error("bad value: " + value);
        return;
      }
      field = v;
      result = "";
    }
  });
  return result;
}

std::string ScriptRunner::GetField(const std::string& rest, bool main_figures) {
  const auto [name_, index_] = SplitIndex(rest);
  const std::string name = name_;
  const int64_t index = index_;
  if (index == -2) return Error("bad index: " + rest);
  std::string result =
      Error(std::string("unknown ") + (main_figures ? "figure: " : "field: ") + name);
  auto visit = [&](const char* field_name, auto& field) {
    if (name != field_name) return;
    using T = std::decay_t<decltype(field)>;
    if constexpr (is_indexable<T>::value) {
      if (index < 0) {
        result = DumpJson(ToJson(field));
      } else if (static_cast<size_t>(index) >= field.size()) {
        result = Error("index out of range: " + name + "[" + std::to_string(index) + "]");
      } else {
        result = DumpJson(
            ToJson(static_cast<typename T::value_type>(field[static_cast<size_t>(index)])));
      }
    } else {
      result = index >= 0 ? Error(name + " is not an array") : DumpJson(ToJson(field));
    }
  };
  if (main_figures) {
    core::VisitMainFigures(game_.Screen().main, visit);
  } else {
    core::VisitFields(game_.Data(), visit);
  }
  return result;
}

std::string ScriptRunner::ViewNode(const std::string& path) {
  GameScreen& s = game_.Screen();
  ui::NodeId id = s.scene.Find(path);
  if (id == ui::kNoNode) return Error("no node: " + path);
  const ui::Node& n = s.scene.Get(id);
  Json j;
  j["visible"] = n.visible;
  j["shown"] = s.scene.Shown(id);
  j["text"] = n.text;
  auto c3 = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
  j["color"] = Json::array({c3(n.color.r), c3(n.color.g), c3(n.color.b), c3(n.color.a)});
  j["value"] = n.value;
  j["sprite"] = n.sprite;
  j["interactable"] = n.interactable;
  return DumpJson(j);
}

std::string ScriptRunner::Call(const std::string& rest) {
  size_t sp = rest.find(' ');
  std::string name = rest.substr(0, sp);
  std::vector<std::string> args = SplitArgs(sp == std::string::npos ? "" : rest.substr(sp + 1));
  const Operation* op = ops_.Find(name);
  if (!op) return Error("unknown operation: " + name);
  OpCall call{game_, game_.Screen(), args};
  const std::string out = DumpJson((*op)(call));
  game_.ApplyPendingReload();
  return out;
}

std::string ScriptRunner::WriteSaveFile(const std::string& rest) {
  platform::Platform& p = game_.Platform();
  std::string text;
  if (rest.empty()) {
    std::string fault;
    auto made = services::MakeSaveText(game_.Data(), p.digest, &fault);
    if (!made) return Error("record cannot be written: " + fault);
    text = *made;
  } else {
    text = TextArgument(rest);
  }
  p.files.CreateDirectory(services::Save::kSaveDir);
  if (!p.files.Replace(services::Save::kSavePath, text)) return Error("write failed");
  return "";
}

}  // namespace game
