// Platform services for the browser. Each one forwards to the page's host object (web/src/host.ts),
// which owns localStorage, the clipboard, the wake lock, fetch and the video overlay; replies from
// the page come back through the task queue so the game sees them on its own frame.
#pragma once
#include <emscripten/val.h>

#include <map>
#include <set>
#include <string>

#include "platform/md5.h"
#include "platform/platform.h"

namespace web {

using emscripten::val;

// The wall clock of the browser; local time follows the page's time zone (and its DST rules).
class BrowserClock : public platform::Clock {
 public:
  explicit BrowserClock(val host) : host_(std::move(host)) {}
  int64_t LocalTicks() const override;
  int64_t UtcTicks() const override;

 private:
  val host_;
};

// Files as localStorage entries (one key per path, so a write is atomic per file).
class LocalStorageFiles : public platform::FileStore {
 public:
  explicit LocalStorageFiles(val host) : host_(std::move(host)) {}
  std::optional<std::string> Read(const std::string& path) override;
  // kFull or kFailed when the browser refuses the write (quota, private mode); the old content
  // stays.
  platform::WriteResult Write(const std::string& path, const std::string& content) override;
  // One host call: the page compares, keeps the backup and writes in one go.
  platform::WriteResult ReplaceWithBackup(const std::string& path, const std::string& backup,
                                          const std::string& content,
                                          const std::string& expected) override;
  bool Exists(const std::string& path) override;
  // Storage keys have no directories: one exists once created, for the page's life.
  bool CreateDirectory(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  std::vector<std::string> List(const std::string& dir) override;
  std::string Location() const override;

 private:
  val host_;
  std::set<std::string> directories_;
};

// The Clipboard API. Writes are asynchronous and may be refused: the page then shows the text in
// a panel to copy by hand. Reads return the latest text the page has seen (copy, paste, a granted
// read), since the browser offers no synchronous read.
class BrowserClipboard : public platform::Clipboard {
 public:
  explicit BrowserClipboard(val host) : host_(std::move(host)) {}
  void SetText(const std::string& text) override;
  std::string GetText() override;

 private:
  val host_;
};

// fetch(); each completion is queued for the next frame.
class FetchHttp : public platform::HttpClient {
 public:
  FetchHttp(val host, platform::TaskQueue& tasks) : host_(std::move(host)), tasks_(tasks) {}
  void Get(const std::string& url, const platform::HttpFields& query,
           platform::HttpCallback done) override;
  void PostForm(const std::string& url, const platform::HttpFields& form,
                platform::HttpCallback done) override;
  // Called by the page when request id ends; status 0 means no reply (error says why).
  void Complete(int id, int status, std::string body, std::string error);

 private:
  void Send(const char* method, const std::string& url, const std::string& body,
            platform::HttpCallback done);
  val host_;
  platform::TaskQueue& tasks_;
  int next_id_ = 1;
  std::map<int, platform::HttpCallback> pending_;
};

// A stand-in for the advertising service: placements "load" after a moment and a video is a short
// countdown overlay; the eight events are raised as a real service would raise them.
class StandInVideo : public platform::RewardedVideo {
 public:
  StandInVideo(val host, platform::TaskQueue& tasks) : host_(std::move(host)), tasks_(tasks) {}
  void Init(const std::string& app_id, const std::string& app_key,
            std::function<void(bool ok, const std::string& message)> done) override;
  bool IsConsentRegion() override { return false; }
  int ConsentLevel() override { return 1; }
  void ShowConsentDialog(std::function<void()> done) override;
  void SetListener(platform::VideoListener listener) override { listener_ = std::move(listener); }
  void ClearListener() override { listener_ = nullptr; }
  void AutoLoad(const std::string& placement) override;
  bool IsReady(const std::string& placement) override { return ready_.count(placement) != 0; }
  void Show(const std::string& placement) override;
  // Called by the page's overlay; kind is a platform::VideoEvent.
  void Raise(int kind, const std::string& placement, const std::string& message);

 private:
  val host_;
  platform::TaskQueue& tasks_;
  platform::VideoListener listener_;
  std::set<std::string> ready_;
};

// A random identifier made once and kept in storage, and the build's version string.
class BrowserDevice : public platform::Device {
 public:
  explicit BrowserDevice(val host) : host_(std::move(host)) {}
  std::string UniqueId() override;
  std::string AppVersion() override;

 private:
  val host_;
  std::string id_;
};

// Screen Wake Lock for keep-awake; quitting shows the closing screen. Reloads are the game's.
class BrowserScreen : public platform::Screen {
 public:
  explicit BrowserScreen(val host) : host_(std::move(host)) {}
  void SetKeepAwake(bool on) override;
  void Quit() override;
  void ReloadGameScreen() override {}

 private:
  val host_;
};

class PageLog : public platform::DevLog {
 public:
  explicit PageLog(val host) : host_(std::move(host)) {}
  void Write(const std::string& line) override;

 private:
  val host_;
};

class PageRandom : public platform::Random {
 public:
  explicit PageRandom(val host) : host_(std::move(host)) {}
  float Range(float lo, float hi) override;

 private:
  val host_;
};

// Every service of one page, wired into a Platform.
struct BrowserPlatform {
  explicit BrowserPlatform(const val& host);
  platform::TaskQueue tasks;
  BrowserClock clock;
  LocalStorageFiles files;
  BrowserClipboard clipboard;
  FetchHttp http;
  StandInVideo video;
  BrowserDevice device;
  BrowserScreen screen;
  platform::Md5Digest digest;
  PageLog log;
  PageRandom random;
  platform::Platform platform;
};

}  // namespace web
