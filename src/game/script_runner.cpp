/*
 * Drives the game from lines of text, so that a script can play it and inspect its state. Run
 * reads the lines, RunLine opens a host turn for each command, and Execute finds the command in
 * the table that also supplies the help and usage texts. A handler returns its answer as JSON
 * text, or an empty string when there is nothing to report. Field commands visit the record's
 * fields by name and choose parsing and printing by the field's type at compile time. The clock,
 * http and video commands work only on the scripted fakes and refuse a run that uses the real
 * services.
 */
#include "game/script_runner.h"

#include <cmath>
#include <sstream>
#include <type_traits>

#include "rules/save_text.h"

namespace game {
namespace {

// Errors travel in the same string as results, as an object with the key "error". In
// ReferenceError and Assign an empty string means success, so callers test for emptiness.
std::string Error(const std::string& msg) { return DumpJson(Json{{"error", msg}}); }

// The rest of a line as text; a "quoted" JSON string may carry escapes such as \n.
std::string TextArgument(const std::string& rest) {
  // With exceptions off, a failed parse gives a value that is not a string, and the text is then
  // returned as typed, quotes included. So "a\nb" becomes two lines, while "abc without its
  // closing quote stays as it is.
  if (rest.size() >= 2 && rest.front() == '"') {
    const Json j = Json::parse(rest, nullptr, /*allow_exceptions=*/false);
    if (j.is_string()) return j.get<std::string>();
  }
  return rest;
}

// Also drops a carriage return, so scripts with Windows line endings work. A blank string gives an
// empty one, which RunLine skips.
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
  // For Field[3] the bracket is at 5 and the size is 8, so 8 - 5 - 2 = 1 character is parsed. A
  // negative number becomes -2, because -1 already means that no index was given.
  if (!ParseInt64(ref.substr(open + 1, ref.size() - open - 2), idx) || idx < 0)
    return {ref.substr(0, open), -2};
  return {ref.substr(0, open), idx};
}

// Splits arguments on spaces; "quoted strings" may hold spaces and JSON escapes.
std::vector<std::string> SplitArgs(const std::string& s) {
  // Only the space separates arguments; a tab stays part of a word. A quote has its special
  // meaning only at the start of an argument.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    if (s[i] == '"') {
      // A backslash skips two characters, so an escaped quote does not end the string. With the
      // closing quote missing, j can end at or past the size, hence the cap in the next line.
      size_t j = i + 1;
      while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
      std::string quoted = s.substr(i, std::min(j + 1, s.size()) - i);
      try {
        out.push_back(Json::parse(quoted).get<std::string>());
      } catch (...) {
        // Text that is not a valid JSON string is kept with its quotes instead of being dropped,
        // so the number of arguments stays as typed.
        out.push_back(quoted);
      }
      // Continues right behind the closing quote: "a b" c ends the first argument at position 4
      // and goes on at 5. No space is required there, so "a"b gives two arguments.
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

// Turns a field of any visited type into JSON, calling itself for the elements of containers, so
// nested arrays come out nested.
template <class T>
Json ToJson(const T& v) {
  // bool must be tested before the integral branch, because it counts as an integral type and
  // would otherwise print as 0 or 1.
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    return Json(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    return Json(static_cast<double>(v));
  } else if constexpr (std::is_integral_v<T>) {
    return Json(static_cast<int64_t>(v));
  } else {
    Json arr = Json::array();
    // Reading a const std::vector<bool> yields plain bool values, so its elements take the bool
    // branch as well.
    for (const auto& e : v) arr.push_back(ToJson(e));
    return arr;
  }
}

// Parses a value for a field element of type T; strings may be "quoted" with JSON escapes.
template <class T>
bool ParseValue(const std::string& text, T& out) {
  if constexpr (std::is_same_v<T, std::string>) {
    // Text without a leading quote is taken literally. Unlike TextArgument, a quoted text that
    // does not parse is refused, so a mistyped escape does not end up in the record.
    if (text.size() < 2 || text.front() != '"') return out = text, true;
    const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    // Exactly these four spellings are accepted; True or 2 is refused.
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
    // The range is checked before narrowing. For a 32-bit field 3000000000 is above 2147483647 and
    // is refused instead of wrapping to a negative number.
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
      return false;
    }
    out = static_cast<T>(v);
    return true;
  }
}

// True only for std::vector and std::array. A std::string also has a size and an index operator
// but counts as a single value here, so indexing one is reported as not an array.
template <class T>
struct is_indexable : std::false_type {};
template <class T>
struct is_indexable<std::vector<T>> : std::true_type {};
template <class T, size_t N>
struct is_indexable<std::array<T, N>> : std::true_type {};

// Why "name[index]" does not name an element of the field (empty when it does). Without an index
// an array names itself, which only reads may use.
template <class T>
std::string ReferenceError(const T& field, const std::string& name, int64_t index,
                           bool whole_array) {
  // Has to be decided at compile time, since field.size() would not compile for a plain number.
  if constexpr (is_indexable<T>::value) {
    // Only the sign is looked at, so callers must turn away SplitIndex's -2 first; otherwise a
    // malformed index would pass as a missing one.
    if (index < 0) return whole_array ? "" : Error(name + " needs an index");
    if (static_cast<size_t>(index) >= field.size()) {
      return Error("index out of range: " + name + "[" + std::to_string(index) + "]");
    }
    return "";
  } else {
    return index >= 0 ? Error(name + " is not an array") : "";
  }
}

// Parses value into the element; an error line when it does not fit the element's type.
template <class T>
std::string Assign(T& element, const std::string& value) {
  // Parsing goes into a temporary, so the element keeps its old value when the text is refused.
  T v{};
  if (!ParseValue(value, v)) {
    return Error((std::is_same_v<T, std::string> ? "bad string: " : "bad value: ") + value);
  }
  element = std::move(v);
  return "";
}

}  // namespace

