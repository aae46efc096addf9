// Completions of asynchronous platform work, run on the main thread when the host drains them,
// and work deferred out of the current frame.
#pragma once
#include <deque>
#include <functional>
#include <mutex>

namespace platform {

class TaskQueue {
 public:
  // May be called from any thread.
  void Post(std::function<void()> task);
  // Runs what an earlier frame deferred and every task posted so far, on the calling (main)
  // thread; returns how many ran.
  int Drain();

  // Work that need not finish inside the current frame (an auto-save's text and write), main
  // thread only. A host that runs it after the frame is painted turns deferring on and calls
  // RunDeferred; otherwise Defer runs the task at once, so hosts without a paint (the runner, the
  // terminal) behave as if nothing were deferred.
  void SetDeferring(bool on) { deferring_ = on; }
  bool Deferring() const { return deferring_; }
  void Defer(std::function<void()> task);
  bool HasDeferred() const { return !deferred_.empty(); }
  // Runs the deferred tasks, those they defer in turn included; returns how many ran.
  int RunDeferred();

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  bool deferring_ = false;
  std::deque<std::function<void()>> deferred_;
};

}  // namespace platform
