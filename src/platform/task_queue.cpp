#include "platform/task_queue.h"

namespace platform {

void TaskQueue::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

int TaskQueue::Drain() {
  // Deferred work the host did not get to before this frame runs first, in the order it came.
  int ran = RunDeferred();
  {
    // Most frames find nothing posted: no batch to make (a deque allocates as it is made).
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return ran;
  }
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  for (auto& t : batch) t();
  return ran + static_cast<int>(batch.size());
}

void TaskQueue::Defer(std::function<void()> task) {
  if (!deferring_) {
    task();
    return;
  }
  deferred_.push_back(std::move(task));
}

int TaskQueue::RunDeferred() {
  int ran = 0;
  while (!deferred_.empty()) {
    // Taken off first: a task may defer more, or run the queue itself (a save flushed on leave).
    std::function<void()> task = std::move(deferred_.front());
    deferred_.pop_front();
    task();
    ++ran;
  }
  return ran;
}

}  // namespace platform