// The digest is the one service handed in by the caller; the others are this object's own members,
// which scripts can then inspect and steer.
RunnerPlatform::RunnerPlatform(platform::Digest& digest)
    : platform{clock, files, clipboard, http, video, device, screen, digest, log, random, tasks} {}

// clock may be null, which means the run uses real time. The game is started here, so the first
// script line already finds a running one.
ScriptRunner::ScriptRunner(platform::Platform& platform, platform::FakeClock* clock)
    : game_(platform), clock_(clock) {
  game_.Start();
}

// An error line does not stop the script. Commands without an answer print nothing, so output
// lines do not pair up with input lines.
void ScriptRunner::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    std::string result = RunLine(line);
    if (!result.empty()) out << result << '\n';
  }
}

std::string ScriptRunner::RunLine(const std::string& raw) {
  std::string line = Trim(raw);
  // Blank lines and # comments return before BeginTurn, so they do not count as a host turn.
  if (line.empty() || line[0] == '#') return "";
  size_t sp = line.find(' ');
  // Without a space sp is npos, and substr then takes the whole line as the command.
  std::string cmd = line.substr(0, sp);
  std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp + 1));
  // Each line is one host turn, as a frame or an input event is in a real host.
  game_.BeginTurn();
  // An exception becomes an error line and the script goes on. ArgError's text is shown unchanged,
  // other exceptions get "failed: " in front. Changes made before the throw are not undone here.
  try {
    return Execute(cmd, rest);
  } catch (const ArgError& e) {
    return Error(e.what());
  } catch (const std::exception& e) {
    return Error(std::string("failed: ") + e.what());
  }
}

// The last second of the year 9999: the days before its last day in seconds, plus 86399 for
// 23:59:59. Counted from 0001-01-01 this is 3652058 * 86400 + 86399 = 315537897599.
const int64_t ScriptRunner::kMaxLocalSeconds =
    platform::DaysFromDate(platform::Date{9999, 12, 31}) * 86400 + 86399;

namespace {

// Read both by VideoCommand, to match the argument, and by VideoArgs, for the usage text, so a row
// added here reaches both.
constexpr std::pair<const char*, platform::VideoEvent> kVideoEvents[] = {
    {"loaded", platform::VideoEvent::kLoadSucceeded},
    {"loadfailed", platform::VideoEvent::kLoadFailed},
    {"started", platform::VideoEvent::kVideoStarted},
    {"ended", platform::VideoEvent::kVideoEnded},
    {"playfailed", platform::VideoEvent::kPlayFailed},
    {"clicked", platform::VideoEvent::kClicked},
    {"reward", platform::VideoEvent::kRewardGranted},
    {"closed", platform::VideoEvent::kClosed}};

// Each event name is followed by a bar, giving loaded|loadfailed| and so on. The last two words
// are added by hand because they set a flag and raise no event.
std::string VideoArgs() {
  std::string out;
  for (const auto& [name, e] : kVideoEvents) out += std::string(name) + "|";
  return out + "ready|notready";
}

// Builds the usage error from the command's own table entry; for tick it reads "tick needs <n>".
std::string Needs(const RunnerCommand& c) { return Error(c.name + " needs " + c.args); }

}  // namespace

