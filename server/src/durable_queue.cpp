#include "durable_queue.h"

#include <pthread.h>

#include <exception>

namespace idleship::server {

DurableQueue::DurableQueue(std::function<void(std::vector<Item*>&)> commit,
                           std::function<bool()> sync)
    : commit_(std::move(commit)), sync_(std::move(sync)) {
  finish_thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "db-finish");
    FinishLoop();
  });
  if (sync_) {
    commit_thread_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "db-commit");
      CommitLoop();
    });
  }
}

DurableQueue::~DurableQueue() {
  {
    std::lock_guard lock(commit_mutex_);
    stopping_ = true;
  }
  commit_wanted_.notify_all();
  if (commit_thread_.joinable()) {
    commit_thread_.join();  // has handed over everything
  } else {
    Ready();
  }
  {
    std::lock_guard lock(finish_mutex_);
    finish_stopping_ = true;
  }
  finish_wanted_.notify_all();
  finish_thread_.join();
}

void DurableQueue::Ready() {
  if (!sync_) {
    // Nothing to overlap with: commit here and now.
    std::vector<Item*> taken;
    commit_(taken);
    if (!taken.empty()) Hand(taken, true);
    return;
  }
  {
    std::lock_guard lock(commit_mutex_);
    if (ready_) return;
    ready_ = true;
  }
  commit_wanted_.notify_one();
}

void DurableQueue::CommitLoop() {
  std::vector<Item*> taken;
  for (;;) {
    bool stopping = false;
    {
      std::unique_lock lock(commit_mutex_);
      commit_wanted_.wait(lock, [&] { return stopping_ || ready_; });
      ready_ = false;
      stopping = stopping_;
    }
    commit_(taken);
    if (taken.empty()) {
      if (stopping) return;
      continue;
    }
    bool any_committed = false;
    for (const Item* item : taken) any_committed = any_committed || item->committed;
    // The sync begins after the commit, so it covers it. A batch that changed nothing (every
    // write refused or failed) has nothing to sync.
    if (any_committed && !failed_ && !sync_()) failed_ = true;
    Hand(taken, !failed_);
  }
}

void DurableQueue::Hand(std::vector<Item*>& items, bool durable) {
  {
    std::lock_guard lock(finish_mutex_);
    synced_.push_back({.items = std::move(items), .durable = durable});
  }
  items.clear();
  finish_wanted_.notify_one();
}

void DurableQueue::FinishLoop() {
  std::vector<Synced> taken;
  for (;;) {
    {
      std::unique_lock lock(finish_mutex_);
      finish_wanted_.wait(lock, [&] { return finish_stopping_ || !synced_.empty(); });
      if (synced_.empty()) return;  // stopping, nothing left
      taken.swap(synced_);
    }
    for (Synced& list : taken) {
      for (Item* item : list.items) {
        try {
          item->Done(list.durable && item->committed);
        } catch (const std::exception&) {
          // A caller that cannot take its result must not stop the answers for everyone.
        }
      }
    }
    taken.clear();
  }
}

}  // namespace idleship::server
