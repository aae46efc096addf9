// Deterministic stand-ins for every platform service: the script runner and the tests use them.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// A wall clock that moves only when told.
class FakeClock : public Clock {
 public:
  // Local time; UTC is local minus utc_offset_seconds.
  int64_t local_ticks = TicksFromDate(Date{2026, 1, 1});
  int64_t utc_offset_seconds = 8 * 3600;
  int64_t LocalTicks() const override { return local_ticks; }
  int64_t UtcTicks() const override { return local_ticks - utc_offset_seconds * kTicksPerSecond; }
  void SetLocalSeconds(int64_t s) { local_ticks = s * kTicksPerSecond; }
  void AdvanceSeconds(double s) { local_ticks += static_cast<int64_t>(s * kTicksPerSecond); }
};

// Files in memory; writes can be made to fail, and the store can be given a size limit.
class MemoryFileStore : public FileStore {
 public:
  std::map<std::string, std::string> files;
  bool fail_writes = false;  // every write and Rename fails and leaves the old content
  int writes_left = -1;      // when >= 0: that many more writes succeed, then they fail
  // The most bytes all files may hold together; a write past it is refused as kFull.
  size_t capacity = static_cast<size_t>(-1);
  // Every call made, one per operation, as a browser host would receive them.
  int calls = 0;
  std::optional<std::string> Read(const std::string& path) override;
  WriteResult Write(const std::string& path, const std::string& content) override;
  WriteResult ReplaceWithBackup(const std::string& path, const std::string& backup,
                                const std::string& content, const std::string& expected) override;
  bool Exists(const std::string& path) override;
  bool CreateDirectory(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  std::vector<std::string> List(const std::string& dir) override;
  std::string Location() const override { return "memory:"; }
  // The bytes all files hold together.
  size_t Used() const;

 private:
  std::vector<std::string> dirs_;
};

class FakeClipboard : public Clipboard {
 public:
  std::string text;
  void SetText(const std::string& t) override { text = t; }
  std::string GetText() override { return text; }
};

// Records requests; a test answers them with Reply.
class FakeHttp : public HttpClient {
 public:
  struct Request {
    std::string method, url;
    HttpFields fields;
    HttpCallback done;
  };
  std::vector<Request> pending;
  void Get(const std::string& url, const HttpFields& query, HttpCallback done) override;
  void PostForm(const std::string& url, const HttpFields& form, HttpCallback done) override;
  // Answers the oldest pending request; false when none is pending.
  bool Reply(const std::string& body, int status = 200);
  // Fails the oldest pending request without a reply; false when none is pending.
  bool Fail(const std::string& error);

 private:
  bool Answer(const HttpReply& reply);
};

class FakeRewardedVideo : public RewardedVideo {
 public:
  bool consent_region = false;
  int consent_level = 1;
  bool ready = true;
  std::vector<std::string> auto_loaded, shown;
  VideoListener listener;
  void Init(const std::string&, const std::string&,
            std::function<void(bool, const std::string&)> done) override {
    if (done) done(true, "");
  }
  bool IsConsentRegion() override { return consent_region; }
  int ConsentLevel() override { return consent_level; }
  void ShowConsentDialog(std::function<void()> done) override {
    if (done) done();
  }
  void SetListener(VideoListener l) override { listener = std::move(l); }
  void ClearListener() override { listener = nullptr; }
  void AutoLoad(const std::string& p) override { auto_loaded.push_back(p); }
  bool IsReady(const std::string&) override { return ready; }
  void Show(const std::string& p) override { shown.push_back(p); }
  // Raises an event as the service would.
  void Raise(VideoEvent e, const std::string& placement) {
    if (listener) listener(e, placement, "");
  }
};

class FakeDevice : public Device {
 public:
  std::string id = "test-device-0001";
  std::string version = "1.52";
  std::string UniqueId() override { return id; }
  std::string AppVersion() override { return version; }
};

class FakeScreen : public Screen {
 public:
  bool keep_awake = false;
  int quits = 0, reloads = 0;
  void SetKeepAwake(bool on) override { keep_awake = on; }
  void Quit() override { ++quits; }
  void ReloadGameScreen() override { ++reloads; }
};

class MemoryDevLog : public DevLog {
 public:
  std::vector<std::string> lines;  // the latest lines, at most kKeep
  static constexpr size_t kKeep = 1000;
  void Write(const std::string& line) override {
    if (lines.size() >= kKeep) lines.erase(lines.begin(), lines.begin() + kKeep / 2);
    lines.push_back(line);
  }
};

// Returns the same point of every range (the middle unless a test moves it), so runs are
// repeatable.
class FakeRandom : public Random {
 public:
  float Range(float lo, float hi) override { return lo + (hi - lo) * fraction; }
  float fraction = 0.5f;
};

}  // namespace platform