// Has the signature of a table handler, so one instance per event kind can be put into the table
// directly.
template <ui::EventKind kKind>
std::string ScriptRunner::PointerEvent(ScriptRunner& r, const RunnerCommand&,
                                       const std::string& path) {
  return r.DispatchTo(path, kKind, 0, "");
}

const std::vector<RunnerCommand>& ScriptRunner::Commands() {
  using R = ScriptRunner;
  using C = RunnerCommand;
  using S = std::string;
  // Built at the first call and shared by all runners, which is why handlers capture nothing and
  // receive the runner as an argument. They also receive their own entry, so one function can
  // serve two names, as with change and edit.
  static const std::vector<RunnerCommand> kCommands = {
      {"new", "", "a fresh install: new record, empty file store, start panel",
       [](R& r, const C&, const S&) { return r.NewRecord(); }},
      {"newgame", "", "press the start panel's New Game button",
       [](R& r, const C&, const S&) {
         // Goes through the same checks as any click, so it answers with an error when the start
         // panel's button is not shown.
         return r.DispatchTo("NewGameButton", ui::EventKind::kClick, 0, "");
       }},
      {"continue", "", "press the start panel's Continue button",
       [](R& r, const C&, const S&) {
         return r.DispatchTo("ContinueButton", ui::EventKind::kClick, 0, "");
       }},
      {"restart", "", "a new process over the same files",
       [](R& r, const C&, const S&) {
         // Keeps the file store, unlike NewRecord, so the game comes up again on whatever was
         // saved.
         r.game_.Restart();
         return S();
       }},
      {"set", "<Field>[i] <value>", "set a field of the record",
       [](R& r, const C&, const S& rest) { return r.SetField(rest); }},
      {"get", "<Field>[i]", "a field of the record (a whole array without [i])",
       [](R& r, const C&, const S& rest) { return r.GetField(rest, false); }},
      {"main", "<Figure>[i]", "a figure of the main controller",
       [](R& r, const C&, const S& rest) { return r.GetField(rest, true); }},
      {"call", "<Controller>.<Operation> [args...]", "run an operation (idleship ops lists them)",
       [](R& r, const C&, const S& rest) { return r.Call(rest); }},
      {"explain", "<item ID or name>",
       "the slots making and using an item, their multipliers and limits",
       [](R& r, const C& c, const S& rest) {
         // Call splits its arguments on spaces, so an item name that contains one has to be
         // quoted.
         return rest.empty() ? Needs(c) : r.Call("Item.Explain " + rest);
       }},
      {"tick", "<n>", "run n production steps",
       [](R& r, const C& c, const S& rest) { return r.TickCommand(c, rest); }},
      {"frame", "<seconds> [count]", "run count frames of the given length, advancing the clock",
       [](R& r, const C& c, const S& rest) { return r.FrameCommand(c, rest); }},
      {"clock", "whole local seconds since 0001-01-01", "set the scripted wall clock",
       [](R& r, const C& c, const S& rest) { return r.ClockCommand(c, rest); }},
      {"view", "<path>", "a node's visibility, text, colour, value and sprite",
       [](R& r, const C&, const S& rest) { return r.ViewNode(rest); }},
      {"click", "<path>", "click a control", &R::PointerEvent<ui::EventKind::kClick>},
      {"change", "<path> <value>", "set a toggle, dropdown or slider value",
       [](R& r, const C& c, const S& rest) { return r.ChangeOrEdit(c, rest); }},
      {"edit", "<path> <text>", "end an edit of an input field with the text",
       [](R& r, const C& c, const S& rest) { return r.ChangeOrEdit(c, rest); }},
      {"press", "<path>", "pointer down on a control",
       &R::PointerEvent<ui::EventKind::kPointerDown>},
      {"release", "<path>", "pointer up on a control", &R::PointerEvent<ui::EventKind::kPointerUp>},
      {"leave", "<path>", "pointer leaves a control",
       &R::PointerEvent<ui::EventKind::kPointerExit>},
      {"popup", "", "the pop-up message's text, or null when it is closed",
       [](R& r, const C&, const S&) { return r.Popup(); }},
      {"tree", "[path]", "the visible tree (below path) as text",
       [](R& r, const C&, const S& rest) { return r.Tree(rest); }},
      {"savetext", "", "the export text of the record",
       [](R& r, const C&, const S&) {
         return DumpJson(Json(r.game_.Screen().save.OutPutSaveCloud()));
       }},
      {"loadtext", "<text>", "import a save text",
       [](R& r, const C&, const S& rest) { return r.LoadText(rest); }},
      {"savefile", "[text]", "write the record's save text, or the given text, as the save file",
       [](R& r, const C&, const S& rest) { return r.WriteSaveFile(rest); }},
      {"requests", "", "the web requests waiting for a reply",
       [](R& r, const C& c, const S& rest) { return r.HttpCommand(c, rest); }},
      {"http", "<status> [body]", "answer the oldest request (status 0: the connection failed)",
       [](R& r, const C& c, const S& rest) { return r.HttpCommand(c, rest); }},
      {"video", VideoArgs(), "raise a rewarded-video event or set its readiness",
       [](R& r, const C& c, const S& rest) { return r.VideoCommand(c, rest); }},
      {"help", "", "this list",
       [](R&, const C&, const S&) {
         Json lines = Json::array();
         // Calling Commands() again is allowed because this handler runs only after the table is
         // complete.
         for (const RunnerCommand& c : Commands()) {
           lines.push_back(c.name + (c.args.empty() ? "" : " " + c.args) + "  " + c.help);
         }
         return DumpJson(lines);
       }},
  };
  return kCommands;
}

