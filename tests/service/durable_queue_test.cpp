// The durable queue's promise: an item is answered as durable only after a sync that began after
// its commit succeeded; an item committed while a sync runs waits for the next one; after a
// failed sync nothing is answered as durable; stopping answers everything handed over.
#include "durable_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace idleship::server {
namespace {

using namespace std::chrono_literals;

// What the test's items, commits and syncs did, in order, e.g. "commit a", "sync", "done a 1".
class Log {
 public:
  void Add(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    changed_.notify_all();
  }
  // Waits (up to 10 s) for `event`; false if it did not come.
  bool WaitFor(const std::string& event) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return Has(event); });
  }
  bool Seen(const std::string& event) {
    std::lock_guard lock(mutex_);
    return Has(event);
  }
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  bool Has(const std::string& event) const {
    for (const auto& seen : events_) {
      if (seen == event) return true;
    }
    return false;
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
};

struct TestItem final : DurableQueue::Item {
  TestItem(std::string item_name, Log& item_log) : name(std::move(item_name)), log(item_log) {}
  void Done(bool durable) override { log.Add("done " + name + " " + (durable ? "1" : "0")); }
  std::string name;
  Log& log;
};

// The storage's side: items made ready go into the open transaction; a commit takes them all.
// Each sync blocks until the test lets it return, with the result the test chose.
class Harness {
 public:
  explicit Harness(bool with_sync) {
    std::function<bool()> sync;
    if (with_sync) {
      sync = [this] {
        std::unique_lock lock(mutex_);
        log.Add("sync " + std::to_string(++syncs_));
        released_.wait(lock, [&] { return release_.has_value(); });
        const bool ok = *release_;
        release_.reset();
        return ok;
      };
    }
    queue.emplace(
        [this](std::vector<DurableQueue::Item*>& items) {
          std::lock_guard lock(mutex_);
          for (TestItem* item : open_) {
            log.Add("commit " + item->name);
            items.push_back(item);
          }
          open_.clear();
        },
        std::move(sync));
  }

  // Runs `name`'s write into the open transaction and tells the queue.
  TestItem& Write(const std::string& name, bool committed = true) {
    auto& item = items_.emplace_back(std::make_unique<TestItem>(name, log));
    item->committed = committed;
    {
      std::lock_guard lock(mutex_);
      open_.push_back(item.get());
    }
    queue->Ready();
    return *item;
  }
  // Lets the running sync return `ok`.
  void Release(bool ok) {
    {
      std::lock_guard lock(mutex_);
      release_ = ok;
    }
    released_.notify_all();
  }

  Log log;
  std::optional<DurableQueue> queue;

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::optional<bool> release_;
  int syncs_ = 0;
  std::vector<TestItem*> open_;
  std::vector<std::unique_ptr<TestItem>> items_;
};

TEST(DurableQueue, AnswersOnlyAfterTheSyncThatFollowedTheCommit) {
  Harness harness(true);
  harness.Write("a");
  ASSERT_TRUE(harness.log.WaitFor("sync 1"));
  // Written while the first sync runs: committed only after it, and synced by the second.
  harness.Write("b");
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(harness.log.Seen("done a 1"));
  EXPECT_FALSE(harness.log.Seen("commit b"));
  harness.Release(true);
  ASSERT_TRUE(harness.log.WaitFor("sync 2"));
  ASSERT_TRUE(harness.log.WaitFor("done a 1"));
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(harness.log.Seen("done b 1"));
  harness.Release(true);
  ASSERT_TRUE(harness.log.WaitFor("done b 1"));
  harness.queue.reset();
  const std::vector<std::string> order = harness.log.Events();
  const std::vector<std::string> expected{"commit a", "sync 1", "commit b", "sync 2"};
  std::vector<std::string> without_answers;
  for (const auto& event : order) {
    if (event.rfind("done", 0) != 0) without_answers.push_back(event);
  }
  EXPECT_EQ(without_answers, expected);
}

TEST(DurableQueue, AfterAFailedSyncNothingIsAnsweredAsDurable) {
  Harness harness(true);
  harness.Write("a");
  ASSERT_TRUE(harness.log.WaitFor("sync 1"));
  harness.Release(false);
  ASSERT_TRUE(harness.log.WaitFor("done a 0"));
  // A later sync could succeed without the failed pages: it is not even tried.
  harness.Write("b");
  ASSERT_TRUE(harness.log.WaitFor("done b 0"));
  EXPECT_FALSE(harness.log.Seen("sync 2"));
}

TEST(DurableQueue, WritesThatCommittedNothingAreNotSyncedAndNotDurable) {
  Harness harness(true);
  harness.Write("refused", false);
  ASSERT_TRUE(harness.log.WaitFor("done refused 0"));
  EXPECT_FALSE(harness.log.Seen("sync 1"));
}

TEST(DurableQueue, StoppingCommitsSyncsAndAnswersWhatIsOpen) {
  for (const bool with_sync : {true, false}) {
    SCOPED_TRACE(with_sync ? "with a sync" : "without a sync");
    Harness harness(with_sync);
    harness.Write("a");
    if (with_sync) {
      ASSERT_TRUE(harness.log.WaitFor("sync 1"));
    }
    harness.Write("b");  // still open when the queue is told to stop
    std::thread stop([&] { harness.queue.reset(); });
    if (with_sync) {
      harness.Release(true);
      EXPECT_TRUE(harness.log.WaitFor("sync 2"));  // the stop's own commit and sync of b
      harness.Release(true);
    }
    stop.join();
    EXPECT_TRUE(harness.log.Seen("done a 1"));
    EXPECT_TRUE(harness.log.Seen("done b 1"));
  }
}

}  // namespace
}  // namespace idleship::server
