/*
 * Turns the game's platform calls into named calls on the page's host object and converts the
 * results to the types the platform interfaces use. File, clock, clipboard and random calls get
 * their answer at once, within the call. HTTP requests and video events finish later: the page
 * calls back into Complete or Raise, which post a task that runs the game's callback. The page and
 * this code therefore share the host method names, the request ids and the integer values of the
 * enums.
 */
#include "web_platform.h"

#include <cmath>

#ifndef IDLESHIP_APP_VERSION
// Used when the build does not define the macro; AppVersion() then reports "0".
#define IDLESHIP_APP_VERSION "0"
#endif

namespace web {

int64_t BrowserClock::UtcTicks() const {
  // floor gives whole milliseconds and rounds down before 1970 too: -0.5 becomes -1, where a plain
  // cast would give 0.
  const auto ms = static_cast<int64_t>(std::floor(host_.call<double>("nowMs")));
  return platform::kUnixEpochTicks + ms * (platform::kTicksPerSecond / 1000);
}

int64_t BrowserClock::LocalTicks() const {
  // getTimezoneOffset() is UTC minus local, in minutes, for the current instant.
  const int offset_minutes = host_.call<int>("timezoneOffsetMinutes");
  // The offset is negative east of Greenwich, hence the subtraction: at UTC+2 it is -120, which
  // adds 7200 seconds of ticks.
  return UtcTicks() - int64_t{offset_minutes} * 60 * platform::kTicksPerSecond;
}

std::optional<std::string> LocalStorageFiles::Read(const std::string& path) {
  val v = host_.call<val>("fileRead", path);
  // Null or undefined means there is no entry; an empty file still comes back as an empty string.
  if (v.isNull() || v.isUndefined()) return std::nullopt;
  return v.as<std::string>();
}

platform::WriteResult LocalStorageFiles::Write(const std::string& path,
                                               const std::string& content) {
  // The page answers with a bare integer, so its numbers must match the order of
  // platform::WriteResult.
  return static_cast<platform::WriteResult>(host_.call<int>("fileWrite", path, content));
}

platform::WriteResult LocalStorageFiles::ReplaceWithBackup(const std::string& path,
                                                           const std::string& backup,
                                                           const std::string& content,
                                                           const std::string& expected) {
  return static_cast<platform::WriteResult>(
      host_.call<int>("fileSwap", path, backup, content, expected));
}

std::vector<std::string> LocalStorageFiles::List(const std::string& dir) {
  const std::string joined = host_.call<std::string>("fileList", dir);
  std::vector<std::string> names;
  // Names arrive joined by newlines: "a\nb" gives "a" and "b", a trailing newline adds no empty
  // name, and an empty reply gives an empty list.
  for (size_t start = 0; start < joined.size();) {
    size_t end = joined.find('\n', start);
    if (end == std::string::npos) end = joined.size();
    names.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

bool LocalStorageFiles::Exists(const std::string& path) {
  return directories_.contains(path) || host_.call<bool>("fileExists", path);
}

bool LocalStorageFiles::CreateDirectory(const std::string& path) {
  directories_.insert(path);
  return true;
}

bool LocalStorageFiles::Rename(const std::string& from, const std::string& to) {
  return host_.call<bool>("fileRename", from, to);
}

bool LocalStorageFiles::Remove(const std::string& path) {
  return host_.call<bool>("fileRemove", path);
}

std::string LocalStorageFiles::Location() const { return host_.call<std::string>("fileLocation"); }

void BrowserClipboard::SetText(const std::string& text) { host_.call<void>("clipboardSet", text); }

std::string BrowserClipboard::GetText() { return host_.call<std::string>("clipboardGet"); }

void FetchHttp::Get(const std::string& url, const platform::HttpFields& query,
                    platform::HttpCallback done) {
  Send("GET", platform::WithQuery(url, query), "", std::move(done));
}

void FetchHttp::PostForm(const std::string& url, const platform::HttpFields& form,
                         platform::HttpCallback done) {
  Send("POST", url, platform::FormEncode(form), std::move(done));
}

void FetchHttp::Send(const char* method, const std::string& url, const std::string& body,
                     platform::HttpCallback done) {
  const int id = next_id_++;
  // Stored before the host call, so a completion that arrives during httpSend still finds its
  // callback.
  pending_[id] = std::move(done);
  host_.call<void>("httpSend", id, std::string(method), url, body);
}

void FetchHttp::Complete(int id, int status, std::string body, std::string error) {
  auto it = pending_.find(id);
  // An unknown id, or a second completion of the same request, is ignored, so a callback is queued
  // at most once.
  if (it == pending_.end()) return;
  platform::HttpCallback done = std::move(it->second);
  pending_.erase(it);
  platform::HttpReply reply;
  reply.status = status;
  reply.ok = status >= 200 && status < 300;
  reply.body = std::move(body);
  reply.error = std::move(error);
  tasks_.Post([done = std::move(done), reply = std::move(reply)] {
    if (done) done(reply);
  });
}

void StandInVideo::Init(const std::string& app_id, const std::string& app_key,
                        std::function<void(bool ok, const std::string& message)> done) {
  host_.call<void>("videoInit", app_id, app_key);
  tasks_.Post([done = std::move(done)] {
    if (done) done(true, "");
  });
}

void StandInVideo::ShowConsentDialog(std::function<void()> done) {
  tasks_.Post([done = std::move(done)] {
    if (done) done();
  });
}

void StandInVideo::AutoLoad(const std::string& placement) {
  host_.call<void>("videoLoad", placement);
}

void StandInVideo::Show(const std::string& placement) {
  if (!IsReady(placement)) {
    Raise(static_cast<int>(platform::VideoEvent::kPlayFailed), placement, "not ready");
    return;
  }
  // One load covers one showing. Clearing the mark before the host call keeps a load reported
  // during videoShow from being lost.
  ready_.erase(placement);
  host_.call<void>("videoShow", placement);
}

// Readiness changes at once, while the listener hears of it when the queue runs. The task reads
// listener_ at that point, so a listener replaced or cleared meanwhile takes effect; it also
// captures this, so the object must still exist then.
void StandInVideo::Raise(int kind, const std::string& placement, const std::string& message) {
  const auto event = static_cast<platform::VideoEvent>(kind);
  if (event == platform::VideoEvent::kLoadSucceeded) ready_.insert(placement);
  if (event == platform::VideoEvent::kLoadFailed) ready_.erase(placement);
  tasks_.Post([this, event, placement, message] {
    if (listener_) listener_(event, placement, message);
  });
}

std::string BrowserDevice::UniqueId() {
  // Asks the page on first use and keeps the answer.
  if (id_.empty()) id_ = host_.call<std::string>("deviceId");
  return id_;
}

std::string BrowserDevice::AppVersion() { return IDLESHIP_APP_VERSION; }

void BrowserScreen::SetKeepAwake(bool on) { host_.call<void>("keepAwake", on); }

void BrowserScreen::Quit() { host_.call<void>("quit"); }

void PageLog::Write(const std::string& line) { host_.call<void>("devLog", line); }

float PageRandom::Range(float lo, float hi) {
  const float v = lo + (hi - lo) * static_cast<float>(host_.call<double>("random"));
  // With lo 0 and hi 1, a draw of 0.99999999 becomes 1.0f, and the result is the next float below
  // 1. If lo equals hi, that value is returned.
  return v < hi ? v : std::nextafter(hi, lo);  // float rounding may reach hi
}

// Members are built in the order the struct declares them: tasks precedes http and video, which
// keep references to it, and platform comes last because it is made from all the others.
BrowserPlatform::BrowserPlatform(const val& host)
    : clock(host),
      files(host),
      clipboard(host),
      http(host, tasks),
      video(host, tasks),
      device(host),
      screen(host),
      log(host),
      random(host),
      platform{clock, files, clipboard, http, video, device, screen, digest, log, random, tasks} {}

}  // namespace web