std::string ScriptRunner::Execute(const std::string& cmd, const std::string& rest) {
  for (const RunnerCommand& c : Commands()) {
    if (c.name == cmd) return c.run(*this, c, rest);
  }
  return Error("unknown command: " + cmd);
}

std::string ScriptRunner::NewRecord() {
  // A fresh install: the scripted file store starts empty too.
  if (auto* memory = dynamic_cast<platform::MemoryFileStore*>(&game_.Platform().files)) {
    // Must happen before Restart, which would otherwise start from the old files. With any other
    // kind of file store nothing is cleared.
    memory->files.clear();
  }
  game_.Restart();
  return "";
}

std::string ScriptRunner::LoadText(const std::string& rest) {
  GameScreen& s = game_.Screen();
  // Follows the player's path: the text goes into the import field, then the import button's
  // operation runs. A pending reload is applied before returning, so the next line sees its
  // result.
  s.scene.SetText(s.save.SaveTxt, TextArgument(rest));
  s.save.InPortSave();
  game_.ApplyPendingReload();
  return "";
}

std::string ScriptRunner::ChangeOrEdit(const RunnerCommand& self, const std::string& rest) {
  auto args = SplitArgs(rest);
  // Exactly two arguments are required, so a path or text with spaces must be quoted, as in edit
  // SaveTxt "a b".
  if (args.size() != 2) return Needs(self);
  if (self.name == "edit") return DispatchTo(args[0], ui::EventKind::kEndEdit, 0, args[1]);
  double v = 0;
  if (!ParseDouble(args[1], v)) return Error("not a number: " + args[1]);
  return DispatchTo(args[0], ui::EventKind::kValueChanged, v, "");
}

