// The last steps of a write: commit it, make it durable, answer it. The writer runs requests'
// statements into an open transaction and says so (Ready); a commit thread commits what is open,
// syncs it, and hands it to a finishing thread that answers the requests. So the next requests'
// statements, this commit's sync and the last commit's answers run at the same time, one sync
// covers every request that arrived while the one before it ran, and no request is answered as
// durable before a sync that began after its commit has succeeded.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace idleship::server {

class DurableQueue {
 public:
  struct Item {
    virtual ~Item() = default;
    // Called once per item, on the finishing thread: `durable` is true when the item's write was
    // committed and synced. The queue does not touch the item afterwards.
    virtual void Done(bool durable) = 0;
    // Set by the commit: the item's changes are in the committed transaction.
    bool committed = false;
  };

  // `commit` commits the open transaction and moves its items into its argument (setting their
  // `committed`); `sync` makes everything committed before it was called durable and tells
  // whether it could. An empty `sync` means the commit itself is durable enough: there is then no
  // commit thread, and Ready commits on the caller's thread. After a failed
  // sync every later item is answered as not durable too: the disk may have dropped the failed
  // pages, and a later sync would not say so.
  DurableQueue(std::function<void(std::vector<Item*>&)> commit, std::function<bool()> sync);
  // Commits, syncs and answers what is open, then stops its threads.
  ~DurableQueue();
  DurableQueue(const DurableQueue&) = delete;
  DurableQueue& operator=(const DurableQueue&) = delete;

  // The open transaction holds items to commit (with a sync, on the commit thread's next round).
  void Ready();

 private:
  // A list of items and whether the sync after them succeeded.
  struct Synced {
    std::vector<Item*> items;
    bool durable = false;
  };
  void CommitLoop();
  void FinishLoop();
  // Queues `items` (left empty) for the finishing thread.
  void Hand(std::vector<Item*>& items, bool durable);

  std::function<void(std::vector<Item*>&)> commit_;
  std::function<bool()> sync_;
  bool failed_ = false;  // commit thread only

  std::mutex commit_mutex_;
  std::condition_variable commit_wanted_;
  bool ready_ = false;
  bool stopping_ = false;

  std::mutex finish_mutex_;
  std::condition_variable finish_wanted_;
  std::vector<Synced> synced_;
  bool finish_stopping_ = false;

  std::thread finish_thread_;
  std::thread commit_thread_;
};

}  // namespace idleship::server
