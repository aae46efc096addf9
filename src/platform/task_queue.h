// Completions of asynchronous platform work, run on the main thread when the host drains them.
#pragma once
#include <deque>
#include <functional>
#include <mutex>

namespace platform {

class TaskQueue {
 public:
  // May be called from any thread.
  void Post(std::function<void()> task);
  // Runs every task posted so far, on the calling (main) thread; returns how many ran.
  int Drain();

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace platform