std::string ScriptRunner::FrameCommand(const RunnerCommand& self, const std::string& rest) {
  auto args = SplitArgs(rest);
  double secs = 0;
  int64_t count = 1;
  // The count may be left out and is then 1. The finite check also turns away NaN, which the
  // comparison with 0 lets through.
  if (args.empty() || !ParseDouble(args[0], secs) || secs < 0 || !std::isfinite(secs) ||
      (args.size() > 1 && (!ParseInt64(args[1], count) || count < 0))) {
    return Needs(self);
  }
  if (count > kMaxStepsPerLine) {
    return Error("frame runs at most " + std::to_string(kMaxStepsPerLine) + " frames a line");
  }
  if (clock_) {
    // Refused before any frame runs, so a refused line changes nothing.
    const double now = static_cast<double>(platform::SecondsFromTicks(clock_->local_ticks));
    // Tests the whole run at once: 10 seconds before the limit, "frame 4 3" asks for 12 and is
    // refused. Without a scripted clock there is no such limit.
    if (secs * static_cast<double>(count) > static_cast<double>(kMaxLocalSeconds) - now) {
      return Error("frame would move the clock past 9999-12-31 23:59:59");
    }
  }
  Frames(secs, count);
  return "";
}

std::string ScriptRunner::TickCommand(const RunnerCommand& self, const std::string& rest) {
  int64_t n = 1;
  // No argument means one step. Zero is accepted and does nothing.
  if (!rest.empty() && (!ParseInt64(rest, n) || n < 0)) return Needs(self);
  if (n > kMaxStepsPerLine) {
    return Error("tick runs at most " + std::to_string(kMaxStepsPerLine) + " steps a line");
  }
  // Runs n separate steps of 1, so each starts from the result of the one before. Neither the
  // clock nor the frame code is advanced, unlike with the frame command.
  for (int64_t i = 0; i < n; ++i) game_.Screen().main.Grow0(1);
  return "";
}

std::string ScriptRunner::ClockCommand(const RunnerCommand& self, const std::string& rest) {
  int64_t secs = 0;
  if (!ParseInt64(rest, secs)) return Needs(self);
  if (!clock_) return Error("this run uses the real clock");
  // Negative numbers parse correctly and are refused only here. The time is absolute, so a script
  // may also set the clock back.
  if (secs < 0 || secs > kMaxLocalSeconds) {
    return Error("clock takes 0.." + std::to_string(kMaxLocalSeconds) +
                 " (0001-01-01 00:00:00 to 9999-12-31 23:59:59)");
  }
  clock_->SetLocalSeconds(secs);
  return "";
}

std::string ScriptRunner::HttpCommand(const RunnerCommand& self, const std::string& rest) {
  auto* http = dynamic_cast<platform::FakeHttp*>(&game_.Platform().http);
  if (!http) return Error("this run uses a real network");
  // Listing leaves the queue untouched; only the http command below answers a request.
  if (self.name == "requests") {
    Json all = Json::array();
    for (const auto& r : http->pending) {
      Json fields = Json::object();
      // Long values (save texts) are shortened to keep the output readable.
      for (const auto& [k, v] : r.fields) {
        // Up to 64 bytes are shown whole. A value of 500 bytes is cut to its first 32, followed by
        // the note (500 bytes).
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
  // The status is checked before the queue, so a malformed line gets the usage error even when
  // nothing is waiting.
  if (!ParseInt64(rest.substr(0, sp), status) || status < 0 || status > 999) return Needs(self);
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

std::string ScriptRunner::VideoCommand(const RunnerCommand& self, const std::string& rest) {
  auto* video = dynamic_cast<platform::FakeRewardedVideo*>(&game_.Platform().video);
  if (!video) return Error("this run uses a real video service");
  for (const auto& [name, e] : kVideoEvents) {
    if (rest == name) {
      // The event carries the last entry of auto_loaded, or an empty string when there is none;
      // back() on an empty list would be undefined.
      video->Raise(e, video->auto_loaded.empty() ? "" : video->auto_loaded.back());
      game_.ApplyPendingReload();
      return "";
    }
  }
  if (rest == "ready" || rest == "notready") {
    // Changes only the flag: no event is raised, so there is no reload to apply.
    video->ready = rest == "ready";
    return "";
  }
  return Needs(self);
}

std::string ScriptRunner::Popup() {
  GameScreen& s = game_.Screen();
  // An open pop-up without text prints an empty JSON string, so a script can tell it from a closed
  // one, which prints null.
  return s.scene.Visible(s.help.helpPanel) ? DumpJson(Json(s.scene.Text(s.help.helpPanelTxt)))
                                           : "null";
}

std::string ScriptRunner::Tree(const std::string& path) {
  const ui::Scene& scene = game_.Screen().scene;
  const ui::NodeId id = path.empty() ? scene.Root() : scene.Find(path);
  if (id == ui::kNoNode) return Error("no node: " + path);
  return DumpJson(Json(ui::RenderText(scene, id)));
}

void ScriptRunner::Frames(double seconds, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    // The clock moves first, so the frame already sees the new time. A count of 0 does nothing.
    if (clock_) clock_->AdvanceSeconds(seconds);
    game_.Frame(static_cast<float>(seconds));
  }
}

std::string ScriptRunner::DispatchTo(const std::string& path, ui::EventKind kind, double value,
                                     const std::string& text) {
  GameScreen& s = game_.Screen();
  ui::NodeId id = s.scene.Find(path);
  // The checks hold a script to what a player could do: a control that is hidden or disabled is
  // not operated. The missing node must be caught first, before its id is used.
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
  // All the rest of the line is the value, so a string may contain spaces without quotes.
  const std::string value = Trim(rest.substr(sp + 1));
  if (index == -2) return Error("bad index: " + rest.substr(0, sp));
  // Starts as the error for an unknown name. The visitor replaces it at the matching field, so it
  // survives only when no field matches.
  std::string result = Error("unknown field: " + name);
  core::VisitFields(game_.Data(), [&](const char* field_name, auto& field) {
    if (name != field_name) return;
    result = ReferenceError(field, name, index, /*whole_array=*/false);
    if (!result.empty()) return;
    using T = std::decay_t<decltype(field)>;
    if constexpr (is_indexable<T>::value) {
      // Through a copy: a std::vector<bool> element is a proxy, not a reference.
      typename T::value_type element = field[static_cast<size_t>(index)];
      // The copy is written back only after it parsed, so a refused value leaves the array as it
      // was.
      result = Assign(element, value);
      if (result.empty()) field[static_cast<size_t>(index)] = element;
    } else {
      result = Assign(field, value);
    }
  });
  // A slot level or formula may have been written: the production plan is remade.
  if (result.empty()) game_.Data().shape.Changed();
  return result;
}

std::string ScriptRunner::GetField(const std::string& rest, bool main_figures) {
  const auto [name_, index_] = SplitIndex(rest);
  const std::string name = name_;
  const int64_t index = index_;
  if (index == -2) return Error("bad index: " + rest);
  std::string result =
      Error(std::string("unknown ") + (main_figures ? "figure: " : "field: ") + name);
  // One generic visitor serves both the record's fields and the main controller's figures; the
  // flag picks only the source and the wording of the error.
  auto visit = [&](const char* field_name, auto& field) {
    if (name != field_name) return;
    using T = std::decay_t<decltype(field)>;
    result = ReferenceError(field, name, index, /*whole_array=*/true);
    if (!result.empty()) return;
    if constexpr (is_indexable<T>::value) {
      // The index is negative here only when none was given, and the whole array is printed. The
      // cast turns the proxy of a std::vector<bool> into a real bool, so ToJson treats it as a
      // value and not as a container.
      result = index < 0 ? DumpJson(ToJson(field))
                         : DumpJson(ToJson(static_cast<typename T::value_type>(
                               field[static_cast<size_t>(index)])));
    } else {
      result = DumpJson(ToJson(field));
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
  // Unlike DispatchTo this also answers for hidden nodes, so a script can check that something is
  // hidden.
  ui::NodeId id = s.scene.Find(path);
  if (id == ui::kNoNode) return Error("no node: " + path);
  const ui::Node& n = s.scene.Get(id);
  Json j;
  j["visible"] = n.visible;
  j["shown"] = s.scene.Shown(id);
  j["text"] = n.text;
  // Rounds to three decimals to keep float noise out of the output: 0.2f widens to about
  // 0.200000003 and prints as 0.2.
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
  // The result is turned into text before the reload, so the answer describes the operation itself
  // and not the reloaded game.
  std::string out = DumpJson((*op)(call));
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
    // The given text is written without being parsed here. The running record is not touched; a
    // later restart starts over on the stored files.
    text = TextArgument(rest);
  }
  // The directory is made first, because the file store may be empty, as it is after the new
  // command.
  p.files.CreateDirectory(services::Save::kSaveDir);
  if (!p.files.Replace(services::Save::kSavePath, text)) return Error("write failed");
  return "";
}

}  // namespace game
